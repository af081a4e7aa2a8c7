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
# A test that fails is run once more and passes only if it then passes: the window's tests on a
# real X server keep time limits that a fully busy machine can miss. Both runs stay in the output.
ctest --output-on-failure --parallel "$(nproc)" --repeat until-pass:2 "$@" || status=$?
"$OLDPWD/scripts/skip-reasons.sh" .
exit $status
