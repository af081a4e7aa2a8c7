#!/usr/bin/env bash
# Builds the engine and CLI tests (and bvlc-check) with ThreadSanitizer in build/tsan and runs
# them. A reported data race fails the run. Extra arguments go to both test programs (e.g.
# --gtest_filter=...).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
folder=build/tsan
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$folder" -G Ninja "${launcher[@]}" -DCMAKE_BUILD_TYPE=Debug -DBVLC_WERROR=ON \
  -DBVLC_BUILD_TESTS=ON -DBVLC_BUILD_GUI=OFF -DBVLC_SANITIZE_THREAD=ON >/dev/null
cmake --build "$folder" --parallel "$(nproc)" --target test_core_check test_cli bvlc-check
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"
"$folder"/tests/test_core_check "$@"
"$folder"/tests/test_cli "$@"
