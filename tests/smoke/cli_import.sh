# import saves as the editor's Save does: the kind's check refuses and writes nothing, the
# kind's sort orders the rows, the writer cuts texts; malformed input is a usage error that
# says where.
. "$(dirname "$0")/cli_helpers.bash"

PIPE_COLUMNS='"Dim", "InvDiam", "MaxR", "Ytrahet", "KsiBojar"'
VALVE_COLUMNS='"Dim", "InvDiam", "Kvs", "MinKv", "MaxKv", "MinFlode", "MaxFlode", "MinTryck", "MaxTryck", "Ksi"'
TAP_COLUMNS='"Dim", "InvDiam", "Ytrahet", "KsiBojar", "KvUtbFord", "KvEjUtbFord", "KvUtbKoppl", "KvEjUtbKoppl", "VvUtbFord", "VvEjUtbFord", "VvUtbKoppl", "VvEjUtbKoppl", "VvcUtb", "VvcEjUtb"'
RADIATOR_COLUMNS='"Beteckning", "Hojd", "Bredd", "MaxEffekt", "Vattenvolym", "TilloppTemp", "ReturTemp", "RumsTemp", "NFaktor"'

pipe_json() {
    echo "{\"kind\": \"pipe\", \"kindName\": \"Rör\", \"version\": 2, \"info\": [\"Stålrör\", \"\"], \"columns\": [$PIPE_COLUMNS], \"rows\": [$1]}"
}
valve_json() {
    echo "{\"kind\": \"valve\", \"kindName\": \"$1\", \"version\": 2, \"info\": [\"\", \"\"], \"drivKvs\": 0, \"columns\": [$VALVE_COLUMNS], \"rows\": [$2]}"
}
tap_json() {
    echo "{\"kind\": \"tapwater\", \"version\": 1, \"info\": [\"\", \"\"], \"columns\": [$TAP_COLUMNS], \"rows\": [$1]}"
}
radiator_json() {
    echo "{\"kind\": \"radiator\", \"kindName\": \"$1\", \"version\": 1, \"info\": [\"\", \"\"], \"columns\": [$RADIATOR_COLUMNS], \"rows\": [$2]}"
}
tap_row() {
    echo "[\"$1\", \"13.0\", \"0.0015\", \"0.5\", \"$2\", \"1.5\", \"2.5\", \"2.0\", \"1.5\", \"1.0\", \"2.0\", \"1.5\", \"0.5\", \"0.5\"]"
}

# A refusal of the kind's check prints its message, writes nothing and leaves an existing file as it was.
pipe_json '[15, 0.0161, 100, 5e-05, 0.5]' >"$WORK/good.json"
expect_success import "$WORK/good.json" -o "$WORK/kept.rrm"
cp "$WORK/kept.rrm" "$WORK/kept-before.rrm"
pipe_json '[15, 0.0161, 0, 5e-05, 0.5]' >"$WORK/refused.json"
expect_failure 1 "Alla fälten i kolumn 1 - 4 måste ha värden större än 0" import "$WORK/refused.json" -o "$WORK/kept.rrm"
cmp -s "$WORK/kept.rrm" "$WORK/kept-before.rrm" || fail "a refused import changed the existing file"

while IFS='|' read -r kind row message; do
    valve_json "$kind" "$row" >"$WORK/valve.json"
    rm -f "$WORK/valve.rvm"
    expect_failure 1 "$message" import "$WORK/valve.json" -o "$WORK/valve.rvm"
    [ ! -e "$WORK/valve.rvm" ] || fail "$kind: a refused import wrote a file"
done <<'CASES'
Stryp|[15, 0.0161, 0, -0.1, 1.2, 0, 0, 0, 0, 0]|Alla fälten i kolumn 1 - 4 måste ha värden större än 0
Styr|[15, 0.0161, 0, 0, 0, 0, 0, 0, 0, 0]|Alla fälten i kolumn 1 - 3 måste ha värden större än 0
FastKv|[15, 0.0161, 2.5, 0.1, 0, 0, 0, 0, 0, 0]|Alla fälten i kolumn 1 - 5 måste ha värden större än 0
Diff|[15, 0.0161, 2.5, 0.1, 1.2, 0.03, 0, 5000, 30000, 0]|Alla fälten i matrisen måste ha värden större än 0
Avst|[15, 0, 0, 0, 0, 0, 0, 0, 0, 0.3]|Alla fälten i kolumn 1 och 2 måste ha värden större än 0
CASES

tap_json "$(tap_row 15 '')" >"$WORK/tap.json"
expect_failure 1 $'Alla fälten i raden måste vara ifyllda\neller radera raden' import "$WORK/tap.json" -o "$WORK/tap.wrm"
[ ! -e "$WORK/tap.wrm" ] || fail "a refused tap-water import wrote a file"

# More rows than the editor's row store holds.
rows='[1, 0.01, 100, 5e-05, 0]'
for dim in $(seq 2 21); do rows="$rows, [$dim, 0.01, 100, 5e-05, 0]"; done
pipe_json "$rows" >"$WORK/many.json"
expect_failure 1 "Högst 20 rader kan sparas i en fil av detta slag; här finns 21." import "$WORK/many.json" -o "$WORK/many.rrm"
[ ! -e "$WORK/many.rrm" ] || fail "21 pipe rows were written"

# The kind's sort: pipes ascending, control valves descending with the larger Kvs first.
pipe_json '[20, 0.0217, 100, 5e-05, 0.5], [10, 0.0126, 100, 5e-05, 0.5], [15, 0.0161, 100, 5e-05, 0.5]' >"$WORK/pipes.json"
expect_success import "$WORK/pipes.json" -o "$WORK/pipes.rrm"
[ "$(stat -c %s "$WORK/pipes.rrm")" -eq 723 ] || fail "three pipe rows are not 723 bytes"
expect_success export "$WORK/pipes.rrm" --format csv
[ "$(cut -d, -f1 "$WORK/out" | tr -d '\r' | tr '\n' ' ')" = "Dim 10 15 20 " ] || fail "pipes not sorted: $(cat "$WORK/out")"
valve_json Styr '[10, 0.01, 1.6, 0, 0, 0, 0, 0, 0, 0], [15, 0.015, 1.0, 0, 0, 0, 0, 0, 0, 0], [20, 0.02, 4.0, 0, 0, 0, 0, 0, 0, 0], [15, 0.015, 2.5, 0, 0, 0, 0, 0, 0, 0]' >"$WORK/styr.json"
expect_success import "$WORK/styr.json" -o "$WORK/styr.rvm"
expect_success export "$WORK/styr.rvm" --format csv
[ "$(cut -d, -f1,3 "$WORK/out" | tr -d '\r' | tr '\n' ' ')" = "Dim,Kvs 20,4 15,2.5 15,1 10,1.6 " ] ||
    fail "control valves not sorted: $(cat "$WORK/out")"

# Tap-water pipes: numeric order of Dim, and the check's decimal separator.
tap_json "$(tap_row 20 '2,0'), $(tap_row 12 '2.0'), $(tap_row 9 '2.0')" >"$WORK/tap.json"
expect_success import "$WORK/tap.json" -o "$WORK/point.wrm"
expect_success export "$WORK/point.wrm" --format csv
[ "$(cut -d, -f1,5 "$WORK/out" | tr -d '\r' | tr '\n' ' ')" = "Dim,KvUtbFord 9,2.0 12,2.0 20,2.0 " ] ||
    fail "tap water in point mode: $(cat "$WORK/out")"
expect_success import "$WORK/tap.json" -o "$WORK/comma.wrm" --decimal-comma
expect_success export "$WORK/comma.wrm"
[ "$(grep -c '^    \[[0-9]*, "13,0", "0,0015", "0,5", "2,0",' "$WORK/out")" -eq 3 ] ||
    fail "tap water in comma mode: $(cat "$WORK/out")"
# A table with a decimal point has them as the numbers the design programs read.
expect_success export "$WORK/comma.wrm" --format csv --sep ';'
[ "$(cut -d';' -f5 "$WORK/out" | tr -d '\r' | tr '\n' ' ')" = "KvUtbFord 2.0 2.0 2.0 " ] ||
    fail "tap water in comma mode as a table: $(cat "$WORK/out")"

# Radiators: texts cut to their field, wholly empty rows left out, the kind's own name written;
# a number too long for its field is refused, since cut it would be another number.
radiator_json other '["Panelradiator typ 22, 600 x 1000 mm", "60000", "1000", "820", "5,8", "55", "45", "20", "1.3"], ["", "", "", "", "", "", "", "", ""], ["B", "300", "400", "190", "1.3", "55", "45", "20", "1.3"]' >"$WORK/radiator.json"
expect_success import "$WORK/radiator.json" -o "$WORK/radiator.trm"
[ "$(stat -c %s "$WORK/radiator.trm")" -eq 532 ] || fail "two radiator records are not 532 bytes"
expect_success export "$WORK/radiator.trm"
grep -qF '["Panelradiator typ 22, 600 x 10", 60000, 1000, 820, "5,8",' "$WORK/out" || fail "radiator texts not cut: $(cat "$WORK/out")"
grep -qF '"kindName": "radiator"' "$WORK/out" || fail "radiator kind name: $(cat "$WORK/out")"
for height in '"600000"' 600000; do
    radiator_json radiator "[\"A\", $height, \"1000\", \"820\", \"5.8\", \"55\", \"45\", \"20\", \"1.3\"]" >"$WORK/long.json"
    expect_failure_mentioning 2 "(Hojd): talet 600000 har fler än 5 tecken och ryms inte i fältet" import "$WORK/long.json" -o "$WORK/long.trm"
    [ ! -e "$WORK/long.trm" ] || fail "a number cut to its field was written"
done
radiator_json radiator '["", "", "", "", "", "", "", "", ""]' >"$WORK/nothing.json"
# A table without a record is the empty file the editor saves for an emptied grid.
expect_success import "$WORK/nothing.json" -o "$WORK/nothing.trm"
[ -f "$WORK/nothing.trm" ] && [ ! -s "$WORK/nothing.trm" ] || fail "an import without rows is not an empty file"
# A row with values but no designation is never left out without a word: refused with its place.
radiator_json radiator '["A", "600", "", "", "", "", "", "", ""], ["", "600", "", "", "", "", "", "", ""]' >"$WORK/keyless.json"
printf 'Hojd,Beteckning,Bredd,MaxEffekt,Vattenvolym,TilloppTemp,ReturTemp,RumsTemp,NFaktor\nA,600,,,,,,,\n600,,,,,,,,\n' >"$WORK/keyless.csv"
while IFS='|' read -r input output message; do
    expect_failure_mentioning 2 "$message" import "$WORK/$input" -o "$WORK/$output"
    [ ! -e "$WORK/$output" ] || fail "$input: a row without its key was written"
done <<'CASES'
keyless.json|keyless.trm|rows[1][0] (Beteckning): raden har värden men ingen beteckning; skriv en beteckning eller ta bort raden.
keyless.csv|keyless.trm|keyless.csv, rad 3, kolumn 2 (Beteckning): raden har värden men ingen beteckning
CASES

# Radiators are written as their rows are read. Still a fault of the document comes before one
# of the file, a refusal in the last row leaves the existing file as it was, and nothing is left
# behind.
RADIATOR_ROW='"600", "400", "180", "1.2", "55", "45", "20", "1.3"'
radiator_json radiator "[\"A\", $RADIATOR_ROW], [\"B\", $RADIATOR_ROW]" >"$WORK/two.json"
head -c -2 "$WORK/two.json" >"$WORK/cut.json"
printf 'Beteckning,Hojd,Bredd,MaxEffekt,Vattenvolym,TilloppTemp,ReturTemp,RumsTemp,NFaktor\r\nA,600,400,180,1.2,55,45,20,1.3\r\nB,600\r\n' >"$WORK/short.csv"
radiator_json radiator "[\"A\", $RADIATOR_ROW], [\"B Ω\", $RADIATOR_ROW]" >"$WORK/omega-last.json"
expect_success import "$WORK/two.json" -o "$WORK/kept.trm"
cp "$WORK/kept.trm" "$WORK/kept-before.trm"
while IFS='|' read -r input output code message; do
    expect_failure_mentioning "$code" "$message" import "$WORK/$input" -o "$WORK/$output"
done <<'CASES'
cut.json|saknas/two.trm|2|cut.json, rad 1, kolumn 329: ',' eller '}' förväntades
short.csv|saknas/two.trm|2|short.csv, rad 3: 2 fält, men rubrikraden har 9.
two.json|saknas/two.trm|3|Katalogen finns inte.
cut.json|kept.trm|2|',' eller '}' förväntades
short.csv|kept.trm|2|short.csv, rad 3: 2 fält, men rubrikraden har 9.
omega-last.json|kept.trm|1|rows[1][0] (Beteckning): tecknet 'Ω' (U+03A9) finns inte i teckentabellen Windows-1252.
CASES
cmp -s "$WORK/kept.trm" "$WORK/kept-before.trm" || fail "a refused radiator import changed the existing file"
# A document of several read blocks (over 2 MB) is read whole, its last row too.
{
    printf '{"kind": "radiator", "kindName": "radiator", "version": 1, "info": ["", ""], "columns": [%s], "rows": [' "$RADIATOR_COLUMNS"
    seq 1 40000 | sed "s/.*/[\"P&\", $RADIATOR_ROW],/"
    printf '["Sist", %s]]}\n' "$RADIATOR_ROW"
} >"$WORK/big.json"
expect_success import "$WORK/big.json" -o "$WORK/big.trm"
[ "$(stat -c %s "$WORK/big.trm")" -eq $((40001 * 266)) ] || fail "40,001 radiators are not 40,001 records"
expect_success export "$WORK/big.trm" --format csv
[ "$(tail -n 1 "$WORK/out" | tr -d '\r')" = "Sist,600,400,180,1.2,55,45,20,1.3" ] || fail "the last row of a large document: $(tail -n 1 "$WORK/out")"
[ -z "$(ls -A "$WORK" | grep '^\.belmora-')" ] || fail "a refused radiator import left $(ls -A "$WORK" | grep '^\.belmora-')"

# Characters that Windows-1252 cannot hold are named; € can be held.
pipe_json '[15, 0.0161, 100, 5e-05, 0.5]' | sed 's/Stålrör/Rör Ω/' >"$WORK/omega.json"
expect_failure 1 "$WORK/omega.json, rad 1, kolumn 60: info[0]: tecknet 'Ω' (U+03A9) finns inte i teckentabellen Windows-1252." \
    import "$WORK/omega.json" -o "$WORK/omega.rrm"
[ ! -e "$WORK/omega.rrm" ] || fail "a refused character was written"
pipe_json '[15, 0.0161, 100, 5e-05, 0.5]' | sed 's/Stålrör/Rör 100 €/' >"$WORK/euro.json"
expect_success import "$WORK/euro.json" -o "$WORK/euro.rrm"

# Malformed input: exit 2 with where it went wrong.
expect_failure 3 $'Fil från programversion 1\n konvertering behövs' import <(pipe_json '' | sed 's/"version": 2/"version": 1/') -o "$WORK/v.rrm"
while IFS='|' read -r json output message; do
    printf '%s' "$json" >"$WORK/bad.json"
    expect_failure_mentioning 2 "$message" import "$WORK/bad.json" -o "$WORK/$output"
    [ ! -e "$WORK/$output" ] || fail "malformed input wrote $output"
done <<'CASES'
{"kind": "pipe", "version": 2,|bad1.rrm|bad.json, rad 1, kolumn 31: ett fältnamn inom citattecken förväntades
{"kind": "pipe", "version": 2, "info": ["", ""], "columns": ["Dim", "InvDiam", "MaxR", "Ytrahet", "KsiBojar"]}|bad2.rrm|rows: fältet saknas
{"kind": "pipe", "version": 2, "info": ["", ""], "columns": ["Dim", "InvDiam", "MaxR", "Ytrahet", "KsiBojar"], "rows": [[15, "16", 100, 5e-05, 0]]}|bad3.rrm|rad 1, kolumn 126: rows[0][1] (InvDiam): tal förväntades, inte sträng
{"kind": "pipe", "version": 2, "info": ["", ""], "columns": ["Dim", "InvDiam", "MaxR", "Ytrahet", "KsiBojar"], "rows": [[1.5, 0.016, 100, 5e-05, 0]]}|bad4.rrm|rows[0][0] (Dim): heltal mellan -32768 och 32767 förväntades, inte 1.5
{"kind": "pipe", "version": 2, "info": ["", ""], "columns": ["Dim", "InvDiam", "MaxR", "Ytrahet", "Ksi"], "rows": []}|bad5.rrm|columns[4]: okänd kolumn "Ksi"
{"kind": "pipe", "version": 2, "info": ["", ""], "columns": ["Dim", "InvDiam", "MaxR", "Ytrahet", "KsiBojar"], "rows": [[15, 0.016, 100, 5e-05]]}|bad6.rrm|rows[0]: 5 värden förväntades, inte 4
{"kind": "pipe", "version": 2, "info": ["", ""], "columns": ["Dim", "InvDiam", "MaxR", "Ytrahet", "KsiBojar"], "rows": [[15, 0.016, 100, 5e-05, 0], [15, 0.016]]}|bad6b.rrm|rows[1]: 5 värden förväntades, inte 2
{"kind": "pipe", "version": 2, "info": ["", ""], "columns": ["Dim", "InvDiam", "MaxR", "Ytrahet", "KsiBojar"], "rows": [[15, 0.016, 100, 5e-05, 0], [15, [0.016], 100, 5e-05, 0]]}|bad6c.rrm|rows[1][1] (InvDiam): tal förväntades, inte lista
{"kind": "pipe", "version": 2, "version": 2}|bad7.rrm|fältet "version" finns två gånger
{"kind": "valve", "kindName": "Kran", "version": 2, "info": ["", ""], "drivKvs": 0, "columns": [], "rows": []}|bad8.rvm|kindName: "Kran" är ingen ventiltyp
{"kind": "valve", "kindName": "Styr", "version": 2, "info": ["", ""], "drivKvs": 0, "columns": [], "rows": []}|bad9.rrm|Utfilen har filändelsen .rrm men kind är "valve" (.rvm).
{"kind": "pipe", "version": 2, "info": ["", ""], "colums": []}|bad10.rrm|colums: okänt fält
{"kind": "pipe", "version": 2, "info": ["", ""], "columns": ["Dim", "InvDiam", "MaxR", "Ytrahet", "KsiBojar"], "rows": [[15, "16", 100, 5e-05, 0]]|bad11.rrm|bad.json, rad 1, kolumn 147: ',' eller '}' förväntades
{"kind": "pipe", "version": 2, "info": ["", ""], "columns": ["Dim", "InvDiam", "MaxR", "Ytrahet", "Ksi"], "rows": [[15, "16", 100, 5e-05, 0]]}|bad12.rrm|columns[4]: okänd kolumn "Ksi"
{"kind": "pipe", "version": 2, "info": ["", ""], "columns": ["Dim", "InvDiam", "MaxR", "Ytrahet", "KsiBojar"], "rows": [[15, "16", 100, 5e-05, 0]], "x": 1}|bad13.rrm|x: okänt fält
{"rows": [[15, 0.016, 100, 5e-05, 0], [15, "16", 100, 5e-05, 0]], "kind": "pipe", "version": 2, "info": ["", ""], "columns": ["Dim", "InvDiam", "MaxR", "Ytrahet", "KsiBojar"]}|bad14.rrm|bad.json, rad 1, kolumn 44: rows[1][1] (InvDiam): tal förväntades, inte sträng
CASES

# A control character other than a tab or a line break, escaped or as the byte itself (JSON
# allows a raw DEL), is refused where it stands, and nothing is written.
while IFS='|' read -r kind text column code; do
    case $kind in
    rrm) json=$(pipe_json '[15, 0.0161, 100, 5e-05, 0.5]') && echo "${json/Stålrör/$text}" ;;
    trm) radiator_json radiator "[\"$text\", \"600\", \"400\", \"180\", \"1.2\", \"55\", \"45\", \"20\", \"1.28\"]" ;;
    esac >"$WORK/control.json"
    rm -f "$WORK/control.$kind"
    expect_failure_mentioning 2 "control.json, rad 1, kolumn $column: styrtecknet $code kan inte stå i en materialfil." \
        import "$WORK/control.json" -o "$WORK/control.$kind"
    [ ! -e "$WORK/control.$kind" ] || fail "a control character was written: $text"
done <<CASES
rrm|P\\u00001|62|U+0000
rrm|x\\b|62|U+0008
rrm|a$(printf '\x7f')|62|U+007F
trm|P\\u001f|213|U+001F
CASES

# The rows may come before the other fields.
echo "{\"rows\": [[15, 0.0161, 100, 5e-05, 0.5]], \"kind\": \"pipe\", \"kindName\": \"Rör\", \"version\": 2, \"info\": [\"Stålrör\", \"\"], \"columns\": [$PIPE_COLUMNS]}" >"$WORK/first.json"
expect_success import "$WORK/first.json" -o "$WORK/first.rrm"
expect_success import "$WORK/good.json" -o "$WORK/last.rrm"
cmp -s "$WORK/first.rrm" "$WORK/last.rrm" || fail "rows before the other fields gave another file"

finish
