#!/bin/bash
# The Debian package: built with cpack from the build tree, lintian finds nothing to say, it
# holds the man pages, the changelog, the copyright, the icons and a MIME type for every
# catalogue extension the program knows, and it runs no maintainer scripts.
# Usage: editor_package.sh <build directory> <source directory>
set -euo pipefail
bindir=$1
srcdir=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

cpack -G DEB --config "$bindir/CPackConfig.cmake" -B "$scratch" >"$scratch/cpack.log" 2>&1 ||
    { cat "$scratch/cpack.log"; exit 1; }
deb=$scratch/belmora_2.09_amd64.deb
[[ -f $deb ]] || { echo "no package"; ls "$scratch"; exit 1; }

status=0
lintian --fail-on error,warning --tag-display-limit 0 "$deb" >"$scratch/lintian" 2>&1 || status=$?
if [[ $status -ne 0 ]] || grep -q '^[EW]:' "$scratch/lintian"; then
    echo "lintian (status $status):"; cat "$scratch/lintian"; exit 1
fi

dpkg-deb -c "$deb" | awk '{print $6}' >"$scratch/files"
for file in usr/bin/belmora usr/bin/belmora-cli usr/lib/belmora/modules/libbelmora_printer.so \
    usr/share/man/man1/belmora.1.gz usr/share/man/man1/belmora-cli.1.gz \
    usr/share/doc/belmora/copyright usr/share/doc/belmora/changelog.gz \
    usr/share/applications/belmora.desktop usr/share/mime/packages/belmora.xml \
    usr/share/icons/hicolor/scalable/apps/belmora.svg \
    usr/share/icons/hicolor/{16x16,22x22,24x24,32x32,48x48,64x64,128x128,256x256}/apps/belmora.png \
    usr/share/belmora/exempel/Manualer/Belmora2.pdf \
    usr/share/metainfo/invalid.example.belmora.metainfo.xml \
    usr/share/bash-completion/completions/{belmora,belmora-cli}; do
    grep -qx "\./$file" "$scratch/files" || { echo "the package lacks /$file"; exit 1; }
done
dpkg-deb -e "$deb" "$scratch/control"
for script in preinst postinst prerm postrm; do
    [[ ! -e $scratch/control/$script ]] || { echo "the package runs $script: $(cat "$scratch/control/$script")"; exit 1; }
done

# Both programs are hardened as Debian hardens what it ships: relocations read-only from the
# start, and the buffer functions the compiler can check are the checked ones.
dpkg-deb -x "$deb" "$scratch/root"
for program in belmora belmora-cli; do
    binary=$scratch/root/usr/bin/$program
    # (grep reads to the end: a grep -q that stops early would end readelf by SIGPIPE.)
    readelf -lW "$binary" | grep GNU_RELRO >/dev/null || { echo "$program: no read-only relocations"; exit 1; }
    readelf -dW "$binary" | grep 'FLAGS.*BIND_NOW' >/dev/null || { echo "$program: not bound at start"; exit 1; }
    readelf -sW --dyn-syms "$binary" | grep '__[a-z]*_chk@' >/dev/null || { echo "$program: no checked functions"; exit 1; }
done
# The software-centre entry is valid AppStream.
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$scratch/root/usr/share/metainfo/invalid.example.belmora.metainfo.xml" >"$scratch/appstream" 2>&1 ||
        { cat "$scratch/appstream"; exit 1; }
fi

# Each icon is drawn at the size of the directory it lies in.
for size in 16 22 24 32 48 64 128 256; do
    [[ $(identify -format '%wx%h' "$srcdir/packaging/icons/$size.png") == "${size}x$size" ]] ||
        { echo "icons/$size.png is not $size pixels square"; exit 1; }
done

# Every extension of the record tables has its MIME type; the editor's five are in its entry.
mime=$srcdir/packaging/belmora-mime.xml
extensions=$(grep -o 'extension = "\.[a-z0-9]*"' "$srcdir/src/materials/records.cpp" | grep -o '[a-z0-9]*"$' | tr -d '"')
[[ $(wc -w <<<"$extensions") -eq 7 ]] || { echo "record tables: $extensions"; exit 1; }
for ext in $extensions; do
    grep -q "<glob pattern=\"\*\.$ext\"/>" "$mime" || { echo "no MIME type for .$ext"; exit 1; }
done
for ext in rvm rrm wrm trm lab; do
    type=$(grep -B6 "<glob pattern=\"\*\.$ext\"/>" "$mime" | grep -o 'mime-type type="[^"]*"' | tail -1 | cut -d'"' -f2)
    grep -q "^MimeType=.*$type;" "$srcdir/packaging/belmora.desktop" || { echo "the entry lacks $type (.$ext)"; exit 1; }
done
echo "package: $(wc -l <"$scratch/files") entries, lintian clean"
