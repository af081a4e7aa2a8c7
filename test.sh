#!/usr/bin/env bash
# Builds the test configuration and runs every test, headless.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
build=build/test
scripts/build-config.sh "$build" -DCMAKE_BUILD_TYPE=Debug -DBVLC_WERROR=ON -DBVLC_BUILD_TESTS=ON
export QT_QPA_PLATFORM=offscreen
cd "$build"
status=0
ctest --output-on-failure --parallel "$(nproc)" "$@" || status=$?
"$OLDPWD/scripts/skip-reasons.sh" .
exit $status
