#!/usr/bin/env bash
# The Windows build, proven under wine: scripts/windows.sh builds Qt for Windows when its cache
# is missing, belmora.exe, belmora-cli.exe, the folder, the installer and the .zip; the window
# tests and the core tests are built in the same tree. Then, side by side, the installer is
# installed, used and removed (scripts/windows-installer-test.sh) while the core tests and every
# sample run under wine against Linux (scripts/windows-samples-test.sh) and the window tests run
# (scripts/windows-window-tests.sh). Needs the Linux build in build/ (scripts/build.sh);
# scripts/test.sh runs this after it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-windows-qt"
folder="$build/belmora-windows"
started=$SECONDS

"$root/scripts/windows.sh" -DBELMORA_BUILD_TESTS=ON -DBELMORA_WERROR=ON "$@"
window_tests=(main_window_test builder_window_test converter_window_test qt_ports_test pdf_listing_test)
cmake --build "$build" --parallel "$(nproc)" --target "${window_tests[@]}"
echo "Windows: redigeraren och fönstertesterna byggda efter $((SECONDS - started)) s"

# Two free display numbers, chosen before either run starts its display.
free_displays=()
for number in $(seq 99 -1 50); do
  [ -e "/tmp/.X$number-lock" ] || [ -e "/tmp/.X11-unix/X$number" ] || free_displays+=("$number")
  [ ${#free_displays[@]} -eq 2 ] && break
done
version="$(sed -n 's/^project(belmora VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")"
installer_log="$build/installer-test.log"
BELMORA_XVFB_SERVER="${free_displays[0]}" "$root/scripts/windows-installer-test.sh" "$folder" "$version" \
  >"$installer_log" 2>&1 &
installer=$!
trap 'kill "$installer" 2>/dev/null || true' EXIT

status=0
"$root/scripts/windows-samples-test.sh" "$build" "$folder" || status=1
qt="$("$root/scripts/windows-qt.sh" | tail -n 1)"
BELMORA_XVFB_SERVER="${free_displays[1]}" "$root/scripts/windows-window-tests.sh" "$build" "$folder" "$qt" || status=1
wait "$installer" || status=1
trap - EXIT
cat "$installer_log"
echo "Windows: klart efter $((SECONDS - started)) s"
exit "$status"
