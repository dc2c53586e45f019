#!/bin/bash
# Starts the real editor under Xvfb on a temporary program directory with one pipe catalogue,
# waits for its main window, takes a screenshot and ends it.
# Usage: editor_smoke.sh <directory of belmora> <source directory>
set -euo pipefail
bindir=$1
catalogue=$bindir/examples/Stalror.rrm
[[ -x $bindir/belmora ]] || { echo "no editor in $bindir"; exit 1; }
[[ -f $catalogue ]] || { echo "no sample catalogue $catalogue"; exit 1; }
# Print support is loaded with the printer module on the first print, not at start.
if ldd "$bindir/belmora" | grep -q PrintSupport; then echo "the editor links print support"; exit 1; fi
[[ -f $bindir/libbelmora_printer.so ]] || { echo "no printer module beside the editor"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/program"
cp "$catalogue" "$work/program/"
screenshot=$bindir/editor_smoke.png

cat > "$work/session.sh" <<'SESSION'
set -u
BELMORA_PROGRAM_DIR=$PROGRAM_DIR "$EDITOR_BIN" Stalror.rrm &
pid=$!
title='"BELMORA 2.09       Materialdataprogram för'
for _ in $(seq 1 100); do
    xwininfo -root -tree | grep -q "$title" && break
    sleep 0.1
done
if ! xwininfo -root -tree | grep "$title"; then
    echo "the main window did not appear"
    kill "$pid" 2>/dev/null
    exit 1
fi
sleep 0.5 # the first paint
kill -0 "$pid" || { echo "the editor ended by itself"; exit 1; }
import -window root "$SCREENSHOT"
kill -TERM "$pid"
wait "$pid"
status=$?
[[ $status -eq 143 ]] || { echo "the editor ended with status $status"; exit 1; }
SESSION

# A display that went before the editor could reach it (seen once on a loaded machine, where
# the editor said "could not connect to display") is no fault of the editor: once more.
session() {
    PROGRAM_DIR=$work/program EDITOR_BIN=$bindir/belmora SCREENSHOT=$screenshot \
        xvfb-run -a -s "-screen 0 800x600x24" bash "$work/session.sh" 2>&1 | tee "$work/session.log"
}
if ! session; then
    grep -q "could not connect to display" "$work/session.log" || exit 1
    echo "the display went before the editor reached it; once more"
    session || exit 1
fi
[[ $(identify -format '%wx%h' "$screenshot") == 800x600 ]] || { echo "no screenshot"; exit 1; }
echo "screenshot: $screenshot"
