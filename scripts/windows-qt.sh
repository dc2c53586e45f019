#!/usr/bin/env bash
# Cross-builds the parts of Qt the editor needs for 64-bit Windows (Core, Gui, Widgets,
# PrintSupport, Test, the windows/offscreen/minimal platform plugins and the windowsvista
# style) from Debian's own qt6-base source of exactly the installed qt6-base-dev version, so
# that the host tools (moc, rcc, uic) match. It is built once into a cache outside the
# repository and printed on the last line; later runs find it there and build nothing.
#   scripts/windows-qt.sh            (about 30 minutes with 2 cores, 77 MB installed)
# BELMORA_QT_WINDOWS names another place for it; BELMORA_JOBS the parallel jobs (default:
# all cores). A build that stops keeps its tree and goes on from there when run again.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

. "$root/scripts/debian-source.sh"

packages=(g++-mingw-w64-x86-64-posix mingw-w64-tools qt6-base-dev qt6-base-dev-tools
          cmake ninja-build dpkg-dev xz-utils patch)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installerar: ${missing[*]}"
  apt_get update -qq
  apt_get install -y -qq --no-install-recommends "${missing[@]}"
fi

version="$(dpkg-query -W -f='${Version}' qt6-base-dev)"
prefix="${BELMORA_QT_WINDOWS:-${XDG_CACHE_HOME:-$HOME/.cache}/belmora/qt6-windows-${version#*:}}"
complete="$prefix/.belmora-qt-complete"
if [ -f "$complete" ]; then
  echo "$prefix"
  exit 0
fi

ensure_deb_src

work="$prefix.work"
source="$work/qt6-base"
build="$work/build"
mkdir -p "$work"
started=$SECONDS

if [ ! -f "$source/.belmora-patched" ]; then
  rm -rf "$source" "$build"
  (cd "$work" && apt-get source --download-only "qt6-base=$version")
  dpkg-source --skip-patches -x "$work"/qt6-base_"${version#*:}".dsc "$source" >/dev/null
  # Debian's security fixes of this version, then what the Windows build needs.
  for fix in $(grep -E '^cve-' "$source/debian/patches/series"); do
    patch -d "$source" -p1 --quiet --forward < "$source/debian/patches/$fix"
  done
  for fix in "$root"/packaging/windows/qt-*.patch; do
    patch -d "$source" -p1 --quiet --forward < "$fix"
  done
  touch "$source/.belmora-patched"
fi

# Only what the editor and its tests use; every third-party library is the bundled one.
features_off=(sql network dbus opengl vulkan concurrent xml zstd icu glib direct2d jpeg
              qmake windeployqt androiddeployqt
              system_zlib system_pcre2 system_harfbuzz system_freetype system_png system_jpeg
              system_doubleconversion system_md4c system_libb2 system_sqlite)
options=()
for f in "${features_off[@]}"; do options+=("-DFEATURE_$f=OFF"); done
multiarch="$(dpkg-architecture -qDEB_HOST_MULTIARCH)"

cmake -S "$source" -B "$build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON \
  -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$multiarch/cmake" \
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
  -DFEATURE_testlib=ON "${options[@]}"
cmake --build "$build" --parallel "${BELMORA_JOBS:-$(nproc)}"
cmake --install "$build" >/dev/null

touch "$complete"
rm -rf "$work"
echo "Qt för Windows byggt på $(( (SECONDS - started) / 60 )) minuter: $(du -sh "$prefix" | cut -f1)"
echo "$prefix"
