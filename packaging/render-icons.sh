#!/usr/bin/env bash
# Renders the program icon belmora.svg as the PNG sizes desktops look up in the hicolor theme,
# into icons/SIZE.png beside this script. Run it after changing the SVG and commit the PNGs;
# the build installs them as they are. Needs rsvg-convert (Debian: librsvg2-bin).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
for size in 16 22 24 32 48 64 128 256; do
  rsvg-convert --width "$size" --height "$size" --format png \
    --output "$here/icons/$size.png" "$here/belmora.svg"
done
