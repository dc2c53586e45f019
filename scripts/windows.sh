#!/usr/bin/env bash
# The editor for Windows: builds belmora.exe and belmora-cli.exe against Qt and expat for Windows
# (made once by scripts/windows-qt.sh and scripts/windows-expat.sh into caches outside the
# repository), lays out the folder that goes into the program directory beside the design
# programs, and packs it as the installer and a .zip (scripts/windows-package.sh):
#   scripts/windows.sh [CMAKE OPTIONS]
#     -> build-windows-qt/belmora-windows/, build-windows-qt/BELMORA-VERSION-setup.exe and .zip
# The folder holds the two programs, the printer module, the Qt libraries and the plugins the
# editor loads (the Windows platform, its style, the icon format), the mingw runtime, Qt's
# Swedish texts and the manual (Manualer/Belmora2.pdf, from the Linux build in build/, which
# this script makes first when it is missing).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-windows-qt"
folder="$build/belmora-windows"
started=$SECONDS
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)

qt="$("$root/scripts/windows-qt.sh" | tail -n 1)"
expat="$("$root/scripts/windows-expat.sh" | tail -n 1)"
[ -f "$root/build/Manualer/Belmora2.pdf" ] || "$root/scripts/build.sh" -DBELMORA_BUILD_TESTS=OFF

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" -DBELMORA_BUILD_TESTS=OFF \
  -DCMAKE_PREFIX_PATH="$qt;$expat" -DCMAKE_FIND_ROOT_PATH="$qt;$expat" -DQT_HOST_PATH=/usr \
  -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake" "$@" >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target belmora belmora-cli belmora_printer

rm -rf "$folder"
mkdir -p "$folder/platforms" "$folder/styles" "$folder/imageformats" "$folder/translations" "$folder/Manualer"
cp "$build/belmora.exe" "$build/belmora-cli.exe" "$build/belmora_printer.dll" "$folder/"
for lib in Qt6Core Qt6Gui Qt6Widgets Qt6PrintSupport; do cp "$qt/bin/$lib.dll" "$folder/"; done
cp "$qt/plugins/platforms/qwindows.dll" "$folder/platforms/"
cp "$qt/plugins/styles/qwindowsvistastyle.dll" "$folder/styles/"
cp "$qt/plugins/imageformats/qico.dll" "$folder/imageformats/"
# The C and C++ runtimes of the cross compiler, which Qt and the programs are linked against.
for dll in libgcc_s_seh-1.dll libstdc++-6.dll libwinpthread-1.dll; do
  cp "$(x86_64-w64-mingw32-g++-posix -print-file-name="$dll")" "$folder/"
done
# Qt looks for its plugins and texts beside the program.
printf '[Paths]\nPrefix = .\nPlugins = .\nTranslations = translations\n' >"$folder/qt.conf"
for catalogue in /usr/share/qt6/translations/qtbase_sv.qm /usr/share/qt6/translations/qt_sv.qm; do
  [ -f "$catalogue" ] && cp "$catalogue" "$folder/translations/"
done
cp "$root/build/Manualer/Belmora2.pdf" "$folder/Manualer/"
find "$folder" \( -name '*.exe' -o -name '*.dll' \) -exec x86_64-w64-mingw32-strip --strip-unneeded {} +

# Every library a program or plugin imports is Windows' own or in the folder.
"$root/scripts/windows-imports.sh" "$folder"
echo "Windows-mappen klar på $((SECONDS - started)) s: $(du -sh "$folder" | cut -f1)"

command -v makensis >/dev/null || {
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends nsis </dev/null
}
version="$(sed -n 's/^project(belmora VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")"
"$root/scripts/windows-package.sh" "$folder" "$version"
echo "$folder"
