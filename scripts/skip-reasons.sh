#!/usr/bin/env bash
# Prints why each skipped test of the last ctest run in BUILD_DIR skipped: ctest itself only says
# "Skipped", the reason sits in the test's output (GoogleTest's GTEST_SKIP message).
set -euo pipefail
log=$1/Testing/Temporary/LastTest.log
[ -f "$log" ] || exit 0
awk '
  /^[0-9]+\/[0-9]+ Test: / { name = $3; reason = ""; taking = 0; next }
  /: Skipped$/ { taking = 1; next }
  taking && /^\[  SKIPPED \]/ { print "skipped " name ": " (reason == "" ? "(no reason given)" : reason); taking = 0; next }
  taking && NF { reason = reason (reason == "" ? "" : " ") $0 }
' "$log" >&2
