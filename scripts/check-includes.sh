#!/usr/bin/env bash
# Fails on an #include in src/ that runs against the allowed direction between folders, and on a
# Qt include in src/core. Prints one line per offending include: "file:line: from -> to".
#   scripts/check-includes.sh          check (exit status 1 on any finding)
#   scripts/check-includes.sh --dot    print the folder graph as Graphviz dot (offending edges red)
#   --src DIR                          read another tree than src/ (the script's own test does)
set -euo pipefail
cd "$(dirname "$0")/.."
exec python3 - "$@" <<'PYTHON'
import collections
import pathlib
import re
import sys

# Which folders each folder may include besides itself; "core/*" is every folder of the core.
# The core is layered from text at the bottom up to update; gui and cli sit on top of it.
# CONTRIBUTING.md ("Where code goes") says why; change both together.
ALLOWED = {
    "core/text": [],
    "core/layout": [],
    "core/platform": ["core/text"],
    "core/log": ["core/platform", "core/text"],
    "core/crypto": ["core/text"],
    # check/ is rooms layered from the verdict vocabulary at its root up to the run.
    "core/check": ["core/text"],
    "core/check/verdict": ["core/check", "core/text"],
    "core/check/http": ["core/check", "core/log", "core/platform", "core/text"],
    "core/check/hosters": ["core/check", "core/check/http", "core/log", "core/platform", "core/text"],
    "core/check/probe": ["core/check", "core/check/http", "core/check/hosters", "core/log", "core/platform",
                         "core/text"],
    "core/check/mega": ["core/check", "core/check/http", "core/check/hosters", "core/check/probe", "core/log",
                        "core/platform", "core/text"],
    "core/check/run": ["core/check", "core/check/*", "core/log", "core/platform", "core/text"],
    "core/intake": ["core/check", "core/check/*", "core/log", "core/platform", "core/text"],
    "core/package": ["core/check", "core/check/*", "core/text"],
    "core/results": ["core/check", "core/check/*", "core/intake", "core/package", "core/log", "core/platform",
                     "core/text"],
    "core/report": ["core/check", "core/check/*", "core/intake", "core/package", "core/results", "core/log",
                    "core/platform", "core/text"],
    "core/settings": ["core/crypto", "core/log", "core/platform", "core/text"],
    "core/update": ["core/check", "core/check/*", "core/crypto", "core/settings", "core/log", "core/platform",
                    "core/text"],
    "gui/ui": ["core/*"],
    # The window program's rooms: the desktop's ways in and out, the list and its views, the
    # window and its commands, and at app/ itself the process that runs them.
    "gui/app/desktop": ["gui/ui", "core/*"],
    "gui/app/list": ["gui/ui", "core/*"],
    "gui/app/window": ["gui/app/desktop", "gui/app/list", "gui/ui", "core/*"],
    "gui/app": ["gui/app/desktop", "gui/app/list", "gui/app/window", "gui/ui", "core/*"],
    "cli": ["core/*"],
}

LOCAL_INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
QT_INCLUDE = re.compile(r"^\s*#\s*include\s*<(Q[^>]*)>")
SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".in"}


def folder_of(path_in_src):
    """core/check/x.h -> core/check, core/check/http/x.h -> core/check/http, gui/app/list/x.h -> gui/app/list."""
    parts = pathlib.PurePosixPath(path_in_src).parts
    if parts[:2] in (("core", "check"), ("gui", "app")) and len(parts) > 3:
        return f"{parts[0]}/{parts[1]}/{parts[2]}"
    if parts[0] in ("core", "gui") and len(parts) > 2:
        return f"{parts[0]}/{parts[1]}"
    return parts[0]


def may_include(source, target):
    if source == target:
        return True
    for allowed in ALLOWED.get(source, []):
        if allowed == target or (allowed.endswith("/*") and target.startswith(allowed[:-1])):
            return True
    return False


def scan(src):
    """Yields (file, line number, from-folder, to-folder) for every include of ours, and Qt's."""
    for file in sorted(p for p in src.rglob("*") if p.is_file() and p.suffix in SOURCE_SUFFIXES):
        relative = file.relative_to(src).as_posix()
        source = folder_of(relative)
        lines = file.read_text(encoding="utf-8", errors="replace").splitlines()
        for number, line in enumerate(lines, start=1):
            if match := LOCAL_INCLUDE.match(line):
                included = match.group(1)
                # Includes name their path from src/; a bare name is a neighbour in the same folder.
                target = folder_of(included) if "/" in included else source
                yield relative, number, source, target
            elif source.startswith("core") and (match := QT_INCLUDE.match(line)):
                yield relative, number, source, f"Qt <{match.group(1)}>"


def main(arguments):
    src = pathlib.Path("src")
    if "--src" in arguments[:-1]:
        at = arguments.index("--src")
        src = pathlib.Path(arguments[at + 1])
        arguments = arguments[:at] + arguments[at + 2 :]
    findings = []
    edges = collections.Counter()
    for file, number, source, target in scan(src):
        if source not in ALLOWED:
            findings.append(f"{src}/{file}:{number}: {source} is not in the include table of scripts/check-includes.sh")
        elif not may_include(source, target):
            findings.append(f"{src}/{file}:{number}: {source} -> {target}")
        if source != target:
            edges[(source, target)] += 1

    if arguments == ["--dot"]:
        print("digraph includes {")
        print("  rankdir=BT;")
        print("  node [shape=box, fontname=monospace];")
        for (source, target), count in sorted(edges.items()):
            colour = "" if source in ALLOWED and may_include(source, target) else ", color=red, fontcolor=red"
            print(f'  "{source}" -> "{target}" [label="{count}"{colour}];')
        print("}")
        return 0
    if arguments:
        print("usage: scripts/check-includes.sh [--dot] [--src DIR]", file=sys.stderr)
        return 2

    for finding in findings:
        print(finding)
    if findings:
        print(f"{len(findings)} include(s) against the allowed direction (see CONTRIBUTING.md, Where code goes)",
              file=sys.stderr)
        return 1
    return 0


sys.exit(main(sys.argv[1:]))
PYTHON
