#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer + UBSan) in build/fuzz and runs each on its
# checked-in corpus for SECONDS (default 60). New inputs go to a scratch folder, never into the
# corpus; a crash, a sanitizer finding or a broken invariant stops the run with an error and leaves
# the input in build/fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
BVLC_WITH_FUZZ=1 scripts/install-deps.sh
CC=clang CXX=clang++ scripts/build-config.sh build/fuzz -DBVLC_FUZZ=ON -DBVLC_BUILD_GUI=OFF \
  -DBVLC_BUILD_TESTS=OFF
mkdir -p build/fuzz/findings
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for corpus in fuzz/corpus/*/; do
  name=$(basename "$corpus")
  target=build/fuzz/fuzz/${name}_fuzz
  scratch=$(mktemp -d)
  echo "fuzzing $name for ${seconds} s" >&2
  status=0
  "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=0 \
    -artifact_prefix=build/fuzz/findings/"$name"- "$scratch" "$corpus" >build/fuzz/findings/"$name".log 2>&1 ||
    status=$?
  rm -rf "$scratch"
  if [ "$status" -ne 0 ]; then
    tail -n 40 build/fuzz/findings/"$name".log >&2
    echo "fuzz target $name found a fault (see build/fuzz/findings/)" >&2
    exit 1
  fi
done
