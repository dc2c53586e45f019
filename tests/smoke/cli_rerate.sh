# rerate: a radiator catalogue re-rated to another temperature system, row by row as the
# output command computes it; rows that cannot be re-rated are named, and then nothing is
# written unless --keep-incomplete keeps them as they were.
. "$(dirname "$0")/cli_helpers.bash"

columns='"Beteckning", "Hojd", "Bredd", "MaxEffekt", "Vattenvolym", "TilloppTemp", "ReturTemp", "RumsTemp", "NFaktor"'
radiators() {
    printf '{"kind": "radiator", "kindName": "radiator", "version": 1, "info": ["Test", ""], "columns": [%s], "rows": [%s]}' \
        "$columns" "$1"
}

# Each row's new output is the output command's for that row's own system and exponent.
radiators '["P1", 600, 400, 180, 1.2, 55, 45, 20, 1.28], ["P2", 300, 1000, 1932, 2.5, 80, 60, 20, "1,3"],
           ["P3", 900, 600, 999, 3.1, 70, 55, 22, 1.33], ["P4", 500, 500, "1000,0", 1, 55, 45, 20, 1.3]' >"$WORK/ok.json"
expect_success import "$WORK/ok.json" -o "$WORK/ok.trm"
expect_success rerate "$WORK/ok.trm" --to 45/35/20 -o "$WORK/rerated.trm"
expect_success export --format csv "$WORK/rerated.trm"
rows=$(tail -n +2 "$WORK/out" | tr -d '\r')
while IFS=, read -r name height width output volume from_supply from_return from_room n; do
    got=$(grep "^$name," <<<"$rows")
    expected=$("$CLI" output --from "$from_supply/$from_return/$from_room" --to 45/35/20 --power "$output" --n "$n")
    [ "$got" = "$name,$height,$width,$expected,$volume,45,35,20,$n" ] || fail "$name re-rated to '$got', expected output $expected"
done <<'ROWS'
P1,600,400,180,1.2,55,45,20,1.28
P2,300,1000,1932,2.5,80,60,20,1.3
P3,900,600,999,3.1,70,55,22,1.33
ROWS
# The info lines and the cells the calculation does not touch stay as they were.
expect_success export "$WORK/rerated.trm"
grep -q '"info": \["Test", ""\]' "$WORK/out" || fail "the information lines changed"

# --in-place, and --format prints the rows in export's form instead of writing.
cp "$WORK/ok.trm" "$WORK/inplace.trm"
expect_success rerate "$WORK/inplace.trm" --to 45/35/20 --in-place
cmp -s "$WORK/inplace.trm" "$WORK/rerated.trm" || fail "--in-place wrote another file than -o"
expect_success rerate "$WORK/ok.trm" --to 45/35/20 --format csv --sep ';' --decimal-comma
[ "$(sed -n 2p "$WORK/out")" = $'P1;600;400;105;1,2;45;35;20;1,28\r' ] || fail "--format csv: $(sed -n 2p "$WORK/out")"
expect_success rerate "$WORK/ok.trm" --to 45/35/20 --format json
grep -q '\["P1", 600, 400, 105, 1.2, 45, 35, 20, 1.28\]' "$WORK/out" || fail "--format json: $(cat "$WORK/out")"

# What cannot be re-rated is named with its row, designation and reason.
radiators '["A", 600, 400, 1000, 1.2, 55, 45, 20, 1.3], ["B", 600, 400, null, 1.2, 55, 45, 20, 1.3],
           ["C", 600, 400, "ca 5", 1.2, 55, 45, 20, 1.3], ["D", 600, 400, 500, 1.2, 55, "x", 20, 1.3],
           ["E", 600, 400, 500, 1.2, 55, 45, 20, null], ["F", 600, 400, 500.5, 1.2, 55, 45, 20, 1.3],
           ["G", 600, 400, 500, 1.2, 20, 20, 20, 1.3]' >"$WORK/bad.json"
expect_success import "$WORK/bad.json" -o "$WORK/bad.trm"
cp "$WORK/bad.trm" "$WORK/bad-before.trm"
refusals="Rad 2, B: Max. effekt saknas
Rad 3, C: Max. effekt: 'ca 5' är inte ett giltigt tal
Rad 4, D: Returtemperatur: 'x' är inte ett giltigt heltal
Rad 5, E: n-faktorn saknas
Rad 6, F: Max. effekt: '500.5' är inte ett giltigt heltal
Rad 7, G: framledningen måste vara högre än returen (20/20/20 °C)"
nothing="Inget har skrivits: 6 rader kunde inte räknas om. Med --keep-incomplete behålls de oförändrade."
expect_failure 1 "$refusals
$nothing" rerate "$WORK/bad.trm" --to 45/35/20 -o "$WORK/none.trm"
[ ! -e "$WORK/none.trm" ] || fail "a refused re-rating wrote its output"
expect_failure 1 "$refusals
$nothing" rerate "$WORK/bad.trm" --to 45/35/20 --in-place
cmp -s "$WORK/bad.trm" "$WORK/bad-before.trm" || fail "a refused --in-place changed the file"
expect_failure 1 "$refusals
$nothing" rerate "$WORK/bad.trm" --to 45/35/20 --format csv
[ ! -s "$WORK/out" ] || fail "a refused --format printed rows"
expect_success rerate "$WORK/bad.trm" --to 45/35/20 --keep-incomplete -o "$WORK/kept.trm"
[ "$(cat "$WORK/err")" = "$refusals" ] || fail "--keep-incomplete: '$(cat "$WORK/err")'"
expect_success export --format csv "$WORK/kept.trm"
[ "$(tail -n +2 "$WORK/out" | tr -d '\r' | paste -sd '|')" = \
  "A,600,400,581,1.2,45,35,20,1.3|B,600,400,,1.2,55,45,20,1.3|C,600,400,ca 5,1.2,55,45,20,1.3|D,600,400,500,1.2,55,x,20,1.3|E,600,400,500,1.2,55,45,20,|F,600,400,500.5,1.2,55,45,20,1.3|G,600,400,500,1.2,20,20,20,1.3" ] ||
    fail "--keep-incomplete did not keep the rows as they were: $(cat "$WORK/out")"

# A new output longer than its field is refused, not cut; --keep-incomplete keeps its row.
radiators '["Liten", 600, 400, 1000, 1.2, 55, 45, 20, 1.3], ["Stor", 600, 400, 60000, 1.2, 55, 45, 20, 1.3]' >"$WORK/big.json"
expect_success import "$WORK/big.json" -o "$WORK/big.trm"
big=$("$CLI" output --from 55/45/20 --to 90/70/15 --power 60000 --n 1.3)
expect_failure 1 "Rad 2, Stor: Max. effekt: talet $big har fler än 5 tecken och ryms inte i fältet
Inget har skrivits: 1 rad kunde inte räknas om. Med --keep-incomplete behålls de oförändrade." \
    rerate "$WORK/big.trm" --to 90/70/15 --format csv
expect_success rerate "$WORK/big.trm" --to 90/70/15 --keep-incomplete --format csv
[ "$(sed -n 3p "$WORK/out" | tr -d '\r')" = "Stor,600,400,60000,1.2,55,45,20,1.3" ] || fail "the row too large changed: $(cat "$WORK/out")"
[ "$(cat "$WORK/err")" = "Rad 2, Stor: Max. effekt: talet $big har fler än 5 tecken och ryms inte i fältet" ] ||
    fail "--keep-incomplete did not name the row too large: $(cat "$WORK/err")"

# A new system out of order, or with a temperature longer than its field, is refused before
# any row is read.
while IFS='|' read -r to message; do
    expect_failure 1 "$message" rerate "$WORK/ok.trm" --to "$to" -o "$WORK/x.trm"
done <<'CASES'
35/45/20|Kan inte räkna om till 35/45/20 °C: framledningen måste vara högre än returen.
45/20/20|Kan inte räkna om till 45/20/20 °C: returen måste vara högre än rumstemperaturen.
100000/45/20|Kan inte räkna om till 100000/45/20 °C: Tilloppstemperatur: talet 100000 har fler än 5 tecken och ryms inte i fältet.
CASES

# An information line stating the system the rows leave gets the new one; --info1 and
# --info2 set the lines instead.
printf '{"kind": "radiator", "kindName": "radiator", "version": 1, "info": ["Panel vid 55/45/20 °C", "Typ 55/45/20"], "columns": [%s], "rows": [["P1", 600, 400, 180, 1.2, 55, 45, 20, 1.28]]}' \
    "$columns" >"$WORK/info.json"
expect_success import "$WORK/info.json" -o "$WORK/info.trm"
expect_success rerate "$WORK/info.trm" --to 45/35/20 --format json
grep -q '"info": \["Panel vid 45/35/20 °C", "Typ 55/45/20"\]' "$WORK/out" || fail "info lines: $(cat "$WORK/out")"
expect_success rerate "$WORK/info.trm" --to 45/35/20 --info1 "Nytt system" --info2 "" --format json
grep -q '"info": \["Nytt system", ""\]' "$WORK/out" || fail "--info1/--info2: $(cat "$WORK/out")"

# Command lines that are refused before anything is read.
cp "$WORK/ok.trm" "$WORK/ok-before.trm"
while IFS='|' read -r message args; do
    # shellcheck disable=SC2086
    expect_failure_mentioning 2 "$message" rerate $args
done <<CASES
Utfilen är indatafilen; ange --in-place|$WORK/ok.trm --to 45/35/20 -o $WORK/ok.trm
-o -: en materialfil är binär|$WORK/ok.trm --to 45/35/20 -o -
Ange precis ett av -o UT.trm, --in-place och --format json|csv.|$WORK/ok.trm --to 45/35/20
Ange precis ett av -o UT.trm, --in-place och --format json|csv.|$WORK/ok.trm --to 45/35/20 -o $WORK/x.trm --in-place
är ingen radiatorfil (.trm); bara radiatorer räknas om|$WORK/ok.lab --to 45/35/20 -o $WORK/x.lab
Utfilen '$WORK/x.lab' är ingen radiatorfil (.trm).|$WORK/ok.trm --to 45/35/20 -o $WORK/x.lab
--to tar tillopps-, retur- och rumstemperatur som T/R/RUM|$WORK/ok.trm --to 45/35 -o $WORK/x.trm
--sep och --decimal-comma gäller bara --format csv.|$WORK/ok.trm --to 45/35/20 -o $WORK/x.trm --decimal-comma
--format tar json eller csv, inte 'xml'.|$WORK/ok.trm --to 45/35/20 --format xml
CASES
cmp -s "$WORK/ok.trm" "$WORK/ok-before.trm" || fail "a refused command line changed the input"
[ ! -e "$WORK/x.trm" ] || fail "a refused command line wrote a file"

finish
