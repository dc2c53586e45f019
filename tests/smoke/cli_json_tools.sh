# Export's JSON through a JSON tool and back: an empty cell of a column of numbers is null, so
# a filter on numbers skips it, and the document jq rewrites imports back over the file it
# came from byte for byte (jq writes 0.90 as 0.9 and 7.0 as 7; the values are unchanged).
. "$(dirname "$0")/cli_helpers.bash"

command -v jq >/dev/null || { echo "FAIL: jq is needed for this test (Debian: jq)" >&2; exit 1; }

for source in "$SOURCE_DIR"/examples/sources/*.json; do
    name=$(basename "$source" .json)
    expect_success import "$source" -o "$WORK/$name"
    cp "$WORK/$name" "$WORK/before-$name"
    expect_success export "$WORK/$name"
    jq . "$WORK/out" >"$WORK/jq.json" || fail "$name: jq refused the export"
    expect_success import "$WORK/jq.json" -o "$WORK/$name"
    cmp -s "$WORK/$name" "$WORK/before-$name" || fail "$name: the export through jq . did not import back byte for byte"
done

# The group headings of the absorbents have no numbers: a filter on a band skips them.
expect_success export "$WORK/Absorbent.lab"
headings=$(jq -r '.rows[] | select(.[1] == null) | .[0]' "$WORK/out" | paste -sd '|')
[ "$headings" = "Undertak|Väggar|Golv|Personer och inredning" ] || fail "headings as null: '$headings'"
[ "$(jq '[.rows[] | select(.[3] > 0.9)] | map(.[1] == null) | any' "$WORK/out")" = false ] ||
    fail "a filter on a band takes a group heading"

# Only a value that changed gets the tool's text; null and "" are both an empty cell.
jq '.rows[1][1] = 0.5 | .rows[1][6] = null | .rows[2][6] = ""' "$WORK/out" >"$WORK/changed.json"
expect_success import "$WORK/changed.json" -o "$WORK/Absorbent.lab"
expect_success export --format csv "$WORK/Absorbent.lab"
row2=$(sed -n 3p "$WORK/out" | tr -d '\r')
row3=$(sed -n 4p "$WORK/out" | tr -d '\r')
[ "$row2" = '"Mineralullsplatta 20 mm i bärverk, 200 mm luftspalt ovanför",0.5,0.85,0.95,0.95,0.95,' ] ||
    fail "changed row: '$row2'"
[ "$row3" = '"Mineralullsplatta 40 mm, 200 mm luftspalt",0.65,0.95,1.00,1.00,1.00,' ] || fail "emptied row: '$row3'"

finish
