#!/usr/bin/env bash
# Installs every Debian package needed to build, run and test the program.
# Quiet and quick when everything is present already.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config git clang-format clang-tidy ccache
  qt6-base-dev qt6-svg-dev qt6-qpa-plugins
  qt6-translations-l10n # Qt's own texts (file dialogs, prompts, key names) in the interface language
  libcurl4-openssl-dev libidn2-dev zlib1g-dev libssl-dev openssl libre2-dev
  nlohmann-json3-dev libspdlog-dev libsqlite3-dev sqlite3
  libsystemd-dev # sd-bus: bvlc-check's desktop notices
  qtkeychain-qt6-dev # the window keeps the proxy password in the desktop's secret store
  libsecret-1-dev    # bvlc-check reads that password
  gnome-keyring      # a real secret service for the proxy password's tests, on a private bus
  dbus # dbus-daemon, dbus-run-session: the notices' tests on a bus of their own
  libgtest-dev libgmock-dev libcpp-httplib-dev
  curl
  python3 # scripts/check-includes.sh: the include-direction test
  # the installed desktop files: icons drawn at build time, their validators, the Debian package
  librsvg2-bin desktop-file-utils appstream man-db groff-base dpkg-dev file lintian
  xvfb openbox xdotool x11-utils
  xclip # the clipboard watcher's test copies text from another X client
  xauth # xvfb-run: the named lists' window test on a real X server
  libxml2-utils # xmllint: the JUnit report is validated against its schema
  chromium      # the HTML report's test opens it in a headless browser
  dbus-daemon # the tests' private session bus (the desktop portal's dark mode)
)
if [ "${BVLC_WITH_BENCH:-0}" = 1 ]; then
  packages+=(libbenchmark-dev python3 bc) # bench/tls: TLS server and delay proxy; figures
fi
if [ "${BVLC_WITH_SCREENSHOT:-0}" = 1 ]; then
  packages+=(imagemagick python3) # scripts/screenshot.sh: import and convert; the loopback server
fi
if [ "${BVLC_WITH_FRESH_ROOT:-0}" = 1 ]; then
  packages+=(debootstrap) # .ci/fresh-debian.sh: the fresh Debian 12 root
fi
if [ "${BVLC_WITH_FUZZ:-0}" = 1 ]; then
  packages+=(clang libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
  [ "$status" = installed ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}" >&2
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
