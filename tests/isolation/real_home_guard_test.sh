#!/usr/bin/env bash
# The guard fails on what a test program logged into a home after its start, and only on that.
set -euo pipefail
guard=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
home=$root/home
data=$home/.local/share/Brantevo/BvLC
mkdir -p "$data"
header() { printf 'Application: Brantevo Link Checker (%s)\nEnvironment: XDG_SESSION_TYPE=; DESKTOP_SESSION=%s\n' "$1" "$2"; }
header test_gui bvlc-test >"$data/test_gui.log" # an old trace, from before the start
"$guard" start "$root/mark" "$home"
header BvLinkChecker gnome >>"$data/test_gui.log"
header BvLinkChecker gnome >"$data/BvLinkChecker.log" # the user's own program meanwhile
"$guard" check "$root/mark" "$home" >/dev/null || { echo "FAIL: an old trace or the user's log counted" >&2; exit 1; }
header test_core_log bvlc-test >"$data/test_core_log.log"
if "$guard" check "$root/mark" "$home" 2>"$root/said"; then
  echo "FAIL: a test's new log went unnoticed" >&2
  exit 1
fi
grep -q "$data/test_core_log.log" "$root/said" || { echo "FAIL: the trace is not named" >&2; exit 1; }
header test_gui bvlc-test >>"$data/test_gui.log"
"$guard" check "$root/mark" "$home" 2>"$root/said" && { echo "FAIL: an appended trace went unnoticed" >&2; exit 1; }
grep -q "$data/test_gui.log" "$root/said" || { echo "FAIL: the appended trace is not named" >&2; exit 1; }
echo "the guard tells a test's new log from old ones and from the user's own"
