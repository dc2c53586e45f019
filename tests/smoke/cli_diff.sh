# diff: exit 0 for the same catalogue, 1 when they differ, 2 on trouble; the differences as
# lines of text, as JSON and as CSV.
. "$(dirname "$0")/cli_helpers.bash"

columns='"Beteckning", "Hojd", "Bredd", "MaxEffekt", "Vattenvolym", "TilloppTemp", "ReturTemp", "RumsTemp", "NFaktor"'
radiators() {
    printf '{"kind": "radiator", "kindName": "radiator", "version": 1, "info": ["%s", ""], "columns": [%s], "rows": [%s]}' \
        "$1" "$columns" "$2" >"$WORK/$3.json"
    expect_success import "$WORK/$3.json" -o "$WORK/$3.trm"
}
radiators "Panelradiatorer" '["P1", 600, 400, 180, 1.2, 55, 45, 20, 1.28], ["P2", 600, 600, 270, 1.7, 55, 45, 20, "1,30"],
                             ["P3", 600, 800, 360, 2.3, 55, 45, 20, 1.28]' old
radiators "Panelradiatorer 2027" '["P2", 600, 600, 280, 1.7, 55, 45, 20, "1.3"], ["P1", 600, 400, 180, 1.2, 55, 45, 20, 1.28],
                                  ["P4", 600, 1000, 450, 2.9, 55, 45, 20, 1.28]' new

run diff "$WORK/old.trm" "$WORK/old.trm"
[ "$rc" -eq 0 ] && [ ! -s "$WORK/out" ] || fail "the same file: exit $rc, output '$(cat "$WORK/out")'"

run diff --format json "$WORK/old.trm" "$WORK/old.trm"
[ "$rc" -eq 0 ] || fail "the same file as JSON: exit $rc"
expect_output '{
  "kind": "radiator",
  "key": "Beteckning",
  "fields": [],
  "rows": []
}'

run diff "$WORK/old.trm" "$WORK/new.trm"
[ "$rc" -eq 1 ] || fail "different files: exit $rc: $(cat "$WORK/err")"
expect_output 'Informationsrad 1: "Panelradiatorer" → "Panelradiatorer 2027"
Ändrad rad 2 (rad 1 i den nya): Beteckning "P2": MaxEffekt "270" → "280", NFaktor "1,30" → "1.3"
Borttagen rad 3: Beteckning "P3"
Tillagd rad 3: Beteckning "P4"'

# --numeric: "1,30" and "1.3" are the same number.
run diff --numeric "$WORK/old.trm" "$WORK/new.trm"
grep -q '^Ändrad rad 2 (rad 1 i den nya): Beteckning "P2": MaxEffekt "270" → "280"$' "$WORK/out" ||
    fail "--numeric: $(cat "$WORK/out")"

run diff "$WORK/old.trm" "$WORK/new.trm" --format json
[ "$rc" -eq 1 ] || fail "--format json: exit $rc"
expect_output '{
  "kind": "radiator",
  "key": "Beteckning",
  "fields": [{"field": "info1", "old": "Panelradiatorer", "new": "Panelradiatorer 2027"}],
  "rows": [
    {"change": "changed", "key": "P2", "oldRow": 2, "newRow": 1, "columns": [{"column": "MaxEffekt", "old": "270", "new": "280"}, {"column": "NFaktor", "old": "1,30", "new": "1.3"}]},
    {"change": "removed", "key": "P3", "oldRow": 3},
    {"change": "added", "key": "P4", "newRow": 3}
  ]
}'
command -v jq >/dev/null && { jq -e '.rows | length == 3' "$WORK/out" >/dev/null || fail "the JSON does not parse"; }

run diff "$WORK/old.trm" "$WORK/new.trm" --format csv --sep ';'
[ "$rc" -eq 1 ] || fail "--format csv: exit $rc"
[ "$(tr -d '\r' <"$WORK/out")" = 'change;key;oldRow;newRow;column;old;new
field;;;;info1;Panelradiatorer;Panelradiatorer 2027
changed;P2;2;1;MaxEffekt;270;280
changed;P2;2;1;NFaktor;1,30;1.3
removed;P3;3;;;;
added;P4;;3;;;' ] || fail "--format csv: $(cat "$WORK/out")"
# With a decimal comma the numbers are written as export writes them; texts stay as they are.
run diff "$WORK/old.trm" "$WORK/new.trm" --format csv --sep ';' --decimal-comma
[ "$(tr -d '\r' <"$WORK/out" | grep NFaktor)" = 'changed;P2;2;1;NFaktor;1,30;1,3' ] ||
    fail "--format csv --decimal-comma: $(cat "$WORK/out")"
expect_failure_mentioning 2 "--decimal-comma gäller bara --format csv." diff "$WORK/old.trm" "$WORK/new.trm" --decimal-comma

# Trouble is 2, whatever it is: another kind, a missing file, another format version, a bad
# command line.
printf '{"kind": "absorbent", "kindName": "absorbent", "version": 1, "info": ["", ""], "columns": %s, "rows": [%s]}' \
    '["Material", "Abs125", "Abs250", "Abs500", "Abs1000", "Abs2000", "Abs4000"]' '["Betong", 0.01, 0.01, 0.01, 0.02, 0.02, 0.02]' \
    >"$WORK/abs.json"
expect_success import "$WORK/abs.json" -o "$WORK/other.lab"
cp "$WORK/old.trm" "$WORK/version.trm"
printf '\x07\x00' | dd of="$WORK/version.trm" bs=1 conv=notrunc 2>/dev/null
while IFS='|' read -r message args; do
    # shellcheck disable=SC2086
    expect_failure_mentioning 2 "$message" diff $args
done <<CASES
en fil med radiatorer (.trm) och '$WORK/other.lab' en fil med ljudabsorbenter (.lab); bara filer av samma slag kan jämföras|$WORK/old.trm $WORK/other.lab
Filen finns inte.|$WORK/old.trm $WORK/missing.trm
konvertering behövs|$WORK/version.trm $WORK/old.trm
--format tar text, json eller csv, inte 'xml'.|$WORK/old.trm $WORK/new.trm --format xml
Den gamla och den nya materialfilen|$WORK/old.trm
CASES

finish
