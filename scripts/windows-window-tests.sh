#!/usr/bin/env bash
# The editor's window tests (QTest), cross-built for Windows, run under wine on a display of
# their own (Xvfb) with Windows' own platform plugin, beside the libraries and plugins of the
# Windows folder, as the editor runs there:
#   scripts/windows-window-tests.sh BUILD FOLDER QT
# BUILD is the Windows build with the tests configured (scripts/windows.sh
# -DBELMORA_BUILD_TESTS=ON), FOLDER the Windows folder it laid out, QT the Windows Qt.
set -euo pipefail
if [ -z "${BELMORA_WINDOW_TESTS_DISPLAY:-}" ]; then
  # A display number of its own when the caller gives one (two such runs side by side).
  server=(-a)
  [ -n "${BELMORA_XVFB_SERVER:-}" ] && server=(-n "$BELMORA_XVFB_SERVER")
  BELMORA_WINDOW_TESTS_DISPLAY=1 exec xvfb-run "${server[@]}" -s "-screen 0 1280x1024x24" "$0" "$@"
fi
build="$(cd "$1" && pwd)"
folder="$(cd "$2" && pwd)"
qt="$3"
started=$SECONDS
tests=(main_window_test builder_window_test converter_window_test qt_ports_test pdf_listing_test)
cmake --build "$build" --parallel "$(nproc)" --target "${tests[@]}"

work="$build/window-tests"
rm -rf "$work"
cp -r "$folder" "$work"
cp "$qt/bin/Qt6Test.dll" "$work/"
for test in "${tests[@]}"; do cp "$build/tests/$test.exe" "$work/"; done

export WINEDEBUG=-all WINEPREFIX="$build/wine-tests" WINEDLLOVERRIDES="mscoree,mshtml="
[ -f "$WINEPREFIX/system.reg" ] || wineboot -i </dev/null >/dev/null 2>&1
# Wine's windows unmanaged: with no window manager on the display, wine otherwise waits a second
# for one at every window it hides (each message box, each dialog).
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f </dev/null >/dev/null 2>&1
trap 'wineserver -k 2>/dev/null || true' EXIT
failed=()
for test in "${tests[@]}"; do
  (cd "$work" && wine "./$test.exe" -silent </dev/null) || failed+=("$test")
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "Windows: fönstertesterna ${failed[*]} misslyckades under wine" >&2
  exit 1
fi
echo "Windows: ${#tests[@]} fönstertester klara under wine på $((SECONDS - started)) s"
