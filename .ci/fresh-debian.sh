#!/usr/bin/env bash
# Proves that a fresh Debian 12 needs nothing beyond the README's two commands: makes a minimal
# root with debootstrap, clones this repository's HEAD into it and runs ./test.sh and
# ./run.sh --version there as root. A package missing from scripts/install-deps.sh fails a test.
# Needs root (debootstrap, chroot, mounts). Lean on purpose:
# - the bare root comes once from debootstrap (variant minbase) and is kept as a tarball outside
#   the clone, BVLC_FRESH_ROOT_CACHE (default /var/cache/bvlc-ci/debian12-minbase.tar);
# - the host's ccache folder is lent to the build (BVLC_FRESH_ROOT_CCACHE=0 builds from nothing).
# BVLC_FRESH_ROOT_KEEP=1 keeps the root afterwards, to look into a failure.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
[ "$(id -u)" -eq 0 ] || { echo "fresh-debian.sh needs root (debootstrap, chroot)" >&2; exit 1; }
BVLC_WITH_FRESH_ROOT=1 scripts/install-deps.sh
mirror=${BVLC_DEBIAN_MIRROR:-http://deb.debian.org/debian}
cache=${BVLC_FRESH_ROOT_CACHE:-/var/cache/bvlc-ci/debian12-minbase.tar}
start=$SECONDS
phase() { echo "fresh-debian: $1 after $((SECONDS - start)) s" >&2; }

root=$(mktemp -d /var/tmp/bvlc-fresh-root-XXXXXX)
mounted=()
cleanup() {
  local i
  if [ "${BVLC_FRESH_ROOT_KEEP:-0}" = 1 ]; then
    echo "fresh-debian: root kept at $root (mounts stay; umount them before removing it)" >&2
    return
  fi
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount "${mounted[i]}" || umount -l "${mounted[i]}" || true; done
  if findmnt -rn -o TARGET | grep -q "^$root"; then
    echo "fresh-debian: mounts remain under $root, left in place" >&2
  else
    rm -rf --one-file-system "$root"
  fi
}
trap cleanup EXIT

if [ -s "$cache" ]; then
  tar -C "$root" -xf "$cache"
  phase "bare root from $cache"
else
  debootstrap --variant=minbase bookworm "$root" "$mirror" >"$root.debootstrap.log" 2>&1 || {
    tail -n 30 "$root.debootstrap.log" >&2
    exit 1
  }
  rm -f "$root.debootstrap.log"
  rm -rf "$root"/var/cache/apt/archives/*.deb "$root"/var/lib/apt/lists/*
  mkdir -p "$(dirname "$cache")"
  tar -C "$root" -cf "$cache.part" . && mv "$cache.part" "$cache"
  phase "bare root made by debootstrap, kept as $cache"
fi

# mktemp made the folder for root alone; as "/" every user must walk through it (apt's own user,
# the tests that run as nobody).
chmod 755 "$root"
# As a fresh installation has them: the release with its updates and security fixes.
security=${mirror%/debian}/debian-security
cat >"$root/etc/apt/sources.list" <<SOURCES
deb $mirror bookworm main
deb $mirror bookworm-updates main
deb $security bookworm-security main
SOURCES
cp /etc/resolv.conf "$root/etc/resolv.conf"
mount_in() { # TYPE-OR-bind SOURCE TARGET
  mkdir -p "$root$3"
  if [ "$1" = bind ]; then mount --bind "$2" "$root$3"; else mount -t "$1" "$2" "$root$3"; fi
  mounted+=("$root$3")
}
mount_in proc proc /proc
mount_in sysfs sys /sys
mount_in bind /dev /dev
mount_in bind /dev/pts /dev/pts
mount_in tmpfs shm /dev/shm
ccache_env=()
host_ccache=$(ccache -k cache_dir 2>/dev/null || true)
if [ "${BVLC_FRESH_ROOT_CCACHE:-1}" = 1 ] && [ -d "$host_ccache" ]; then
  mount_in bind "$host_ccache" /var/cache/host-ccache
  ccache_env=(CCACHE_DIR=/var/cache/host-ccache)
fi

git clone -q --no-local "$repo" "$root/root/bvlc"
git -C "$root/root/bvlc" checkout -q "$(git rev-parse HEAD)"
phase "root ready"
chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb \
  PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "${ccache_env[@]}" \
  bash -c 'cd /root/bvlc && ./test.sh && ./run.sh --version'
phase "./test.sh and ./run.sh --version passed in the fresh root"
