#!/usr/bin/env bash
# Runs clang-tidy with the checked-in .clang-tidy over our sources below src/, on the compile
# commands of a configured build (build/test unless BVLC_TIDY_BUILD says otherwise).
# Usage: scripts/clang-tidy.sh [area...]   areas: core cli gui (default: all three)
# The GUI needs its generated moc headers: build bvlc_gui once before checking it.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BVLC_TIDY_BUILD:-build/test}
jobs=${BVLC_TIDY_JOBS:-$(nproc)} # all cores unless told otherwise
areas=("$@")
[ ${#areas[@]} -gt 0 ] || areas=(core cli gui)

if [ ! -f "$build/compile_commands.json" ]; then
  echo "No $build/compile_commands.json: configure the build first (see README, Tests)." >&2
  exit 2
fi
# Types carry no prefix (CONTRIBUTING.md); the naming check cannot forbid one, so look for it here.
prefixed=$(git grep -nE '^\s*(class|struct|enum( class)?|using) T[A-Z][a-z][A-Za-z0-9]*\b' -- 'src/*.h' 'src/*.cpp' || true)
if [ -n "$prefixed" ]; then
  printf '%s\n' "$prefixed" >&2
  echo "Type names above carry a T prefix; name them without it." >&2
  exit 1
fi
patterns=()
for area in "${areas[@]}"; do
  patterns+=("src/$area/*.cpp")
done
git ls-files -z -- "${patterns[@]}" |
  xargs -0 -r -n 1 -P "$jobs" clang-tidy -p "$build" --quiet
