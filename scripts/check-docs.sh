#!/usr/bin/env bash
# Holds --help of both programs, their manual pages, the README and the bash completion to what
# the code says: every option of bvlc-check's option table, every JSON key the output writes,
# "links anywhere in the text", the --max-wait limit the program enforces, exit status 2 for a
# log that cannot be written, and the desktop entry's menu categories. Prints each disagreement
# and fails when there is one.
#   scripts/check-docs.sh BVLC_CHECK_EXE BVLINKCHECKER_EXE [SOURCE_DIR]
# README and MANUAL_DIR in the environment name other files to hold (the check's own test).
set -uo pipefail
check_exe=${1:?bvlc-check program}
gui_exe=${2:?BvLinkChecker program}
source_dir=${3:-$(cd "$(dirname "$0")/.." && pwd)}
readme=${README:-$source_dir/README.md}
manual_dir=${MANUAL_DIR:-$source_dir/packaging}
faults=0
fault() {
  echo "docs disagree: $*" >&2
  faults=$((faults + 1))
}
# A manual page as plain words: "\-" is a minus, font changes and quotes go.
manual_text() {
  sed -e 's/\\-/-/g' -e 's/\\f[BIRP]//g' -e 's/\\(lq/"/g' -e 's/\\(rq/"/g' -e 's/\\(em/—/g' \
    -e 's/^\.[A-Z][A-Z]* //' "$1"
}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$check_exe" --help >"$tmp/check-help" || fault "bvlc-check --help failed"
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$gui_exe" --help >"$tmp/gui-help" 2>/dev/null ||
  fault "BvLinkChecker --help failed"
manual_text "$manual_dir/bvlc-check.1" >"$tmp/check-manual"
manual_text "$manual_dir/BvLinkChecker.1" >"$tmp/gui-manual"

# Every long option of bvlc-check's table, as "--name", in --help, the manual page, the README and
# the bash completion.
options=$(grep -oE '^ *\{"[a-z][a-z-]*", (no|required|optional)_argument' "$source_dir/src/cli/cli_options.cpp" |
  sed -E 's/^ *\{"([a-z-]+)".*/\1/')
[ -n "$options" ] || fault "no options found in src/cli/cli_options.cpp"
for option in $options; do
  grep -qE -- "--$option([^a-z-]|$)" "$tmp/check-help" || fault "bvlc-check --help does not name --$option"
  grep -qE -- "--$option([^a-z-]|$)" "$tmp/check-manual" || fault "bvlc-check.1 does not name --$option"
  grep -qE -- "--$option([^a-z-]|$)" "$readme" || fault "README does not name --$option"
  grep -qE -- "--$option([^a-z-]|$)" "$manual_dir/bvlc-check.bash-completion" ||
    fault "the bash completion does not offer --$option"
done
# The desktop program's options, from its --help, in its manual page and the README.
gui_options=$(grep -oE -- '(^|[ ,])--[a-z][a-z-]*' "$tmp/gui-help" | grep -oE -- '--[a-z-]+' | sort -u)
[ -n "$gui_options" ] || fault "BvLinkChecker --help names no option"
for option in $gui_options; do
  grep -qE -- "$option([^a-z-]|$)" "$tmp/gui-manual" || fault "BvLinkChecker.1 does not name $option"
  grep -qE -- "BvLinkChecker.*$option|$option.*BvLinkChecker" "$readme" ||
    fault "README does not name BvLinkChecker $option"
done

# Every JSON key the output writes (the checks' lines and --history's), quoted, in --help and the manual page, and in the README.
keys=$(cat "$source_dir/src/core/results/result_json.h" "$source_dir/src/core/results/result_json.cpp" \
  "$source_dir/src/cli/package_summary.cpp" "$source_dir/src/cli/link_history.cpp" |
  grep -oE '\{"[a-z_]+", (JsonKeyPresence|[a-z])|object\["[a-z_]+"\]' | grep -oE '"[a-z_]+"' | tr -d '"' | sort -u)
[ -n "$keys" ] || fault "no JSON keys found in the code"
for key in $keys; do
  grep -qF "\"$key\"" "$tmp/check-help" || fault "bvlc-check --help does not name the JSON key \"$key\""
  grep -qE "\"$key\"|\\b$key\\b" "$tmp/check-manual" || fault "bvlc-check.1 does not name the JSON key $key"
  grep -qE "\`$key\`|\"$key\"" "$readme" || fault "README does not name the JSON key $key"
done

# Links are taken from anywhere in the text, not one per line: each program's help and page says so.
for place in check-help gui-help check-manual gui-manual; do
  tr -s ' \n' ' ' <"$tmp/$place" | grep -qF "anywhere in the text" || fault "$place does not say \"links anywhere in the text\""
done

# The --max-wait limit as the program refuses a longer wait, in each description of --max-wait.
limit=$("$check_exe" --max-wait 99999h - </dev/null 2>&1 | grep -oE 'from 0 to [0-9]+[a-z]*' | head -n 1)
if [ -z "$limit" ]; then
  fault "bvlc-check --max-wait 99999h does not say its limit"
else
  to=${limit#from 0 }
  awk '/--max-wait DURATION/{on=1} on&&/^      --[a-z]/&&!/max-wait/{on=0} on' "$tmp/check-help" | tr '\n' ' ' |
    grep -qF "0 $to" || fault "bvlc-check --help does not give --max-wait's limit (0 $to)"
  awk '/^--max-wait/{on=1} on&&/^\.TP/{on=0} on' "$tmp/check-manual" | tr '\n' ' ' |
    grep -qF "0 $to" || fault "bvlc-check.1 does not give --max-wait's limit (0 $to)"
  grep -E '^\| `--max-wait' "$readme" | grep -qF "0 $to" || fault "README does not give --max-wait's limit (0 $to)"
fi

# A log file that cannot be written ends with status 2, and the exit status texts say so.
"$check_exe" --log "$tmp/no-such-folder/check.log" - </dev/null 2>/dev/null
status=$?
[ "$status" -eq 2 ] || fault "bvlc-check with a log it cannot write exits with $status, not 2"
sed -n '/^Exit status:/,/^Examples:/p' "$tmp/check-help" | grep -qi 'log' ||
  fault "bvlc-check --help's exit status does not name the log"
sed -n '/^EXIT STATUS/,/^ENVIRONMENT/p' "$tmp/check-manual" | grep -qi 'log' ||
  fault "bvlc-check.1's EXIT STATUS does not name the log"
grep -E '^Exit status: ' -A3 "$readme" | grep -qi 'log' || fault "README's exit status does not name the log"

# The desktop entry's menu categories, as the entry writes them, in the README.
categories=$(sed -n 's/^Categories=//p' "$manual_dir/app.desktop.in")
[ -n "$categories" ] || fault "the desktop entry has no Categories"
grep -qF "\`Categories=$categories\`" "$readme" || fault "README does not give the menu categories Categories=$categories"

[ "$faults" -eq 0 ] || { echo "$faults disagreements" >&2; exit 1; }
echo "--help, the manual pages and the README agree with the programs"
