#!/usr/bin/env bash
# Takes the README's screenshot: the real program under Xvfb and openbox, in its own temporary
# HOME, checks a list of links against a loopback server and is photographed with its summary.
#   scripts/screenshot.sh [--german] [--dark] [--width=PIXELS] [output.png]
#   (default docs/screenshot.png; --width makes the window that wide before the picture)
# Needs a built program (build/test or BVLC_PROGRAM) and the packages of install-deps.sh with
# BVLC_WITH_SCREENSHOT=1 (the script installs them).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

language=en
style=light
output=docs/screenshot.png
width_asked=
for argument in "$@"; do
  case "$argument" in
    --german) language=de ;;
    --dark) style=dark ;;
    --width=*) width_asked=${argument#--width=} ;;
    *) output=$argument ;;
  esac
done
BVLC_WITH_SCREENSHOT=1 scripts/install-deps.sh
program=${BVLC_PROGRAM:-$root/build/test/src/gui/BvLinkChecker}
[ -x "$program" ] || { echo "No program at $program; build it first." >&2; exit 1; }

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# Own HOME and XDG folders: nothing of the user's settings is read or changed.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
export XDG_CACHE_HOME=$work/home/.cache XDG_STATE_HOME=$work/home/.local/state
export XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_STATE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset http_proxy HTTP_PROXY https_proxy HTTPS_PROXY all_proxy ALL_PROXY no_proxy NO_PROXY
unset DBUS_SESSION_BUS_ADDRESS
if [ "$language" = de ]; then export LANGUAGE=de_DE LANG=C.UTF-8; else export LANGUAGE=en_GB LANG=C.UTF-8; fi

# Five sites, each a loopback address of its own (127.0.0.0/8 is loopback on Linux; no name is
# looked up): the search service's 429 holds back no other site's links, so every picture shows
# the same verdicts.
docs=127.0.0.1 files=127.0.0.2 forum=127.0.0.3 mirror=127.0.0.4 search=127.0.0.5
python3 scripts/screenshot_server.py "$work/port" $docs $files $forum $mirror $search &
pids+=($!)
for _ in $(seq 50); do [ -s "$work/port" ] && break; sleep 0.1; done
port=$(cat "$work/port")
base=http://$docs:$port
# Only the loopback server is ever asked, the update check included.
export BVLC_UPDATE_URL=$base/update/info.txt

display=:$((90 + RANDOM % 400))
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=$display QT_QPA_PLATFORM=xcb
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/dev/null 2>&1 &
pids+=($!)
sleep 1

main_window() { xdotool search --sync --onlyvisible --name '^Brantevo Link Checker [0-9]' | head -1; }

# First start: the licence agreement is accepted, then the program quits (Ctrl+Q) with its
# settings written, so that the style can be chosen before the real start.
"$program" >/dev/null 2>&1 &
first=$!
pids+=($first)
dialog=$(xdotool search --sync --onlyvisible --name 'License agreement|Lizenz-Vereinbarung' | head -1)
xdotool windowactivate --sync "$dialog"
sleep 0.5
xdotool key --clearmodifiers Return
window=$(main_window)
xdotool windowactivate --sync "$window" key --clearmodifiers ctrl+q
wait "$first" || true

registry=$XDG_CONFIG_HOME/Brantevo/registry.db
settings='\Software\Brantevo\BvLinkChecker1\Settings'
dark=0
[ "$style" = dark ] && dark=1
sqlite3 "$registry" "INSERT OR REPLACE INTO reg_values(key, name, type, data) VALUES
  ('$settings', 'FollowDarkMode', 4, 0), ('$settings', 'ForceDarkMode', 4, $dark),
  ('$settings', 'CheckJobs', 4, 8);"

links=$work/links.txt
cat >"$links" <<LINKS
Links from the project's pages, copied as text:
  home        $base/ok/index.html
  start here  $base/ok/docs/getting-started.html
  install     $base/ok/docs/installation/debian.html
  reference   $base/moved/docs/reference/command-line.html
  news        $base/gone/blog/2019/05/announcing-version-one.html
  status      $base/error/api/v2/status
  faq         $base/ok/docs/faq.html#proxy
Downloads:
  http://$files:$port/ok/releases/1.0.1/brantevo-link-checker_1.0.1_amd64.deb
  http://$files:$port/ok/releases/1.0.1/checksums.txt
  http://$files:$port/gone/releases/0.9/brantevo-link-checker-0.9.tar.gz
  http://$files:$port/ok/releases/1.0.1/brantevo-link-checker-1.0.1-source-with-a-long-name.tar.xz
Forum threads:
  http://$forum:$port/ok/thread/4711-proxy-settings
  http://$forum:$port/gone/thread/1999-old-announcement
Search:
  http://$search:$port/busy/search?q=link+checker
Old mirror:
  http://$mirror:$port/slow/archive/2018/site-backup.tar.gz
  http://$mirror:$port/ok/archive/README.txt
LINKS

"$program" "$links" >/dev/null 2>&1 &
pids+=($!)
window=$(main_window)
xdotool windowmove "$window" 40 30
xdotool windowactivate --sync "$window"
sleep 1
# Check by the menu bar's mnemonic, as a keyboard user would.
if [ "$language" = de ]; then xdotool key --clearmodifiers alt+l; else xdotool key --clearmodifiers alt+c; fi
# The hanging link gives up at the check time-out (10 s by default).
sleep 14

if [ -n "$width_asked" ]; then
  xdotool windowsize --sync "$window" "$width_asked" "$(xwininfo -id "$window" | awk '/Height:/ {print $NF}')"
  sleep 1
fi
mkdir -p "$(dirname "$output")"
import -window root "$work/root.png"
read -r left top width height < <(xwininfo -id "$window" | awk '
  /Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
  /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}')
# The frame openbox draws around the window: left, right, top, bottom.
read -r fl fr ft fb < <(xprop -id "$window" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
convert "$work/root.png" -crop "$((width + fl + fr))x$((height + ft + fb))+$((left - fl))+$((top - ft))" +repage "$output"
echo "Wrote $output"
