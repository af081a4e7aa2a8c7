#!/usr/bin/env bash
# Runs a command with HOME and the XDG folders in a fresh temporary folder, removed afterwards,
# so that a script test never writes into the real user's folders.
set -euo pipefail
root=$(mktemp -d "${TMPDIR:-/tmp}/bvlc-home-XXXXXX")
trap 'rm -rf "$root"' EXIT
mkdir -p "$root"/{home,config,data,cache,runtime}
chmod 700 "$root/runtime"
export HOME=$root/home XDG_CONFIG_HOME=$root/config XDG_DATA_HOME=$root/data \
  XDG_CACHE_HOME=$root/cache XDG_RUNTIME_DIR=$root/runtime BVLC_TEST_ACCOUNT_HOME=$root/home \
  DESKTOP_SESSION=bvlc-test
"$@"
