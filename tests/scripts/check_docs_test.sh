#!/usr/bin/env bash
# The docs check on doctored copies of the README and the manual pages: it names an option, a JSON
# key, the --max-wait limit, the log's exit status and the menu categories that went missing.
set -euo pipefail
checker=$1 check_exe=$2 gui_exe=$3 source_dir=$4
copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT
cp "$source_dir/README.md" "$copy/README.md"
cp -r "$source_dir/packaging" "$copy/packaging"
README=$copy/README.md MANUAL_DIR=$copy/packaging "$checker" "$check_exe" "$gui_exe" "$source_dir" >/dev/null ||
  { echo "the unchanged copies were refused"; exit 1; }

sed -i 's/--show-source/--show-origin/g' "$copy/README.md"
sed -i 's/`previous_verdict`/`earlier_verdict`/g; s/"previous_verdict"/"earlier_verdict"/g' "$copy/README.md"
sed -i 's/Categories=Network;WebDevelopment;/Categories=Utility;/' "$copy/README.md"
sed -i 's/`number`/`index`/g' "$copy/README.md"
sed -i 's/\\-\\-no\\-proxy/\\-\\-direct/g; s/0 to 24h/0 to 12h/' "$copy/packaging/bvlc-check.1"
sed -i '/^\.SH EXIT STATUS/,/^\.SH ENVIRONMENT/{s/log/record/g}' "$copy/packaging/bvlc-check.1"
sed -i 's/anywhere in the text/in the text/' "$copy/packaging/BvLinkChecker.1"
sed -i 's/--packages//g' "$copy/packaging/bvlc-check.bash-completion"
set +e
out=$(README=$copy/README.md MANUAL_DIR=$copy/packaging "$checker" "$check_exe" "$gui_exe" "$source_dir" 2>&1)
status=$?
set -e
[ "$status" -ne 0 ] || { echo "the doctored copies passed"; exit 1; }
for expected in "README does not name --show-source" "README does not name the JSON key previous_verdict" \
  "README does not name the JSON key number" \
  "README does not give the menu categories" "bvlc-check.1 does not name --no-proxy" \
  "bvlc-check.1 does not give --max-wait's limit" "bvlc-check.1's EXIT STATUS does not name the log" \
  "gui-manual does not say" "the bash completion does not offer --packages"; do
  grep -qF "$expected" <<<"$out" || { echo "not named: $expected"; echo "$out"; exit 1; }
done
echo "the docs check names each disagreement"
