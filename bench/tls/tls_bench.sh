#!/usr/bin/env bash
# bvlc-check beside curl over 200 HTTPS links on one host with a 50 ms round trip: a TLS server on
# 127.0.0.1 with a CA of its own, behind a proxy that delays every byte by half the round trip and
# holds the first answer bytes of a new connection one more round trip. Both programs run in the
# same conditions at 1, 4 and 50 links at once; the proxy counts the connections each run opened.
# It also counts the threads of bvlc-check while 50 links are in flight.
# Usage: bench/tls/tls_bench.sh BUILD_DIR
set -euo pipefail
build=${1:?build folder}
checker=$build/src/cli/bvlc-check
here=$(cd "$(dirname "$0")" && pwd)
links=200
rtt_ms=50
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

# A CA of the bench's own and a server certificate for 127.0.0.1 signed by it.
openssl req -x509 -newkey rsa:2048 -nodes -keyout "$work/ca.key" -out "$work/ca.pem" -days 2 \
    -subj "/CN=bench CA" 2>/dev/null
openssl req -newkey rsa:2048 -nodes -keyout "$work/server.key" -out "$work/server.csr" \
    -subj "/CN=127.0.0.1" 2>/dev/null
printf 'subjectAltName=IP:127.0.0.1\n' >"$work/ext"
openssl x509 -req -in "$work/server.csr" -CA "$work/ca.pem" -CAkey "$work/ca.key" -CAcreateserial \
    -out "$work/server.pem" -days 2 -extfile "$work/ext" 2>/dev/null

wait_for_port() { for _ in $(seq 100); do [[ -s $1 ]] && break; sleep 0.05; done; head -n1 "$1"; }
python3 "$here/tls_server.py" "$work/server.pem" "$work/server.key" >"$work/server.port" &
pids+=($!)
server_port=$(wait_for_port "$work/server.port")
python3 "$here/delay_proxy.py" "$server_port" "$rtt_ms" "$work/connections" >"$work/proxy.port" &
pids+=($!)
port=$(wait_for_port "$work/proxy.port")

for ((i = 0; i < links; i++)); do echo "https://127.0.0.1:$port/file/$i.zip"; done >"$work/links.txt"
sed 's/.*/url = "&"/' "$work/links.txt" >"$work/curl.cfg"
export CURL_CA_BUNDLE=$work/ca.pem
unset http_proxy https_proxy all_proxy HTTP_PROXY HTTPS_PROXY ALL_PROXY

now() { date +%s.%N; }
connections() { cat "$work/connections" 2>/dev/null || echo 0; }
measure() { # command... → "seconds connections"
    local start end before
    before=$(connections)
    start=$(now)
    "$@" >/dev/null 2>&1 || true
    end=$(now)
    sleep 0.2
    echo "$(echo "$end - $start" | bc -l) $(($(connections) - before))"
}

printf '%-10s %12s %10s %7s %14s %14s\n' "at once" "bvlc-check" "curl" "ratio" "conn. (bvlc)" "conn. (curl)"
for jobs in 1 4 50; do
    if ((jobs == 1)); then
        read -r curl_s curl_c < <(measure curl -s -I -K "$work/curl.cfg")
    else
        read -r curl_s curl_c < <(measure curl -s -I --parallel --parallel-max "$jobs" -K "$work/curl.cfg")
    fi
    read -r ours_s ours_c < <(measure "$checker" --jobs "$jobs" --per-host "$jobs" "$work/links.txt")
    printf '%-10s %11.2fs %9.2fs %7.2f %14s %14s\n' "$jobs" "$ours_s" "$curl_s" \
        "$(echo "$ours_s / $curl_s" | bc -l)" "$ours_c" "$curl_c"
done

# Threads while 50 links are in flight: the main thread and the engine's.
"$checker" --jobs 50 --per-host 50 "$work/links.txt" >/dev/null 2>&1 &
checker_pid=$!
sleep 0.3
threads=$(ls "/proc/$checker_pid/task" 2>/dev/null | wc -l)
wait "$checker_pid" || true
echo "bvlc-check threads with 50 links in flight: $threads"
