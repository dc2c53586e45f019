#!/bin/bash
# belmora --help and --version print and end without a display; the manual lies where the
# "Manual" button looks for it, beside the editor and in the sample directory.
# Usage: editor_options.sh <directory of belmora> <source directory>
set -euo pipefail
bindir=$1
unset DISPLAY WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb # would fail if the editor tried to open a window
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
WORK_OUT=$scratch/out
WORK_ERR=$scratch/err

[[ $("$bindir/belmora" --version) == "BELMORA 2.09" ]] || { echo "wrong --version"; exit 1; }
help=$(timeout 10 "$bindir/belmora" --help)
grep -q "^  belmora \[--\] \[FIL\]$" <<<"$help" || { echo "no usage in --help"; exit 1; }
grep -q "BELMORA_PROGRAM_DIR" <<<"$help" || { echo "--help does not name BELMORA_PROGRAM_DIR"; exit 1; }

# An unknown option is refused with the usage on standard error, before any window.
for option in --nosuch -x; do
    status=0
    timeout 10 "$bindir/belmora" "$option" >"$WORK_OUT" 2>"$WORK_ERR" || status=$?
    [[ $status -eq 2 ]] || { echo "belmora $option: status $status, expected 2"; exit 1; }
    [[ ! -s $WORK_OUT ]] || { echo "belmora $option wrote to standard output"; exit 1; }
    grep -q "^belmora: okänd flagga $option$" "$WORK_ERR" || { echo "belmora $option: $(cat "$WORK_ERR")"; exit 1; }
    grep -q "^  belmora \[--\] \[FIL\]$" "$WORK_ERR" || { echo "belmora $option: no usage"; exit 1; }
done

for manual in "$bindir/Manualer/Belmora2.pdf" "$bindir/examples/Manualer/Belmora2.pdf"; do
    [[ $(head -c 5 "$manual") == "%PDF-" ]] || { echo "no manual at $manual"; exit 1; }
done
pages=$(pdfinfo "$bindir/Manualer/Belmora2.pdf" | awk '/^Pages:/ {print $2}')
(( pages >= 5 )) || { echo "the manual has only $pages pages"; exit 1; }
text=$(pdftotext "$bindir/Manualer/Belmora2.pdf" -)
grep -q "^Programbiblioteket$" <<<"$text" || { echo "manual text missing"; exit 1; }
echo "ok"
