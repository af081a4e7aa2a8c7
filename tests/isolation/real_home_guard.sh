#!/usr/bin/env bash
# The suite's guard on the real user's folders: "start STATE" marks the run's beginning,
# "check STATE" fails when a test program of the suite logged into the program's data folder of
# the real home (the account's home and the HOME the run was started with) since then.
# Every test program runs with DESKTOP_SESSION=bvlc-test (tests/isolation/private_home.cpp), and
# a log's header names it, so only what such a program appended counts: the user's own program,
# or another checkout's tests running meanwhile, leave no such header.
# Given homes (check STATE HOME...) replace those two, for the guard's own test.
set -euo pipefail
action=$1 state=$2
shift 2
homes=("$@")
if [ ${#homes[@]} -eq 0 ]; then
  homes=("$(getent passwd "$(id -u)" | cut -d: -f6)")
  [ -n "${HOME:-}" ] && homes+=("$HOME")
fi
logs() {
  for home in "${homes[@]}"; do
    [ -n "$home" ] && [ -d "$home/.local/share/Brantevo" ] || continue
    find "$home/.local/share/Brantevo" -type f -name '*.log' -print
  done | sort -u
}
case $action in
  start)
    mkdir -p "$(dirname "$state")"
    : >"$state"
    while IFS= read -r log; do printf '%s\t%s\n' "$(stat -c %s "$log")" "$log" >>"$state"; done < <(logs)
    ;;
  check)
    [ -e "$state" ] || { echo "no start mark at $state" >&2; exit 1; }
    traces=()
    while IFS= read -r log; do
      before=$(awk -F '\t' -v file="$log" '$2 == file { print $1 }' "$state")
      if tail -c "+$((${before:-0} + 1))" "$log" | grep -q 'DESKTOP_SESSION=bvlc-test'; then
        traces+=("$log")
      fi
    done < <(logs)
    if [ ${#traces[@]} -gt 0 ]; then
      printf 'A test wrote into the real home during this run:\n' >&2
      printf '  %s\n' "${traces[@]}" >&2
      exit 1
    fi
    echo "no test program logged into the real home's data folder during this run"
    ;;
  *) echo "usage: $0 start|check STATE [HOME...]" >&2; exit 2 ;;
esac
