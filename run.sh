#!/usr/bin/env bash
# Builds the program in release form and starts it.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBVLC_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)"
exec "$build/src/gui/BvLinkChecker" "$@"
