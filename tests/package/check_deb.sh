#!/usr/bin/env bash
# Builds the Debian package from the build folder (no second build) and checks what it holds.
# Usage: check_deb.sh BUILD_DIR APP_ID
set -euo pipefail
build=$(cd "$1" && pwd) app_id=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 || {
  cat "$out/cpack.log" >&2
  exit 1
}
debs=("$out"/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "FAIL: no single .deb in $out" >&2; exit 1; }
deb=${debs[0]}
failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }

contents=$(dpkg-deb -c "$deb" | awk '{ print $NF }' | sed 's|^\./|/|')
echo "$contents"
for file in /usr/bin/BvLinkChecker /usr/bin/bvlc-check "/usr/share/applications/$app_id.desktop" \
  "/usr/share/metainfo/$app_id.metainfo.xml" "/usr/share/icons/hicolor/scalable/apps/$app_id.svg" \
  "/usr/share/icons/hicolor/48x48/apps/$app_id.png" /usr/share/man/man1/bvlc-check.1.gz \
  /usr/share/bash-completion/completions/bvlc-check /usr/lib/systemd/user/bvlc-check-watched.service \
  /usr/lib/systemd/user/bvlc-check-watched.timer; do
  grep -qx -- "$file" <<<"$contents" || fail "package lacks $file"
done
! grep -q make-update-info <<<"$contents" || fail "package holds make-update-info"
# The packaged service runs the packaged program.
service=$(dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/lib/systemd/user/bvlc-check-watched.service)
grep -qx "ExecStart=/usr/bin/bvlc-check --watched --changed --notify" <<<"$service" ||
  fail "the packaged service does not run /usr/bin/bvlc-check --watched"
# Nothing outside /usr: removing the package leaves the system folders as they were.
! grep -vE '^/(usr(/.*)?)?$' <<<"$contents" || fail "package installs outside /usr"

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for library in libqt6widgets6 libcurl4 libsqlite3-0 libsystemd0 qt6-qpa-plugins; do
  grep -q "$library" <<<"$depends" || fail "Depends lacks $library"
done
# Maintainer scripts would show up in the control archive.
scripts=$(dpkg-deb --ctrl-tarfile "$deb" | tar -t | grep -E 'preinst|postinst|prerm|postrm' || true)
[ -z "$scripts" ] || fail "unexpected maintainer scripts: $scripts"
# Debian's own checker: no error and no warning. (The hardening notes are information only; a
# Release build takes Debian's flags and closes them, see cmake/DebianBuildFlags.cmake.)
if ! lintian_out=$(lintian --fail-on error,warning "$deb" 2>&1); then
  fail "lintian: $(grep -v 'running with root privileges' <<<"$lintian_out")"
fi
changelog_version=$(dpkg-deb --fsys-tarfile "$deb" | tar -xO "./usr/share/doc/$(dpkg-deb -f "$deb" Package)/changelog.gz" |
  gzip -dc | head -n 1 | sed -E 's/^[^ ]+ \(([^)]+)\).*/\1/')
[ "$changelog_version" = "$(dpkg-deb -f "$deb" Version)" ] ||
  fail "changelog names version $changelog_version, the package $(dpkg-deb -f "$deb" Version)"
exit $failed
