#!/usr/bin/env bash
# Fails when the options a program lists in --help differ from those its manual page describes
# (and, when given, from those its bash completion offers), so the three cannot drift apart.
# Usage: check_man_options.sh PROGRAM MANUAL_PAGE [BASH_COMPLETION]
set -euo pipefail
program=$1 page=$2 completion=${3:-}

# awk reads to the end: leaving early would end the program with SIGPIPE, which pipefail counts.
# --help: the option column of the lines in the "Options:" block.
from_help=$("$program" --help </dev/null |
  awk '/^Options:/ { inside = 1; next } inside && /^$/ { inside = 0 } inside' |
  sed -E 's/^ +//; s/  .*//' | grep -oE -- '(^|[ ,])--?[A-Za-z][A-Za-z0-9-]*' | tr -d ' ,' | sort -u)

# Manual page: the tags (the line after .TP) in the OPTIONS section.
from_page=$(awk '/^\.SH/ { inside = ($2 == "OPTIONS"); next }
                 inside && tag { print; tag = 0 }
                 inside && /^\.TP/ { tag = 1 }' "$page" |
  sed 's/\\-/-/g' | grep -oE -- '(^|[ "])--?[A-Za-z][A-Za-z0-9-]*' | tr -d ' "' | sort -u)

status=0
if [ -z "$from_help" ]; then
  echo "no options found in $program --help" >&2
  exit 1
fi
if [ "$from_help" != "$from_page" ]; then
  echo "$program --help and $(basename "$page") list different options:" >&2
  diff <(echo "$from_help") <(echo "$from_page") | grep '^[<>]' >&2 || true
  status=1
fi
if [ -n "$completion" ]; then
  from_completion=$(grep -oE -- "compgen -W '[^']*'" "$completion" | sed -E "s/compgen -W '//; s/'$//" |
    tr ' ' '\n' | grep -- '^-' | sort -u)
  if [ "$from_help" != "$from_completion" ]; then
    echo "$program --help and the bash completion offer different options:" >&2
    diff <(echo "$from_help") <(echo "$from_completion") | grep '^[<>]' >&2 || true
    status=1
  fi
fi
exit $status
