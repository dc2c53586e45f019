#!/usr/bin/env bash
# The Windows core and belmora-cli, proven under wine against the Linux build:
#   scripts/windows-samples-test.sh BUILD FOLDER
# BUILD is the Windows build with the tests configured, FOLDER the Windows folder laid out from
# it (scripts/windows.sh). Builds and runs the core tests under wine (the sample catalogues they
# read are made by belmora-cli.exe under wine as well), then every sample catalogue through check, export (JSON, CSV, CSV with ';' and decimal comma,
# .xlsx) and import of each export with the folder's belmora-cli.exe under wine and with
# build/belmora-cli on Linux, comparing bytes and exit codes.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "$1" && pwd)"
folder="$(cd "$2" && pwd)"
linux_cli="$root/build/belmora-cli"
[ -x "$linux_cli" ] || { echo "Bygg först för Linux: scripts/build.sh" >&2; exit 2; }
started=$SECONDS

# Quiet and headless: no debug output, no display, a prefix of its own under the build. The
# programs find Qt and the C and C++ runtimes where they do on Windows: in the folder.
export WINEDEBUG=-all WINEPREFIX="$build/wine" WINEDLLOVERRIDES="mscoree,mshtml=" DISPLAY=
export WINEPATH="Z:${folder//\//\\}"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  wineboot -i </dev/null >/dev/null 2>&1
  wineserver -w
fi
# One wine server for every run below (one already running serves as well), stopped at the end.
# The first program started under it also starts wine's services, which stay as long as the
# server does: they must not hold the build's output open, or the build waits for them.
wineserver -p || true
wineboot </dev/null >/dev/null 2>&1
trap 'wineserver -k 2>/dev/null || true' EXIT

cmake --build "$build" --parallel "$(nproc)" --target core_tests
(cd "$build/tests" && wine ./core_tests.exe --gtest_brief=1 </dev/null)
echo "Windows: kärnans tester klara efter $((SECONDS - started)) s"

# The samples: the same commands on both builds, in a directory of their own so that every
# path is relative and means the same to both.
work="$build/samples"
rm -rf "$work"
mkdir -p "$work/linux" "$work/windows"
failures=0
# Counts a failure, with what is said, when the two files differ.
same_or_say() { # file, file, what to say
  cmp -s "$1" "$2" && return 0
  echo "$3" >&2
  failures=$((failures + 1))
}
run_both() { # name, then the command's arguments (file names relative to the side's directory)
  local name="$1" code
  shift
  for side in linux windows; do
    code=0
    if [ "$side" = linux ]; then
      (cd "$work/$side" && "$linux_cli" "$@" >"$name.out" 2>"$name.err" </dev/null) || code=$?
    else
      (cd "$work/$side" && wine "$folder/belmora-cli.exe" "$@" >"$name.out" 2>"$name.err" </dev/null) || code=$?
      # belmora-cli says why whenever it fails: a failure without a word is wine's own (seen
      # once on a loaded machine), and the command is run once more.
      if [ "$code" -ne 0 ] && [ ! -s "$work/$side/$name.out" ] && [ ! -s "$work/$side/$name.err" ]; then
        echo "wine gav kod $code utan meddelande; körs om: belmora-cli $*" >&2
        code=0
        (cd "$work/$side" && wine "$folder/belmora-cli.exe" "$@" >"$name.out" 2>"$name.err" </dev/null) || code=$?
      fi
    fi
    echo "$code" >"$work/$side/$name.code"
  done
  for part in out code; do
    same_or_say "$work/linux/$name.$part" "$work/windows/$name.$part" "OLIKA under wine: belmora-cli $* ($part)"
  done
}

samples=()
for catalogue in "$root"/build/examples/*.*; do
  case "${catalogue##*.}" in rrm|rvm|wrm|trm|lab|lm3|lm4) samples+=("$catalogue") ;; esac
done
[ ${#samples[@]} -gt 0 ] || { echo "Inga exempel i build/examples" >&2; exit 1; }
for catalogue in "${samples[@]}"; do
  name="$(basename "$catalogue")"
  ext="${name##*.}"
  # One copy under a name with å, ä and ö, which must reach the program intact.
  for side in linux windows; do
    cp "$catalogue" "$work/$side/$name"
    cp "$catalogue" "$work/$side/Åäö $name"
  done
  run_both "$name.check" check "$name"
  run_both "$name.json" export "$name"
  run_both "$name.csv" export "$name" --format csv
  run_both "$name.semicolon" export "$name" --format csv --sep ';' --decimal-comma
  run_both "$name.swedish-name" export "Åäö $name" --format csv
  # Each export back into a catalogue, whose bytes both must write alike.
  for side in linux windows; do
    cp "$work/$side/$name.json.out" "$work/$side/$name.in.json"
    cp "$work/$side/$name.csv.out" "$work/$side/$name.in.csv"
    cp "$work/$side/$name.semicolon.out" "$work/$side/$name.in-semicolon.csv"
  done
  run_both "$name.import-json" import "$name.in.json" -o "json-$name"
  run_both "$name.import-csv" import "$name.in.csv" -o "csv-$name"
  run_both "$name.import-semicolon" import "$name.in-semicolon.csv" -o "semicolon-$name" --sep ';' --decimal-comma
  run_both "$name.export-xlsx" export "$name" -o "$name.xlsx"
  run_both "$name.import-xlsx" import "$name.xlsx" -o "xlsx-$name"
  # (A valve's CSV needs its valve type named, so neither side makes one from it.)
  for made in "json-$name" "csv-$name" "semicolon-$name" "$name.xlsx" "xlsx-$name"; do
    [ -e "$work/linux/$made" ] || [ -e "$work/windows/$made" ] || continue
    same_or_say "$work/linux/$made" "$work/windows/$made" "OLIKA under wine: $made ($ext)"
  done
  # JSON and the workbook carry everything a catalogue holds: their round trips give the
  # sample back.
  for form in json xlsx; do
    same_or_say "$catalogue" "$work/windows/$form-$name" "Under wine ger $form inte tillbaka $name"
  done
done
if [ "$failures" -gt 0 ]; then
  echo "Windows: $failures skillnader mot Linux" >&2
  exit 1
fi
echo "Windows: ${#samples[@]} exempel lika under wine och Linux, klart efter $((SECONDS - started)) s"
wineserver -k 2>/dev/null || true

