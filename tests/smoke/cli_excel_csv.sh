# Excel's CSV: every sample goes out with --excel (';', decimal comma, byte-order mark) and
# comes back byte for byte as it is and as Excel's "CSV (semikolonavgränsad)" saves it, in
# Windows-1252; gnumeric's Swedish CSV (',' with quoted decimal-comma numbers) reads as the
# same table. check says each file's result.
. "$(dirname "$0")/cli_helpers.bash"

for source in "$SOURCE_DIR"/examples/sources/*.json; do
    name=$(basename "$source" .json)
    expect_success import "$source" -o "$WORK/$name"
    cp "$WORK/$name" "$WORK/original-$name"
    expect_success export "$WORK/$name" --excel
    cp "$WORK/out" "$WORK/excel.csv"
    head -c 3 "$WORK/excel.csv" | cmp -s - <(printf '\xef\xbb\xbf') || fail "$name: --excel wrote no byte-order mark"
    expect_success import "$WORK/excel.csv" -o "$WORK/$name" --excel
    cmp -s "$WORK/$name" "$WORK/original-$name" || fail "$name changed through --excel"
    tail -c +4 "$WORK/excel.csv" | iconv -f UTF-8 -t WINDOWS-1252 >"$WORK/ansi.csv"
    for options in "--excel" "--sep ; --decimal-comma --encoding windows-1252"; do
        # shellcheck disable=SC2086
        expect_success import "$WORK/ansi.csv" -o "$WORK/$name" $options
        cmp -s "$WORK/$name" "$WORK/original-$name" || fail "$name changed through Windows-1252 with $options"
    done
    # gnumeric: ',' between fields, every number with a comma in quotes.
    tail -c +4 "$WORK/excel.csv" | awk 'BEGIN { FS = ";"; OFS = ","; RS = ORS = "\r\n" }
        { for (i = 1; i <= NF; ++i) if ($i ~ /,/ && $i !~ /^"/) $i = "\"" $i "\""; $1 = $1; print }' >"$WORK/gnumeric.csv"
    expect_success import "$WORK/gnumeric.csv" -o "$WORK/$name" --sep , --decimal-comma
    cmp -s "$WORK/$name" "$WORK/original-$name" || fail "$name changed through gnumeric's CSV"
    [ "$name" != Panel.trm ] || grep -q '^"Panel 11-600x400",600,400,180,"1,2",' "$WORK/gnumeric.csv" ||
        grep -q '^Panel 11-600x400,600,400,180,"1,2",' "$WORK/gnumeric.csv" ||
        fail "gnumeric's form was not made: $(head -2 "$WORK/gnumeric.csv")"
done

# Excel's Windows-1252 without the option: the advice names the place and the option.
printf 'Beteckning;Hojd;Bredd;MaxEffekt;Vattenvolym;TilloppTemp;ReturTemp;RumsTemp;NFaktor\r\nV\xe4gg;600;400;180;1,2;55;45;20;1,28\r\n' >"$WORK/vagg.csv"
expect_failure 2 "$WORK/vagg.csv, rad 2, kolumn 1: Filen är inte UTF-8. Är den sparad av Excel som CSV? Prova --encoding windows-1252.
Se belmora-cli import --help." import "$WORK/vagg.csv" -o "$WORK/vagg.trm" --excel --encoding utf-8
[ ! -e "$WORK/vagg.trm" ] || fail "a refused table was saved"
expect_success import "$WORK/vagg.csv" -o "$WORK/vagg.trm" --excel
expect_success export "$WORK/vagg.trm" --format csv
grep -q '^Vägg,' "$WORK/out" || fail "Windows-1252 was not read as such: $(cat "$WORK/out")"

# An unquoted decimal comma among ','s splits its number: the table has one field too many.
printf 'Beteckning,Hojd,Bredd,MaxEffekt,Vattenvolym,TilloppTemp,ReturTemp,RumsTemp,NFaktor\r\nP,600,400,180,1,2,55,45,20,"1,28"\r\n' >"$WORK/split.csv"
expect_failure_mentioning 2 "split.csv, rad 2: 10 fält, men rubrikraden har 9." import "$WORK/split.csv" -o "$WORK/split.trm" --sep , --decimal-comma

for option in --bom --excel; do
    expect_failure_mentioning 2 "$option gäller bara --format csv." export "$WORK/original-Panel.trm" --format json $option
done
for option in "--excel" "--encoding windows-1252"; do
    # shellcheck disable=SC2086
    expect_failure_mentioning 2 "${option% *} gäller bara CSV; JSON är alltid UTF-8." \
        import "$SOURCE_DIR/examples/sources/Panel.trm.json" -o "$WORK/x.trm" --format json $option
done
expect_failure_mentioning 2 "--encoding tar utf-8 eller windows-1252, inte 'latin-1'." import "$WORK/vagg.csv" -o "$WORK/x.trm" --encoding latin-1

# check of several files: each one's result, the worst exit code at the end.
run check "$WORK/original-Panel.trm" "$WORK/missing.rrm" "$WORK/original-Stalror.rrm"
[ "$rc" -eq 3 ] || fail "check of several files: exit $rc, expected 3"
expect_output "$WORK/original-Panel.trm: godkänd
$WORK/original-Stalror.rrm: godkänd"
grep -q "^$WORK/missing.rrm: " "$WORK/err" || fail "check did not name the missing file: $(cat "$WORK/err")"
finish
