# listing draws the editor's printed listing: as drawing operations at the printer's pixel
# positions, or into a PDF file.
. "$(dirname "$0")/cli_helpers.bash"

cat >"$WORK/valves.json" <<'JSON'
{"kind": "valve", "kindName": "Stryp", "version": 2, "info": ["Ventil \"A\" \\ B\tC", "rad 2"], "drivKvs": 0,
 "columns": ["Dim", "InvDiam", "Kvs", "MinKv", "MaxKv", "MinFlode", "MaxFlode", "MinTryck", "MaxTryck", "Ksi"],
 "rows": [[15, 0.0161, 0, 0.07, 0.9, 0, 0, 0, 0, 0], [10, 0.0126, 0, 0.05, 0.6, 0, 0, 0, 0, 0]]}
JSON
expect_success import "$WORK/valves.json" -o "$WORK/Ventiler.rvm"

# The worked example: 4800 pixels across 203 mm give k = 23.64532 and a line step of 113.
expect_success listing "$WORK/Ventiler.rvm" --ops
expect_output 'page 1
text 402 113 "BELMORA ver. 2.09, VESKARO"
text 402 339 "Materialfil : "
text 946 339 "Ventiler"
text 402 565 "Innehåll :"
text 946 565 "Ventil \"A\" \\ B\tC"
text 402 678 "Innehåll :"
text 946 678 "rad 2"
text 402 904 "Kvs för flödesberoende drivtryck :"
text 2010 904 " 0.00"
text 402 1130 "Dim"
text 851 1130 "Inv."
text 1324 1130 "Min"
text 1797 1130 "Max"
text 851 1243 "Diam"
text 1324 1243 "Kv"
text 1797 1243 "Kv"
text 851 1356 "mm"
text 402 1582 "10"
text 851 1582 " 12.6"
text 1324 1582 " 0.05"
text 1797 1582 " 0.60"
text 402 1695 "15"
text 851 1695 " 16.1"
text 1324 1695 " 0.07"
text 1797 1695 " 0.90"'

# A number too wide for its column prints in a shorter form of it, with its exponent, and ends
# before the next column.
cat >"$WORK/stora.json" <<'JSON'
{"kind": "pipe", "kindName": "Rör", "version": 2, "info": ["", ""],
 "columns": ["Dim", "InvDiam", "MaxR", "Ytrahet", "KsiBojar"], "rows": [[15, 3e38, 1e19, 1.5e-06, 0.7]]}
JSON
expect_success import "$WORK/stora.json" -o "$WORK/Stora.rrm"
expect_success listing "$WORK/Stora.rrm" --ops
grep -qF 'text 1159 1243 "3.0000000E+41"' "$WORK/out" || fail "a huge diameter: $(grep 1243 "$WORK/out")"
grep -qF 'text 1915 1243 "1.0000000E+19"' "$WORK/out" || fail "a 19-digit number: $(grep 1243 "$WORK/out")"

# Another printer: k = 2400 / 203, a line step of 57, the name column at 201.
expect_success listing "$WORK/Ventiler.rvm" --ops --printer 2400,203,3300
[ "$(sed -n 2p "$WORK/out")" = 'text 201 57 "BELMORA ver. 2.09, VESKARO"' ] || fail "geometry: $(sed -n 2p "$WORK/out")"
expect_failure_mentioning 2 "--printer tar tre positiva heltal" listing "$WORK/Ventiler.rvm" --ops --printer 2400,0,3300

# The valve layout is the one of the kind named in the file.
expect_success import "$SOURCE_DIR/examples/sources/Avstang.rvm.json" -o "$WORK/Avstang.rvm"
expect_success listing "$WORK/Avstang.rvm" --ops
grep -qF 'text 1324 1130 "KSI"' "$WORK/out" || fail "shut-off valve layout: $(cat "$WORK/out")"

# Radiators break pages and number them.
expect_success import "$SOURCE_DIR/examples/sources/Panel.trm.json" -o "$WORK/Panel.trm"
expect_success listing "$WORK/Panel.trm" --ops
[ "$(grep -c '^page ' "$WORK/out")" -ge 2 ] || fail "the radiator listing did not break its pages"
grep -qF '"sida 2"' "$WORK/out" || fail "page 2 is not numbered"

expect_success listing "$WORK/Panel.trm" --pdf "$WORK/Panel.pdf"
[ "$(head -c 4 "$WORK/Panel.pdf")" = "%PDF" ] || fail "no PDF written"
expect_failure 3 $'In/ut-fel för filen\n'"$WORK/saknas/Panel.pdf"$'\nKatalogen finns inte.' \
    listing "$WORK/Panel.trm" --pdf "$WORK/saknas/Panel.pdf"

# The sheet is the locale's paper: A4, or Letter where the locale measures in US units.
while IFS='|' read -r locale page; do
    LC_ALL=$locale expect_success listing "$WORK/Panel.trm" --pdf "$WORK/paper.pdf"
    size=$(pdfinfo "$WORK/paper.pdf" | sed -n 's/^Page size: *//p')
    [ "$size" = "$page" ] || fail "LC_ALL=$locale: page size '$size', expected '$page'"
done <<'PAPERS'
sv_SE.UTF-8|595 x 842 pts (A4)
C|595 x 842 pts (A4)
en_US.UTF-8|612 x 792 pts (letter)
PAPERS

# Kinds without a listing draw nothing.
expect_success import "$SOURCE_DIR/examples/sources/Koppar.wrm.json" -o "$WORK/Koppar.wrm"
expect_success listing "$WORK/Koppar.wrm" --ops --pdf "$WORK/Koppar.pdf"
expect_output ''
[ ! -e "$WORK/Koppar.pdf" ] || fail "a tap-water listing wrote a PDF"

finish
