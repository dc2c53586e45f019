#!/usr/bin/env bash
# Proves the Windows installer under wine, in a wine prefix of its own:
#   scripts/windows-installer-test.sh FOLDER VERSION
# FOLDER is the Windows folder (scripts/windows.sh) whose installer scripts/windows-package.sh
# made beside it. In a program directory with a stand-in Dunkalp.exe and the sample catalogues it
# installs an older version silently, then this one over it, and checks the version in the list
# of installed programs, the catalogue types, the Start-menu entries and that no catalogue
# changed; then the installed editor opens a catalogue through its registered type and saves it,
# and the bytes must be those the Linux editor (build/belmora) saves; at last the uninstaller
# must leave every catalogue and every file it did not install, and remove all it made.
# It runs on a display of its own (Xvfb), which wine's programs and the editors share.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
if [ -z "${BELMORA_INSTALLER_DISPLAY:-}" ]; then
  # A display number of its own when the caller gives one (two such runs side by side).
  server=(-a)
  [ -n "${BELMORA_XVFB_SERVER:-}" ] && server=(-n "$BELMORA_XVFB_SERVER")
  BELMORA_INSTALLER_DISPLAY=1 exec xvfb-run "${server[@]}" -s "-screen 0 1280x1024x24" "$0" "$@"
fi
folder="$(cd "$1" && pwd)"
version="$2"
out="$(dirname "$folder")"
setup="$out/BELMORA-$version-setup.exe"
[ -f "$setup" ] || { echo "Inget installationsprogram: $setup" >&2; exit 2; }
started=$SECONDS

export WINEDEBUG=-all WINEPREFIX="$out/wine-installer" WINEDLLOVERRIDES="mscoree,mshtml="
rm -rf "$WINEPREFIX"
wineboot -i </dev/null >/dev/null 2>&1
wineserver -w
trap 'wineserver -k 2>/dev/null || true' EXIT

failures=0
fail() { echo "INSTALLATION: $*" >&2; failures=$((failures + 1)); }
program_dir="$WINEPREFIX/drive_c/Beräkning"
program_dir_windows='C:\Beräkning'
start_menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/BELMORA"
registry() { wine reg query "$@" 2>/dev/null | tr -d '\r'; }
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\BELMORA'

# The design programs' directory: a stand-in design program, the samples, an engineer's own
# catalogue and a listing, and a catalogue type another program had first.
mkdir -p "$program_dir"
printf 'MZ' >"$program_dir/Dunkalp.exe"
cp "$root"/build/examples/*.{rrm,rvm,wrm,trm,lab} "$program_dir/"
# An engineer's own catalogue, made from a sample's rows in the reverse order.
"$root/build/belmora-cli" export "$root/build/examples/Panel.trm" --format csv >"$out/Egen.csv"
{ head -n 1 "$out/Egen.csv"; tail -n +2 "$out/Egen.csv" | tac; } >"$out/Egen-omvand.csv"
"$root/build/belmora-cli" import "$out/Egen-omvand.csv" -o "$program_dir/Egen.trm"
printf '%%PDF-1.4\n' >"$program_dir/Lista.pdf"
wine reg add 'HKLM\Software\Classes\.lab' /ve /d AnnatProgram.lab /f >/dev/null 2>&1
# Everything in the directory that the installer does not install: what must never change.
installed="$out/installed-files.txt"
{ (cd "$folder" && find . -type f); echo './Avinstallera BELMORA.exe'; } | sort >"$installed"
users_files() { (cd "$program_dir" && find . -type f | sort | grep -vxF -f "$installed" | xargs -d '\n' sha256sum); }
before="$(users_files)"

install() { # installer
  wine "$1" /S "/D=$program_dir_windows" </dev/null
  wineserver -w
}

# An older version first: the same folder packed under a lower version number.
older="$(mktemp -d)"
cp -r "$folder" "$older/belmora-windows"
"$root/scripts/windows-package.sh" "$older/belmora-windows" 2.00 >/dev/null
install "$older/BELMORA-2.00-setup.exe"
registry "$uninstall_key" /v DisplayVersion | grep -q '2\.00' || fail "den äldre versionen syns inte bland program"
rm -rf "$older"
install "$setup"

registry "$uninstall_key" /v DisplayVersion | grep -q "REG_SZ *$version\$" ||
  fail "versionen $version syns inte bland installerade program"
registry "$uninstall_key" /v QuietUninstallString | grep -q 'Avinstallera BELMORA.exe" /S' ||
  fail "ingen tyst avinstallation i registret"
for extension in rrm rvm wrm trm lab; do
  registry "HKLM\\Software\\Classes\\.$extension" /ve | grep -q "BELMORA\\.$extension" ||
    fail ".$extension är inte BELMORA:s filtyp"
  registry "HKLM\\Software\\Classes\\BELMORA.$extension\\shell\\open\\command" /ve |
    grep -qF '\belmora.exe" "%1"' || fail ".$extension öppnas inte i belmora.exe"
  registry "HKLM\\Software\\Classes\\BELMORA.$extension\\DefaultIcon" /ve | grep -qF 'belmora.exe,0' ||
    fail ".$extension har inte BELMORA:s ikon"
done
for entry in BELMORA.lnk "BELMORA manual.lnk"; do
  [ -f "$start_menu/$entry" ] || fail "startmenyn saknar $entry"
done
for file in belmora.exe belmora-cli.exe Qt6Core.dll platforms/qwindows.dll Manualer/Belmora2.pdf; do
  [ -f "$program_dir/$file" ] || fail "$file installerades inte"
done
[ "$(users_files)" = "$before" ] || fail "en katalog ändrades av installationen"

# The installed editor: a catalogue opened through its type (wine's "start", as a double-click
# in Explorer does) and saved with Alt+S, then ended with Alt+A; the Linux editor does the same
# with a copy, and both must write the same bytes.
# The first window whose title matches, waited for up to a minute. (xdotool's own waiting
# stops at an X error when a window goes while it looks, so it is asked once a second.)
window_named() { # pattern
  local found
  for _ in $(seq 1 60); do
    found="$(xdotool search --name "$1" 2>/dev/null | head -n 1)" && [ -n "$found" ] && { echo "$found"; return 0; }
    sleep 1
  done
  return 1
}
# Waits for the editor's window, saves, waits for the new file, and ends the editor.
save_and_end() { # file
  local window stamp
  stamp="$(stat -c %Y.%i "$1")"
  window="$(window_named '^BELMORA 2')" || return 1
  sleep 1 # the catalogue is read and shown after the window appears
  xdotool windowfocus --sync "$window" key alt+s
  for _ in $(seq 1 100); do
    [ "$(stat -c %Y.%i "$1")" = "$stamp" ] || break
    sleep 0.2
  done
  [ "$(stat -c %Y.%i "$1")" != "$stamp" ] || { echo "Spara skrev inte $1" >&2; return 1; }
  xdotool windowfocus --sync "$window" key alt+a
}

linux_editor_ends() { # process
  timeout 60 tail --pid="$1" -f /dev/null || { fail "redigeraren på Linux slutade inte"; kill "$1"; }
  wait "$1" || true
}

linux_dir="$out/linux-editor"
rm -rf "$linux_dir"
mkdir -p "$linux_dir"
cp "$program_dir/Egen.trm" "$linux_dir/"
BELMORA_PROGRAM_DIR="$linux_dir" "$root/build/belmora" Egen.trm &
linux_editor=$!
save_and_end "$linux_dir/Egen.trm" || fail "redigeraren på Linux sparade inte"
linux_editor_ends "$linux_editor"
wine start "$program_dir_windows\\Egen.trm" </dev/null
save_and_end "$program_dir/Egen.trm" || fail "den installerade redigeraren sparade inte"
timeout 60 wineserver -w || { fail "redigeraren under wine slutade inte"; wineserver -k; }
cmp -s "$linux_dir/Egen.trm" "$program_dir/Egen.trm" ||
  fail "redigeraren under wine sparade Egen.trm inte som redigeraren på Linux"

# The lock between the two systems: while the Linux editor has Egen.trm open, the editor under
# wine is told who holds it ("Varning"), Ja opens it read-only; and the other way round.
opens_read_only() { # starts the second editor, then answers its question
  "$@" </dev/null &
  local question
  question="$(window_named '^Varning$')" || return 1
  xdotool windowfocus --sync "$question" key Return
  window_named 'skrivskyddad' >/dev/null
}
end_editors() {
  local window job
  for window in $(xdotool search --name '^BELMORA 2' 2>/dev/null); do
    xdotool windowfocus --sync "$window" key alt+a 2>/dev/null || true
  done
  timeout 60 wineserver -w || { fail "redigeraren under wine slutade inte"; wineserver -k; }
  for job in $(jobs -p); do linux_editor_ends "$job"; done
}
BELMORA_PROGRAM_DIR="$program_dir" "$root/build/belmora" Egen.trm &
window_named '^BELMORA 2' >/dev/null
sleep 1
opens_read_only wine start "$program_dir_windows\\Egen.trm" ||
  fail "redigeraren under wine fick inte veta att redigeraren på Linux har Egen.trm"
end_editors
wine start "$program_dir_windows\\Egen.trm" </dev/null
window_named '^BELMORA 2' >/dev/null
sleep 1
opens_read_only env BELMORA_PROGRAM_DIR="$program_dir" "$root/build/belmora" Egen.trm ||
  fail "redigeraren på Linux fick inte veta att redigeraren under wine har Egen.trm"
end_editors
ls -A "$program_dir" | grep -q '^\.~belmora' && fail "ett lås blev kvar: $(ls -A "$program_dir" | grep '^\.~belmora')"

before="$(users_files)"

wine "$program_dir_windows\\Avinstallera BELMORA.exe" /S </dev/null
wineserver -w
[ "$(users_files)" = "$before" ] || fail "avinstallationen ändrade eller tog bort en katalog eller lista"
[ "$(cd "$program_dir" && find . -type f | sort | xargs -d '\n' sha256sum)" = "$before" ] ||
  fail "avinstallationen lämnade kvar: $(cd "$program_dir" && find . -type f | grep -xF -f "$installed" | tr '\n' ' ')"
[ ! -e "$start_menu" ] || fail "startmenyns mapp finns kvar"
registry "$uninstall_key" >/dev/null && fail "registrets avinstallationsnyckel finns kvar"
for extension in rrm rvm wrm trm; do
  registry "HKLM\\Software\\Classes\\.$extension" >/dev/null && fail ".$extension finns kvar i registret"
  registry "HKLM\\Software\\Classes\\BELMORA.$extension" >/dev/null && fail "BELMORA.$extension finns kvar"
done
registry 'HKLM\Software\Classes\.lab' /ve | grep -q AnnatProgram.lab ||
  fail ".lab gavs inte tillbaka till programmet som hade den"

if [ "$failures" -gt 0 ]; then
  echo "Windows: installationsprogrammet har $failures fel" >&2
  exit 1
fi
echo "Windows: installationsprogrammet provat under wine på $((SECONDS - started)) s"
