#!/usr/bin/env bash
# Cross-builds expat, the XML parser that reads a workbook's parts, as a static library for
# 64-bit Windows from Debian's own expat source (with Debian's fixes), into a cache outside the
# repository, printed on the last line; later runs find it there and build nothing (seconds).
#   scripts/windows-expat.sh
# BELMORA_EXPAT_WINDOWS_CACHE names another directory for the caches.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
. "$root/scripts/debian-source.sh"
cache="${BELMORA_EXPAT_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/belmora}"

ensure_deb_src
# The newest source version the archive still serves (a mirror may list one it no longer has);
# a cache of it is used as it is. Sets `version`, `prefix` and `work`; false when none came.
fetch_source() {
  local versions
  versions="$(apt-cache showsrc expat | awk '/^Version:/ { print $2 }' | sort -Vru)"
  for version in $versions; do
    prefix="$cache/expat-windows-${version#*:}"
    if [ -f "$prefix/.belmora-expat-complete" ]; then
      echo "$prefix"
      exit 0
    fi
    work="$prefix.work"
    rm -rf "$work"
    mkdir -p "$work"
    (cd "$work" && apt-get source --download-only "expat=$version" >/dev/null 2>&1) && return 0
    rm -rf "$work"
  done
  return 1
}
# Lists of sources older than the archive name files it no longer has: read them anew once.
fetch_source || { apt_get update -qq && fetch_source; } ||
  { echo "Debians källkod till expat gick inte att hämta" >&2; exit 1; }

dpkg-source -x "$work"/expat_"${version#*:}".dsc "$work/source" >/dev/null
# Without parameter entities and external DTDs: a workbook has no DTD, and BELMORA refuses one.
cmake -S "$work/source/expat" -B "$work/build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$prefix" -DEXPAT_SHARED_LIBS=OFF -DEXPAT_BUILD_TOOLS=OFF \
  -DEXPAT_BUILD_EXAMPLES=OFF -DEXPAT_BUILD_TESTS=OFF -DEXPAT_BUILD_DOCS=OFF \
  -DEXPAT_BUILD_PKGCONFIG=OFF -DEXPAT_DTD=OFF >/dev/null
cmake --build "$work/build" --parallel "$(nproc)" >/dev/null
cmake --install "$work/build" >/dev/null
touch "$prefix/.belmora-expat-complete"
rm -rf "$work"
echo "$prefix"
