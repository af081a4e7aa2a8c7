#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR and checks it with the desktop's own validators.
# Usage: check_install.sh BUILD_DIR APP_ID PACKAGE_NAME
set -euo pipefail
build=$1 app_id=$2 package=$3
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
DESTDIR=$stage cmake --install "$build" --prefix /usr >/dev/null
root=$stage/usr
failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }

expected=(
  bin/BvLinkChecker bin/bvlc-check
  "share/applications/$app_id.desktop" "share/metainfo/$app_id.metainfo.xml"
  "share/icons/hicolor/scalable/apps/$app_id.svg"
  share/man/man1/bvlc-check.1.gz share/man/man1/BvLinkChecker.1.gz
  share/bash-completion/completions/bvlc-check
  share/doc/$package/copyright share/doc/$package/license_en.html share/doc/$package/license_de.html
  share/doc/$package/manual.en.html share/doc/$package/manual.de.html
)
for size in 16 32 48 64 128 256; do
  expected+=("share/icons/hicolor/${size}x${size}/apps/$app_id.png")
done
for file in "${expected[@]}"; do
  [ -f "$root/$file" ] || fail "not installed: /usr/$file"
done
[ ! -e "$root/bin/make-update-info" ] || fail "the maker's tool make-update-info is installed"
[ -x "$root/bin/BvLinkChecker" ] && [ -x "$root/bin/bvlc-check" ] || fail "programs not executable"

# Each PNG is as large as its folder says (width and height sit at bytes 16-23 of the header).
for size in 16 32 48 64 128 256; do
  png=$root/share/icons/hicolor/${size}x${size}/apps/$app_id.png
  [ -f "$png" ] || continue
  read -r width height < <(od -An -tu1 -j16 -N8 "$png" |
    awk '{ print $1*16777216 + $2*65536 + $3*256 + $4, $5*16777216 + $6*65536 + $7*256 + $8 }')
  [ "$width $height" = "$size $size" ] || fail "$size px icon is ${width}x${height}"
done

desktop=$root/share/applications/$app_id.desktop
metainfo=$root/share/metainfo/$app_id.metainfo.xml
# Hints count too: the validator must have nothing at all to say.
validation=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $validation"
[ -z "$validation" ] || fail "desktop-file-validate: $validation"
appstreamcli validate --no-net --pedantic "$metainfo" || fail "appstreamcli validate"

# One name ties entry, metainfo, icon and window together.
grep -qx "Icon=$app_id" "$desktop" || fail "desktop entry does not name the icon $app_id"
grep -qx "StartupWMClass=BvLinkChecker" "$desktop" || fail "StartupWMClass is not the window class"
grep -q "<id>$app_id</id>" "$metainfo" || fail "metainfo id is not $app_id"
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
  fail "metainfo does not launch $app_id.desktop"

# Manual pages render without a single groff or man warning.
for page in "$root"/share/man/man1/*.1.gz; do
  warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
    man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null) || fail "man -l $page"
  [ -z "$warnings" ] || fail "man -l $(basename "$page"): $warnings"
done

# The completion loads in bash and offers the options.
offered=$(bash -c 'source "$1"; COMP_WORDS=(bvlc-check --ti); COMP_CWORD=1; _bvlc_check; echo "${COMPREPLY[*]}"' \
  _ "$root/share/bash-completion/completions/bvlc-check")
[ "$offered" = "--timeout" ] || fail "completion of --ti offers '$offered'"

exit $failed
