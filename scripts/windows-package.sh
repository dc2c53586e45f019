#!/usr/bin/env bash
# Packs the Windows folder that scripts/windows.sh lays out: the installer (NSIS, from
# packaging/windows/belmora.nsi) and the same folder as a .zip for those who copy by hand, both
# beside the folder:
#   scripts/windows-package.sh FOLDER VERSION
#     -> BELMORA-VERSION-setup.exe and BELMORA-VERSION.zip in FOLDER's parent
# Signing is optional: with BELMORA_SIGN_CERT (a PEM or DER certificate) and BELMORA_SIGN_KEY (its
# private key) the programs and the installer are signed with osslsigncode; the key's password,
# if any, is read from the file BELMORA_SIGN_PASSWORD_FILE, never from the command line, and
# BELMORA_SIGN_TIMESTAMP names a time-stamping server.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
folder="$(cd "$1" && pwd)"
version="$2"
out="$(dirname "$folder")"
work="$out/installer"
setup="$out/BELMORA-$version-setup.exe"
zip="$out/BELMORA-$version.zip"

sign() { # file
  [ -n "${BELMORA_SIGN_CERT:-}" ] || return 0
  local options=(-certs "$BELMORA_SIGN_CERT" -key "$BELMORA_SIGN_KEY" -n BELMORA -h sha256)
  [ -z "${BELMORA_SIGN_PASSWORD_FILE:-}" ] || options+=(-readpass "$BELMORA_SIGN_PASSWORD_FILE")
  [ -z "${BELMORA_SIGN_TIMESTAMP:-}" ] || options+=(-ts "$BELMORA_SIGN_TIMESTAMP")
  osslsigncode sign "${options[@]}" -in "$1" -out "$1.signed" >/dev/null
  mv "$1.signed" "$1"
}
for program in belmora.exe belmora-cli.exe; do sign "$folder/$program"; done

# The installer's list of files: each one installed and, by the uninstaller, removed by name;
# a folder is removed only when nothing is left in it.
rm -rf "$work"
mkdir -p "$work"
windows_path() { printf '%s' "${1//\//\\}"; }
{
  echo '!macro InstallFiles'
  (cd "$folder" && find . -type d | sort) | while read -r dir; do
    dir="${dir#.}"
    echo "  SetOutPath \"\$INSTDIR$(windows_path "$dir")\""
    (cd "$folder$dir" && find . -maxdepth 1 -type f | sort) | while read -r file; do
      echo "  File \"$folder$dir/${file#./}\""
    done
  done
  echo '  SetOutPath "$INSTDIR"'
  echo '!macroend'
  echo '!macro RemoveFiles'
  (cd "$folder" && find . -type f | sort) | while read -r file; do
    echo "  Delete \"\$INSTDIR\\$(windows_path "${file#./}")\""
  done
  (cd "$folder" && find . -mindepth 1 -type d | sort -r) | while read -r dir; do
    echo "  RMDir \"\$INSTDIR\\$(windows_path "${dir#./}")\""
  done
  echo '!macroend'
} >"$work/files.nsh"
cp "$root/packaging/windows/belmora.nsi" "$root/packaging/windows/belmora.ico" "$work/"

IFS=. read -r major minor <<<"$version"
size_kb="$(du -sk "$folder" | cut -f1)"
(cd "$work" && makensis -V2 -DVERSION="$version" -DVERSION_NUMBERS="$((10#$major)).$((10#$minor)).0.0" \
  -DSIZE_KB="$size_kb" -DOUTFILE="$setup" belmora.nsi)
sign "$setup"

# The zip holds the folder under the name of the version, so that it unpacks into a folder.
rm -rf "$work/BELMORA-$version" "$zip"
cp -r "$folder" "$work/BELMORA-$version"
(cd "$work" && cmake -E tar cf "$zip" --format=zip "BELMORA-$version")
rm -rf "$work"
echo "$setup"
echo "$zip"
