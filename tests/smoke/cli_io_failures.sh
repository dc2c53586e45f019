# Nothing that failed is reported as done: a full standard output, a full disk under a PDF,
# files that are no catalogue files (a pipe, a device, a directory, gigabytes), names at the
# file system's limit and values that are no finite number.
. "$(dirname "$0")/cli_helpers.bash"

expect_success import "$SOURCE_DIR/examples/sources/Panel.trm.json" -o "$WORK/Panel.trm"
expect_success import "$SOURCE_DIR/examples/sources/Stalror.rrm.json" -o "$WORK/Stalror.rrm"

expect_success --version
expect_output "belmora-cli 2.09"

# Standard output on a full device: exit 3 with the I/O message, whatever the command wrote.
full=$'In/ut-fel för filen\nstandard ut\nDisken är full.'
while read -r args; do
    [[ $args == listing* ]] && ! draws_listings && continue
    "$CLI" $args >/dev/full 2>"$WORK/err"
    rc=$?
    [ "$rc" -eq 3 ] || fail "belmora-cli $args > /dev/full: exit $rc"
    [ "$(cat "$WORK/err")" = "$full" ] || fail "belmora-cli $args > /dev/full: '$(cat "$WORK/err")'"
done <<ARGS
export $WORK/Panel.trm
export $WORK/Stalror.rrm --format csv
listing $WORK/Panel.trm --ops
listing $WORK/Panel.trm --pdf -
output --from 55/45/20 --to 80/60/20 --power 1000 --n 1.3
exponent --from 55/45/20 --power 1000 --to 80/60/20 --target 2000
--help
--version
check --help
ARGS

# --pdf - is the PDF on standard output.
if draws_listings; then
    expect_success listing "$WORK/Panel.trm" --pdf -
    [ "$(head -c 5 "$WORK/out")" = "%PDF-" ] || fail "--pdf - wrote no PDF"
fi
expect_failure_mentioning 2 "kan inte båda skriva på standard ut" listing "$WORK/Panel.trm" --ops --pdf -

# Files that are no catalogue files are refused before they are opened, with exit 3.
mkfifo "$WORK/pipe.trm"
mkdir "$WORK/dir.trm"
ln -s /dev/zero "$WORK/zero.trm"
truncate -s 1100M "$WORK/huge.trm"
while IFS='|' read -r file reason; do
    for command in export check "listing --ops"; do
        run() { timeout 20 "$CLI" "$@" >"$WORK/out" 2>"$WORK/err"; rc=$?; }
        expect_failure 3 $'In/ut-fel för filen\n'"$WORK/$file"$'\n'"$reason" $command "$WORK/$file"
    done
done <<'CASES'
pipe.trm|Det är ingen vanlig fil (utan en enhet, en namngiven pipe eller en socket) och läses inte.
zero.trm|Det är ingen vanlig fil (utan en enhet, en namngiven pipe eller en socket) och läses inte.
dir.trm|Det är en katalog, inte en fil.
huge.trm|Filen är större än 1 GiB och läses inte.
CASES
run() { "$CLI" "$@" >"$WORK/out" 2>"$WORK/err"; rc=$?; }

# A name of 250 characters can be written, one of 256 cannot, in Swedish.
long=$(printf 'P%.0s' $(seq 1 246))
expect_success import "$SOURCE_DIR/examples/sources/Stalror.rrm.json" -o "$WORK/$long.rrm"
cmp -s "$WORK/$long.rrm" "$WORK/Stalror.rrm" || fail "the 250-character name holds another catalogue"
expect_failure 3 $'In/ut-fel för filen\n'"$WORK/${long}PPPPPP.rrm"$'\nFilnamnet är för långt.' \
    import "$SOURCE_DIR/examples/sources/Stalror.rrm.json" -o "$WORK/${long}PPPPPP.rrm"
[ -z "$(ls -A "$WORK" | grep '^\.belmora-')" ] || fail "temporary files were left: $(ls -A "$WORK")"

# After the rename the directory is synced, for a catalogue as for a PDF.
if strace -f -o "$WORK/trace" -e trace=rename,renameat,renameat2,fsync,openat true 2>/dev/null; then
    for args in "import $SOURCE_DIR/examples/sources/Stalror.rrm.json -o $WORK/synced.rrm" \
                "listing $WORK/Panel.trm --pdf $WORK/synced.pdf"; do
        [[ $args == listing* ]] && ! draws_listings && continue
        # The leak check of a sanitizer build does not run under a tracer.
        ASAN_OPTIONS=detect_leaks=0 strace -f -o "$WORK/trace" -e trace=rename,renameat,renameat2,fsync,openat \
            "$CLI" $args >/dev/null 2>&1 ||
            fail "belmora-cli $args under strace"
        dirfd=$(sed -n '/rename.*synced/,$p' "$WORK/trace" | grep -F "\"$WORK\"" | grep -o '= [0-9]*$' | head -n 1 | tr -dc 0-9)
        [ -n "$dirfd" ] && sed -n '/rename.*synced/,$p' "$WORK/trace" | grep -q "fsync($dirfd)" ||
            fail "belmora-cli $args: the directory is not synced after the rename"
    done
else
    echo "strace cannot trace here: the directory sync is not checked"
fi

# A full disk under a PDF keeps the PDF that was there.
if ! draws_listings; then
    echo "this belmora-cli draws no listings: a full disk under a PDF is not checked"
elif mkdir "$WORK/small" && mount -t tmpfs -o size=64k tmpfs "$WORK/small" 2>/dev/null; then
    expect_success listing "$WORK/Stalror.rrm" --pdf "$WORK/small/Lista.pdf"
    cp "$WORK/small/Lista.pdf" "$WORK/before.pdf"
    head -c 40000 /dev/zero >"$WORK/small/filler"
    expect_failure 3 $'In/ut-fel för filen\n'"$WORK/small/Lista.pdf"$'\nDisken är full.' \
        listing "$WORK/Panel.trm" --pdf "$WORK/small/Lista.pdf"
    cmp -s "$WORK/small/Lista.pdf" "$WORK/before.pdf" || fail "a failed PDF write changed the PDF that was there"
    [ -z "$(ls -A "$WORK/small" | grep '^\.belmora-')" ] || fail "a failed PDF write left its temporary file"
    umount "$WORK/small"
else
    echo "a small tmpfs cannot be mounted here: the full disk is not checked"
fi

# Values that are no finite number are refused by import and by check, naming where they are.
PIPE_COLUMNS='"Dim", "InvDiam", "MaxR", "Ytrahet", "KsiBojar"'
printf '{"kind": "pipe", "kindName": "Rör", "version": 2, "info": ["", ""], "columns": [%s],\n "rows": [[15, 0.0161, 100, 5e-05, 0.5], [20, "Infinity", 100, 5e-05, 0.5]]}\n' \
    "$PIPE_COLUMNS" >"$WORK/inf.json"
expect_failure 1 "$WORK/inf.json, rad 2, kolumn 47: rows[1][1] (InvDiam): Infinity är inget ändligt tal." \
    import "$WORK/inf.json" -o "$WORK/inf.rrm"
[ ! -e "$WORK/inf.rrm" ] || fail "an infinite diameter was saved"
sed 's/"Infinity", 100/0.0217, "NaN"/' "$WORK/inf.json" >"$WORK/nan.json"
expect_failure_mentioning 1 "rows[1][2] (MaxR): NaN är inget ändligt tal." import "$WORK/nan.json" -o "$WORK/nan.rrm"
cp "$WORK/Stalror.rrm" "$WORK/nan.rrm"
printf '\x00\x00\xc0\x7f' | dd of="$WORK/nan.rrm" bs=1 seek=$((241 + 56)) conv=notrunc 2>/dev/null
expect_failure 1 "Rad 2, kolumn 3 (MaxR): värdet är inget ändligt tal." check "$WORK/nan.rrm"

# Memory follows what the input can give: fifteen megabytes of empty lists, as rows or
# anywhere else, are refused without taking hundreds of megabytes first.
lists() { yes '[],' | tr -d '\n' | head -c 15000000; printf '[]]}'; }
{ printf '{"kind": "pipe", "version": 2, "info": ["", ""], "columns": [%s], "rows": [' "$PIPE_COLUMNS"; lists; } >"$WORK/rows.json"
{ printf '{"kind": "pipe", "version": 2, "info": ['; lists; } >"$WORK/info.json"
while IFS='|' read -r json message; do
    /usr/bin/time -f %M -o "$WORK/rss" "$CLI" import "$WORK/$json" -o "$WORK/lists.rrm" >/dev/null 2>"$WORK/err"
    grep -qF "$message" "$WORK/err" || fail "$json: $(cat "$WORK/err")"
    rss=$(tail -n 1 "$WORK/rss")
    [ "$rss" -lt 200000 ] || fail "$json took $rss kB before it was refused"
done <<'CASES'
rows.json|rows[0]: 5 värden förväntades, inte 0.
info.json|för många värden (högst 100000 utanför raderna och i varje rad)
CASES

# A catalogue behind a symbolic link is written where the link points, and the link stays; a
# catalogue of another user keeps its owner, group and mode; what may not be replaced
# (immutable, append-only) is refused before a temporary file is made.
mkdir "$WORK/shared" "$WORK/prog"
head -c 266 /dev/zero >"$WORK/shared/Panel.trm"
ln -s ../shared/Panel.trm "$WORK/prog/Panel.trm"
expect_success import "$SOURCE_DIR/examples/sources/Panel.trm.json" -o "$WORK/prog/Panel.trm"
[ -L "$WORK/prog/Panel.trm" ] || fail "import replaced the symbolic link by a file"
cmp -s "$WORK/shared/Panel.trm" "$WORK/Panel.trm" || fail "import through the link left the file it points to as it was"
if [ "$(id -u)" -eq 0 ]; then
    cp "$WORK/Stalror.rrm" "$WORK/owned.rrm"
    chown 4321:4322 "$WORK/owned.rrm"
    chmod 0640 "$WORK/owned.rrm"
    expect_success import "$SOURCE_DIR/examples/sources/Stalror.rrm.json" -o "$WORK/owned.rrm"
    [ "$(stat -c %u:%g:%a "$WORK/owned.rrm")" = 4321:4322:640 ] ||
        fail "import made the catalogue $(stat -c %u:%g:%a "$WORK/owned.rrm"), not 4321:4322:640"
fi
if chattr +i "$WORK/Stalror.rrm" 2>/dev/null; then
    cp "$WORK/Stalror.rrm" "$WORK/before.rrm"
    expect_failure 3 $'In/ut-fel för filen\n'"$WORK/Stalror.rrm"$'\nÅtkomst nekad.' \
        import "$SOURCE_DIR/examples/sources/Stalror.rrm.json" -o "$WORK/Stalror.rrm"
    chattr -i "$WORK/Stalror.rrm"
    mkdir "$WORK/appendonly" && cp "$WORK/Stalror.rrm" "$WORK/appendonly/"
    chattr +a "$WORK/appendonly"
    expect_failure 3 $'In/ut-fel för filen\n'"$WORK/appendonly/Stalror.rrm"$'\nÅtkomst nekad.' \
        import "$SOURCE_DIR/examples/sources/Stalror.rrm.json" -o "$WORK/appendonly/Stalror.rrm"
    [ "$(ls -A "$WORK/appendonly")" = Stalror.rrm ] || fail "a refused import left $(ls -A "$WORK/appendonly")"
    chattr -a "$WORK/appendonly"
else
    echo "chattr cannot set attributes here: immutable and append-only targets are not checked"
fi

# Names Windows cannot hold are refused when written, and nothing is left; a file already
# named so is still read.
mkdir "$WORK/names"
while IFS='#' read -r name reason; do
    expect_failure 2 "'$name' är inget giltigt filnamn."$'\n'"$reason" \
        import "$SOURCE_DIR/examples/sources/Stalror.rrm.json" -o "$WORK/names/$name"
done <<'CASES'
CON.rrm#Namnet CON hör till en enhet i Windows och kan inte vara namnet på en fil, inte heller med en filändelse.
lpt1.rrm#Namnet LPT1 hör till en enhet i Windows och kan inte vara namnet på en fil, inte heller med en filändelse.
A?B:C.rrm#Tecknet ? kan inte stå i ett filnamn i Windows.
A|B.rrm#Tecknet | kan inte stå i ett filnamn i Windows.
CASES
[ -z "$(ls -A "$WORK/names")" ] || fail "refused names left $(ls -A "$WORK/names")"
# (listing reports every failure of its PDF with exit 3)
expect_failure 3 "'Lista.pdf.' är inget giltigt filnamn."$'\nEtt filnamn i Windows kan inte sluta med punkt eller blanksteg.' \
    listing "$WORK/Panel.trm" --pdf "$WORK/names/Lista.pdf."
cp "$WORK/Stalror.rrm" "$WORK/names/A?B:C.rrm"
expect_success export "$WORK/names/A?B:C.rrm"
grep -qF '"kind": "pipe"' "$WORK/out" || fail "a file named so was not read"

finish
