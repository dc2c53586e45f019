#!/usr/bin/env bash
# Renders the program icon belmora.svg as the PNG sizes desktops look up in the hicolor theme,
# into icons/SIZE.png beside this script, and packs them into windows/belmora.ico. Run it after
# changing the SVG and commit what it made; the builds use them as they are. Needs rsvg-convert
# (Debian: librsvg2-bin).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
for size in 16 22 24 32 48 64 128 256; do
  rsvg-convert --width "$size" --height "$size" --format png \
    --output "$here/icons/$size.png" "$here/belmora.svg"
done
# The Windows icon: the same sizes packed as PNG images into one .ico (Windows Vista and later
# read PNG entries), which the programs carry as a resource and the installer shows.
python3 - "$here" <<'PY'
import struct, sys
here = sys.argv[1]
sizes = [16, 24, 32, 48, 64, 128, 256]
images = [open(f"{here}/icons/{size}.png", "rb").read() for size in sizes]
offset = 6 + 16 * len(sizes)
entries, data = b"", b""
for size, image in zip(sizes, images):
    side = 0 if size == 256 else size  # 0 stands for 256 in an icon directory
    entries += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(image), offset + len(data))
    data += image
with open(f"{here}/windows/belmora.ico", "wb") as ico:
    ico.write(struct.pack("<HHH", 0, 1, len(sizes)) + entries + data)
PY
