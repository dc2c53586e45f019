# The Windows folder's import check: Windows' own libraries (from the list of a clean Windows
# 10/11, in any case), API sets and the folder's own libraries pass; runtimes that mingw has
# import libraries for but Windows does not ship are named as missing.
. "$(dirname "$0")/cli_helpers.bash"

folder="$WORK/belmora-windows"
mkdir -p "$folder/platforms"
# A stand-in for objdump: each binary's imports are the lines of the binary itself.
cat >"$WORK/objdump" <<'FAKE'
#!/usr/bin/env bash
sed 's/^/\tDLL Name: /' "$2"
FAKE
chmod +x "$WORK/objdump"
check() {
    OBJDUMP="$WORK/objdump" "$SOURCE_DIR/scripts/windows-imports.sh" "$folder" 2>"$WORK/err"
    rc=$?
}

printf '%s\n' KERNEL32.dll USER32.dll msvcrt.dll WINSPOOL.DRV api-ms-win-crt-runtime-l1-1-0.dll Qt6Core.dll \
    libstdc++-6.dll >"$folder/belmora.exe"
printf '%s\n' ucrtbase.dll >"$folder/Qt6Core.dll"
printf '%s\n' Qt6Core.dll dwmapi.dll UxTheme.dll >"$folder/platforms/qwindows.dll"
printf '%s\n' kernel32.dll >"$folder/LIBSTDC++-6.DLL"
check
[ "$rc" -eq 0 ] || fail "a folder of Windows' own and its own libraries is refused: $(cat "$WORK/err")"

for runtime in MSVCR100.dll VCRUNTIME140.dll MSVCP140.dll; do
    printf '%s\n' KERNEL32.dll "$runtime" >"$folder/belmora-cli.exe"
    check
    [ "$rc" -eq 1 ] || fail "$runtime passes as Windows' own"
    grep -q "belmora-cli.exe behöver $runtime" "$WORK/err" || fail "$runtime is not named: $(cat "$WORK/err")"
done

[ "$failures" -eq 0 ] || exit 1
echo "windows_imports: ok"
