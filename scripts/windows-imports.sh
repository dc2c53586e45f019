#!/usr/bin/env bash
# Checks a Windows folder: every library its programs and plugins import (FOLDER/*.exe,
# FOLDER/*.dll, FOLDER/*/*.dll) is Windows' own, by the list of a clean Windows 10/11
# (packaging/windows/system-dlls.txt) or an API set (api-ms-win-*), or lies in the folder.
# Names each library that is missing; exits 1 when one is. OBJDUMP names the PE reader.
#   scripts/windows-imports.sh FOLDER
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
folder="$1"
objdump="${OBJDUMP:-x86_64-w64-mingw32-objdump}"
system_list="$root/packaging/windows/system-dlls.txt"
missing=0
shopt -s nullglob nocaseglob
for binary in "$folder"/*.exe "$folder"/*.dll "$folder"/*/*.dll; do
  for dll in $("$objdump" -p "$binary" | sed -n 's/^\s*DLL Name: //p'); do
    case "${dll,,}" in api-ms-win-*) continue ;; esac
    grep -qixF -- "$dll" "$system_list" && continue
    [ -n "$(find "$folder" -maxdepth 1 -iname "$dll" -print -quit)" ] && continue
    echo "$(basename "$binary") behöver $dll, som varken finns i mappen eller hör till Windows" >&2
    missing=1
  done
done
exit "$missing"
