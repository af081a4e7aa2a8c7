#!/usr/bin/env bash
# The systemd user units the package installs for the watched lists.
# Usage: check_systemd_units.sh BUILD_DIR verify|run
#   verify: systemd-analyze verify passes on the installed timer and service (exit 77, a skip,
#           where systemd-analyze is missing)
#   run:    the service's ExecStart, run as it stands without systemd, checks the due list of a
#           data folder made here against a loopback web server and keeps its history
set -euo pipefail
build=$1 mode=$2
work=$(mktemp -d)
server=
cleanup() {
  if [ -n "$server" ]; then kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
stage=$work/stage
DESTDIR=$stage cmake --install "$build" --prefix /usr >/dev/null
units=$stage/usr/lib/systemd/user
for unit in bvlc-check-watched.service bvlc-check-watched.timer; do
  [ -f "$units/$unit" ] || { echo "FAIL: not installed: /usr/lib/systemd/user/$unit" >&2; exit 1; }
done
exec_start=$(sed -n 's/^ExecStart=//p' "$units/bvlc-check-watched.service")
program=${exec_start%% *}
[ "$program" = /usr/bin/bvlc-check ] || { echo "FAIL: ExecStart runs $program" >&2; exit 1; }
# The installed program in the stage stands in for the one the unit names.
staged_command=$stage$exec_start

if [ "$mode" = verify ]; then
  command -v systemd-analyze >/dev/null || { echo "systemd-analyze is missing: not verified"; exit 77; }
  copies=$work/units
  mkdir -p "$copies" "$work/runtime"
  chmod 700 "$work/runtime"
  sed "s|^ExecStart=/usr/bin/|ExecStart=$stage/usr/bin/|" "$units/bvlc-check-watched.service" \
    >"$copies/bvlc-check-watched.service"
  cp "$units/bvlc-check-watched.timer" "$copies/"
  # The manual page the units name is the installed one.
  MANPATH=$stage/usr/share/man XDG_RUNTIME_DIR=$work/runtime \
    systemd-analyze verify --user "$copies/bvlc-check-watched.service" "$copies/bvlc-check-watched.timer"
  exit 0
fi

# A data folder with one list on a daily schedule, "Forum A", whose two links were OK a day ago.
unset DBUS_SESSION_BUS_ADDRESS http_proxy https_proxy all_proxy HTTP_PROXY HTTPS_PROXY ALL_PROXY
export HOME=$work/home XDG_DATA_HOME=$work/data XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$work/served"
chmod 700 "$XDG_RUNTIME_DIR"
folder=$XDG_DATA_HOME/Brantevo/BvLC
mkdir -p "$folder"
echo kept >"$work/served/kept.txt"
echo gone >"$work/served/gone.txt"
mkfifo "$work/announce"
python3 -u -m http.server --bind 127.0.0.1 0 --directory "$work/served" >"$work/announce" 2>/dev/null &
server=$!
exec 3<"$work/announce"
read -r -t 20 -u 3 announced || { echo "FAIL: the loopback web server did not start" >&2; exit 1; }
port=$(echo "$announced" | sed -n 's/.* port \([0-9]*\).*/\1/p')
printf 'http://127.0.0.1:%s/kept.txt\nhttp://127.0.0.1:%s/gone.txt\n' "$port" "$port" >"$work/links.txt"
"$stage/usr/bin/bvlc-check" --state "$folder/list-2.db" "$work/links.txt" >/dev/null 2>&1 ||
  { echo "FAIL: the first check did not find both links OK" >&2; exit 1; }
sqlite3 "$folder/list-2.db" "UPDATE links SET checked_at = checked_at - 90000, last_ok_at = last_ok_at - 90000"
cat >"$folder/lists.json" <<JSON
{"format": 1, "shown": "Links", "lists": [
  {"name": "Links", "file": "results.db", "schedule": "off"},
  {"name": "Forum A", "file": "list-2.db", "schedule": "daily"}]}
JSON
rm "$work/served/gone.txt"

status=0
$staged_command >"$work/out" 2>"$work/err" || status=$?
failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }
[ "$status" = 1 ] || fail "exit status $status, not 1 (a link is not OK)"
grep -qF "‘Forum A’: 2 of 2 links checked, 1 newly dead, 0 back online" "$work/err" ||
  fail "no summary of the list on standard error: $(cat "$work/err")"
grep -qF "no desktop notice: " "$work/err" || fail "the missing session bus was not told"
[ "$(wc -l <"$work/out")" = 1 ] && grep -q "gone.txt" "$work/out" ||
  fail "--changed should print just the link that died: $(cat "$work/out")"
[ "$(sqlite3 "$folder/list-2.db" "SELECT previous_verdict FROM links WHERE link LIKE '%gone.txt'")" = OK ] ||
  fail "the store does not keep what the check before said"
exit $failed
