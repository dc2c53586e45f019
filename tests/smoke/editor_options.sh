#!/bin/bash
# belmora --help and --version print and end without a display; the manual lies where the
# "Manual" button looks for it, beside the editor and in the sample directory.
# Usage: editor_options.sh <directory of belmora> <source directory>
set -euo pipefail
bindir=$1
unset DISPLAY WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb # would fail if the editor tried to open a window

[[ $("$bindir/belmora" --version) == "BELMORA 2.09" ]] || { echo "wrong --version"; exit 1; }
help=$(timeout 10 "$bindir/belmora" --help)
grep -q "^  belmora \[FIL\]$" <<<"$help" || { echo "no usage in --help"; exit 1; }
grep -q "BELMORA_PROGRAM_DIR" <<<"$help" || { echo "--help does not name BELMORA_PROGRAM_DIR"; exit 1; }

for manual in "$bindir/Manualer/Belmora2.pdf" "$bindir/examples/Manualer/Belmora2.pdf"; do
    [[ $(head -c 5 "$manual") == "%PDF-" ]] || { echo "no manual at $manual"; exit 1; }
done
pages=$(pdfinfo "$bindir/Manualer/Belmora2.pdf" | awk '/^Pages:/ {print $2}')
(( pages >= 5 )) || { echo "the manual has only $pages pages"; exit 1; }
text=$(pdftotext "$bindir/Manualer/Belmora2.pdf" -)
grep -q "^Programbiblioteket$" <<<"$text" || { echo "manual text missing"; exit 1; }
echo "ok"
