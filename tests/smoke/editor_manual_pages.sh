#!/bin/bash
# No picture or table of the rendered manual runs past the text column toward the paper's
# right edge.
# Usage: editor_manual_pages.sh <build directory> <source directory>
set -euo pipefail
manual=$1/Manualer/Belmora2.pdf
[[ -f $manual ]] || { echo "no manual at $manual"; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

pdftoppm -r 40 -png "$manual" "$scratch/page"
pages=("$scratch"/page-*.png)
[[ ${#pages[@]} -ge 5 ]] || { echo "only ${#pages[@]} pages"; exit 1; }
# Each page's ink: its left edge, its right edge and the page's width, in pixels.
for page in "${pages[@]}"; do
    convert "$page" -colorspace Gray -threshold 99% -negate -trim \
        -format "%f %[fx:page.x] %[fx:page.x+w] %W\n" info:
done >"$scratch/ink"
# The text's left margin is the same on every page; the right margin is as wide wherever a
# picture or a table stands, give or take the glyphs' own spacing (5 pixels are 3 mm).
left=$(awk 'NR == 1 || $2 < m { m = $2 } END { print m }' "$scratch/ink")
awk -v left="$left" '$3 > $4 - left + 5 { print $1 ": drawn to pixel " $3 " of " $4 ", past the text column"; bad = 1 }
    END { exit bad }' "$scratch/ink"
echo "${#pages[@]} pages, nothing past the text column"
