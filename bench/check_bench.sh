#!/usr/bin/env bash
# Wall time of bvlc-check over 1000 mixed links on a loopback server that answers after 50 ms,
# for several --jobs values, beside the ideal and beside curl in parallel, with the connections
# each run opened (the server counts them).
# Usage: bench/check_bench.sh BUILD_DIR   (configured with -DBVLC_BUILD_BENCH=ON, built)
set -euo pipefail
build=${1:?build folder}
checker=$build/src/cli/bvlc-check
server=$build/bench/bench_link_server
delay_ms=50
links=1000
work=$(mktemp -d)
server_pid=
cleanup() {
    if [[ -n $server_pid ]]; then kill "$server_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT

"$server" "$delay_ms" >"$work/port" &
server_pid=$!
for _ in $(seq 50); do [[ -s $work/port ]] && break; sleep 0.1; done
port=$(head -n1 "$work/port")
base="http://127.0.0.1:$port"

# Per 20 links: 14 OK, 2 dead, 1 server error, 2 redirects, 1 refusing HEAD.
kinds=(ok ok ok ok ok ok ok dead ok ok ok ok ok error ok ok redirect dead redirect nohead)
for ((i = 0; i < links; i++)); do
    echo "$base/${kinds[i % 20]}/$i"
done >"$work/links.txt"
sed 's/.*/url = "&"/' "$work/links.txt" >"$work/curl.cfg"

now() { date +%s.%N; }
measure() { # command... → seconds on stdout
    local start end
    start=$(now)
    "$@" >/dev/null 2>&1 || true
    end=$(now)
    echo "$end - $start" | bc -l
}

# The count's own request is one connection more.
connections() { curl -s "$base/connections"; }

printf '%-34s %9s %9s %7s %12s\n' "run" "wall (s)" "ideal (s)" "ratio" "connections"
for jobs in 1 8 32 50; do
    before=$(connections)
    wall=$(measure "$checker" --jobs "$jobs" --per-host "$jobs" "$work/links.txt")
    opened=$(($(connections) - before - 1))
    ideal=$(echo "$links * $delay_ms / 1000 / $jobs" | bc -l)
    printf '%-34s %9.3f %9.3f %7.2f %12d\n' "bvlc-check --jobs $jobs" "$wall" "$ideal" "$(echo "$wall / $ideal" | bc -l)" "$opened"
done
before=$(connections)
wall=$(measure curl -s -I --parallel --parallel-max 50 -K "$work/curl.cfg")
opened=$(($(connections) - before - 1))
ideal=$(echo "$links * $delay_ms / 1000 / 50" | bc -l)
printf '%-34s %9.3f %9.3f %7.2f %12d\n' "curl -I --parallel-max 50" "$wall" "$ideal" "$(echo "$wall / $ideal" | bc -l)" "$opened"
