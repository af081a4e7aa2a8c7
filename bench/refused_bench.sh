#!/usr/bin/env bash
# The engine's own cost per link: LINKS links to a closed loopback port (every connection is
# refused at once), 50 at once, whole bvlc-check process beside raw_prober (libcurl's multi
# interface alone) over the same links. Prints wall and CPU seconds and peak memory of each.
# Usage: bench/refused_bench.sh BUILD_DIR [LINKS]   (configured with -DBVLC_BUILD_BENCH=ON, built)
set -euo pipefail
build=${1:?build folder}
links=${2:-100000}
checker=$build/src/cli/bvlc-check
prober=$build/bench/raw_prober
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A port that was just free on loopback: nothing listens on it.
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
seq -f "http://127.0.0.1:$port/link/%.0f" 1 "$links" >"$work/links.txt"

measure() { # name command... → one line
    local name=$1
    shift
    /usr/bin/time -f "%e %U %S %M" -o "$work/time" "$@" >/dev/null 2>&1 || true
    read -r wall user sys peak < <(tail -n 1 "$work/time")
    printf '%-28s %8.2f %8.2f %9.1f %9.0f\n' "$name" "$wall" "$(echo "$user + $sys" | bc -l)" \
        "$(echo "($user + $sys) * 1000000 / $links" | bc -l)" "$((peak / 1024))"
}

printf '%-28s %8s %8s %9s %9s\n' "$links links, 50 at once" "wall (s)" "CPU (s)" "CPU/link" "peak MB"
measure "bvlc-check --jobs 50" "$checker" --jobs 50 --per-host 50 --retries 0 "$work/links.txt"
measure "raw_prober 50" "$prober" "$work/links.txt" 50
