#!/usr/bin/env bash
# The include-direction check on a small tree: it passes allowed includes and names each one that
# runs the wrong way, a Qt include in the core, and a folder missing from its table.
set -euo pipefail
checker=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

put() { mkdir -p "$(dirname "$tree/$1")" && printf '%s\n' "${@:2}" > "$tree/$1"; }

put core/text/utf8.h '#pragma once'
put core/check/probe.cpp '#include "core/check/probe.h"' '#include "core/text/utf8.h"'
put core/check/run/engine.cpp '#include "core/check/http/transfer.h"' '#include "core/check/verdict.h"' '#include "core/log/log.h"'
put core/log/log.cpp '#include "log.h"' '#include <spdlog/spdlog.h>'
put gui/app/window.cpp '#include "gui/ui/dialog.h"' '#include "core/settings/registry.h"' '#include <QWidget>'
put cli/main.cpp '#include "core/results/summary.h"'

if ! out=$("$checker" --src "$tree" 2>&1); then
  echo "an allowed tree was refused:"; echo "$out"; exit 1
fi

put core/platform/folder.cpp '#include "core/settings/registry.h"'
put core/results/summary.cpp '#include "gui/app/window.h"'
put core/crypto/aes.cpp '#include <QByteArray>'
put gui/ui/dialog.cpp '#include "gui/app/window.h"'
put core/extra/piece.cpp '#include "core/text/utf8.h"'
put core/check/http/transfer.cpp '#include "core/check/run/engine.h"'

set +e
out=$("$checker" --src "$tree" 2>/dev/null)
status=$?
set -e
expected="$tree/core/check/http/transfer.cpp:1: core/check/http -> core/check/run
$tree/core/crypto/aes.cpp:1: core/crypto -> Qt <QByteArray>
$tree/core/extra/piece.cpp:1: core/extra is not in the include table of scripts/check-includes.sh
$tree/core/platform/folder.cpp:1: core/platform -> core/settings
$tree/core/results/summary.cpp:1: core/results -> gui/app
$tree/gui/ui/dialog.cpp:1: gui/ui -> gui/app"
if [ "$status" -ne 1 ] || [ "$out" != "$expected" ]; then
  echo "exit status $status (want 1), findings:"; echo "$out"; echo "wanted:"; echo "$expected"; exit 1
fi

dot=$("$checker" --src "$tree" --dot)
grep -qF '"core/platform" -> "core/settings" [label="1", color=red, fontcolor=red];' <<<"$dot"
grep -qF '"core/check" -> "core/text" [label="1"];' <<<"$dot"
echo "include check: allowed tree passes, 6 faults named, graph drawn"
