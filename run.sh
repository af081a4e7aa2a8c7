#!/usr/bin/env bash
# Builds the program in release form and starts it.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
build=build/release
# Through ccache, as the test command builds: a second build of the same sources is quick.
scripts/build-config.sh "$build" -DCMAKE_BUILD_TYPE=Release -DBVLC_BUILD_TESTS=OFF
exec "$build/src/gui/BvLinkChecker" "$@"
