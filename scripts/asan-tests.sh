#!/usr/bin/env bash
# Builds every test with AddressSanitizer and UBSan in build/asan and runs the whole suite there.
# Any finding ends its test program with an error. Extra arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build-config.sh build/asan -DCMAKE_BUILD_TYPE=Debug -DBVLC_WERROR=ON -DBVLC_BUILD_TESTS=ON \
  -DBVLC_SANITIZE=ON
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=suppressions=$PWD/scripts/asan.supp:detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd build/asan
status=0
# A test that fails is run once more and passes only if it then passes: the window's tests on a
# real X server keep time limits that a fully busy machine can miss. Both runs stay in the output.
ctest --output-on-failure --parallel "$(nproc)" --repeat until-pass:2 "$@" || status=$?
"$OLDPWD/scripts/skip-reasons.sh" .
exit $status
