# export and check read a file as the editor's reader of its kind does: the version of the
# first record, whole records only, at most twenty pipe or valve rows; export prints the
# stored content exactly, as JSON or as CSV in the spreadsheet forms.
. "$(dirname "$0")/cli_helpers.bash"

for source in "$SOURCE_DIR"/examples/sources/*.json; do
    name=$(basename "$source" .json)
    expect_success import "$source" -o "$WORK/$name"
    expect_success check "$WORK/$name"
done

# patch FILE OFFSET BYTES: overwrites bytes given as printf escapes.
patch() {
    printf "$3" | dd of="$1" bs=1 seek="$2" conv=notrunc 2>/dev/null
}

# Another format version is refused with the reader's version message, with or without the blank.
cp "$WORK/Stalror.rrm" "$WORK/old.rrm"
patch "$WORK/old.rrm" 0 '\x01\x00'
for command in export check "listing --ops"; do
    expect_failure 3 $'Fil från programversion 1\n konvertering behövs' $command "$WORK/old.rrm"
done
cp "$WORK/Koppar.wrm" "$WORK/new.wrm"
patch "$WORK/new.wrm" 0 '\x02\x00'
expect_failure 3 $'Fil från programversion 2\nkonvertering behövs' export "$WORK/new.wrm"
: >"$WORK/empty.trm"
expect_failure 3 $'Fil från programversion 0\n konvertering behövs' export "$WORK/empty.trm"
: >"$WORK/empty.rrm"
expect_failure_mentioning 3 "kortare än en post" export "$WORK/empty.rrm"
expect_failure 3 $'In/ut-fel för filen\n'"$WORK/saknas.rvm"$'\nFilen finns inte.' export "$WORK/saknas.rvm"

# The kind follows the extension in any case; bytes after the last whole record are ignored.
cp "$WORK/Sektion.trm" "$WORK/SEKTION.TRM"
head -c 100 "$WORK/Sektion.trm" >>"$WORK/SEKTION.TRM"
expect_success export "$WORK/SEKTION.TRM" --format csv
[ "$(wc -l <"$WORK/out")" -eq 22 ] || fail "21 whole radiator records should give 22 CSV lines: $(wc -l <"$WORK/out")"

# More than twenty pipe or valve records cannot be opened.
cat "$WORK/Stalror.rrm" "$WORK/Stalror.rrm" "$WORK/Stalror.rrm" >"$WORK/long.rrm"
expect_failure 1 $'Filen\n'"$WORK/long.rrm"$'\nhar 21 rader. Högst 20 rader kan visas,\nså filen öppnas inte.' export "$WORK/long.rrm"

# check: the kind's message for the first row that fails.
cp "$WORK/Stalror.rrm" "$WORK/zero.rrm"
patch "$WORK/zero.rrm" $((241 + 56)) '\x00\x00\x00\x00'
expect_failure 1 "Alla fälten i kolumn 1 - 4 måste ha värden större än 0" check "$WORK/zero.rrm"
cp "$WORK/Styrvent.rvm" "$WORK/zero.rvm"
patch "$WORK/zero.rvm" $((3 * 241 + 8)) '\x00\x00\x00\x80'
expect_failure 1 "Alla fälten i kolumn 1 - 3 måste ha värden större än 0" check "$WORK/zero.rvm"
patch "$WORK/zero.rvm" 231 'Kran\x00'
expect_failure 1 'Materialtypen "Kran" är ingen ventiltyp (Stryp, Styr, FastKv, Diff eller Avst).' check "$WORK/zero.rvm"

# Singles as the shortest decimal that reads back; CSV quoted as RFC 4180 wants, and the
# Swedish spreadsheet form.
cat >"$WORK/pipe.json" <<'JSON'
{"kind": "pipe", "version": 2, "info": ["", ""], "columns": ["Dim", "InvDiam", "MaxR", "Ytrahet", "KsiBojar"],
 "rows": [[15, 0.0216, 100, 0.00005, 0.5]]}
JSON
expect_success import "$WORK/pipe.json" -o "$WORK/pipe.rrm"
expect_success export "$WORK/pipe.rrm"
grep -qF '[15, 0.0216, 100, 5e-05, 0.5]' "$WORK/out" || fail "JSON numbers: $(cat "$WORK/out")"
expect_success export "$WORK/pipe.rrm" --format csv --sep ';' --decimal-comma
expect_output $'Dim;InvDiam;MaxR;Ytrahet;KsiBojar\r\n15;0,0216;100;5e-05;0,5\r'
expect_success export "$WORK/pipe.rrm" --format csv --decimal-comma
expect_output $'Dim,InvDiam,MaxR,Ytrahet,KsiBojar\r\n15,"0,0216",100,5e-05,"0,5"\r'
cat >"$WORK/quotes.json" <<'JSON'
{"kind": "radiator", "version": 1, "info": ["", ""],
 "columns": ["Beteckning", "Hojd", "Bredd", "MaxEffekt", "Vattenvolym", "TilloppTemp", "ReturTemp", "RumsTemp", "NFaktor"],
 "rows": [["Typ \"A\"; 600", "600", "1,5", "", "", "", "", "", ""]]}
JSON
expect_success import "$WORK/quotes.json" -o "$WORK/quotes.trm"
expect_success export "$WORK/quotes.trm" --format csv --sep ';' --decimal-comma
# A stored "1,5" is the number 1.5 to the design programs: it goes out as that number in the
# table's form.
[ "$(sed -n 2p "$WORK/out")" = $'"Typ ""A""; 600";600;1,5;;;;;;\r' ] || fail "CSV quoting: $(cat "$WORK/out")"
expect_success export "$WORK/quotes.trm" --format csv
[ "$(sed -n 2p "$WORK/out")" = $'"Typ ""A""; 600",600,1.5,,,,,,\r' ] || fail "CSV texts: $(cat "$WORK/out")"

finish
