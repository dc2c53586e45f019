# CSV in both directions: every sample catalogue goes out and back byte for byte as JSON and
# as CSV in both spreadsheet forms; import reads the forms spreadsheets write and refuses
# malformed tables naming the line and the column, writing nothing.
. "$(dirname "$0")/cli_helpers.bash"

for source in "$SOURCE_DIR"/examples/sources/*.json; do
    name=$(basename "$source" .json)
    expect_success import "$source" -o "$WORK/$name"
    cp "$WORK/$name" "$WORK/original-$name"
    # The catalogue being replaced gives the information lines, the kind name and drivKvs.
    for form in "json" "csv" "csv --sep ; --decimal-comma" "csv --sep tab --decimal-comma"; do
        expect_success export "$WORK/$name" --format $form
        cp "$WORK/out" "$WORK/table"
        expect_success import "$WORK/table" -o "$WORK/$name" --format $form
        cmp -s "$WORK/$name" "$WORK/original-$name" || fail "$name changed through $form"
    done
    # A spreadsheet that quotes every cell (gnumeric in a Swedish locale): its numbers are numbers.
    expect_success export "$WORK/$name" --format csv --sep ';' --decimal-comma
    awk 'BEGIN { FS = OFS = ";"; RS = ORS = "\r\n" } { for (i = 1; i <= NF; ++i) if ($i !~ /^"/) $i = "\"" $i "\""; print }' \
        "$WORK/out" >"$WORK/quoted.csv"
    expect_success import "$WORK/quoted.csv" -o "$WORK/$name" --sep ';' --decimal-comma
    cmp -s "$WORK/$name" "$WORK/original-$name" || fail "$name changed through a table with every cell quoted"
done
grep -q '^"15";"0,0161";' "$WORK/quoted.csv" || fail "the quoted form was not made: $(head -2 "$WORK/quoted.csv")"

# A spreadsheet writes 10 for "10.0" and 0,9 for "0.90": a number with the value of the same
# cell of the file being replaced keeps that file's text; a changed value takes the new one.
expect_success export "$WORK/original-Koppar.wrm" --format csv --sep ';' --decimal-comma
cp "$WORK/out" "$WORK/original.csv"
sed -E 's/,0(;|\r)/\1/g' "$WORK/original.csv" | awk -F';' -v OFS=';' 'NR == 2 { $5 = "2,5" } 1' >"$WORK/spreadsheet.csv"
awk -F';' -v OFS=';' 'NR == 2 { $5 = "2,5" } 1' "$WORK/original.csv" >"$WORK/expected.csv"
cp "$WORK/original-Koppar.wrm" "$WORK/kept.wrm"
expect_success import "$WORK/spreadsheet.csv" -o "$WORK/kept.wrm" --sep ';' --decimal-comma
expect_success export "$WORK/kept.wrm" --format csv --sep ';' --decimal-comma
cmp -s "$WORK/out" "$WORK/expected.csv" || fail "unchanged values did not keep their texts: $(diff "$WORK/out" "$WORK/expected.csv")"
grep -q '^12;10;' "$WORK/spreadsheet.csv" || fail "the spreadsheet's form was not made"

RADIATOR='Beteckning;Hojd;Bredd;MaxEffekt;Vattenvolym;TilloppTemp;ReturTemp;RumsTemp;NFaktor'
PIPE='Dim;InvDiam;MaxR;Ytrahet;KsiBojar'

# OPTIONS|KIND|CSV AS PRINTF ESCAPES|THE ROWS OF THE JSON EXPORT (a blank for the header of KIND)
while IFS='|' read -r options kind csv rows; do
    header=$([ "$kind" = trm ] && echo "$RADIATOR" || echo "$PIPE")
    [ "${options#*--sep ,}" != "$options" ] && header=${header//;/,}
    [ "${options#*--sep [t\\]}" != "$options" ] && header=${header//;/\\t}
    rm -f "$WORK/t.$kind"
    printf "${csv/<H>/$header}" >"$WORK/t.csv"
    expect_success import "$WORK/t.csv" -o "$WORK/t.$kind" $options
    expect_success export "$WORK/t.$kind"
    got=$(sed -n '/"rows"/,$p' "$WORK/out" | sed '1d;$d' | sed '$d' | sed 's/^ *//' | tr -d '\n')
    [ "$got" = "$rows" ] || fail "$csv ($options): rows $got, expected $rows"
done <<'CASES'
--sep ; --decimal-comma|trm|<H>\r\nP1;600;400;180;1,2;55;45;20;1,28\r\n|["P1", 600, 400, 180, 1.2, 55, 45, 20, 1.28]
--sep ; --decimal-comma|trm|\xef\xbb\xbf<H>\nP1;600;400;180;1,2;55;45;20;1,28|["P1", 600, 400, 180, 1.2, 55, 45, 20, 1.28]
--sep ; --decimal-comma|trm|<H>\r\n"Typ ""A""; 600";600;"";;;;;;\r\n|["Typ \"A\"; 600", 600, null, null, null, null, null, null, null]
--sep ; --decimal-comma|trm|<H>\r\n"Rad 1\r\nRad 2";600;400;180;1,2;55;45;20;1,28\r\n|["Rad 1\r\nRad 2", 600, 400, 180, 1.2, 55, 45, 20, 1.28]
--sep ; --decimal-comma|trm|<H>\r\n\r\nP1;1 200;1\xc2\xa0200;1\xe2\x80\xaf234;-0,5;055;1 20;2,;,5\r\n\r\n|["P1", 1200, 1200, 1234, -0.5, "055", "1 20", "2,", ",5"]
--sep ; --decimal-comma|trm|<H>\r\nP1;"1,30";1,3;ca 6;0,30;2,0;1e3;;\r\n|["P1", 1.30, 1.3, "ca 6", 0.30, 2.0, "1e3", null, null]
--sep ; --decimal-comma|trm|<H>\r\n"P1";"600";"1 200";"180";"1,2";"-0,5";"45";" 20";"1,28"\r\n|["P1", 600, 1200, 180, 1.2, -0.5, 45, " 20", 1.28]
--sep ; --decimal-comma|trm|<H>\r\nP1;600;400;180;\xe2\x88\x920,5;55;45;20;1E\xe2\x88\x9205\r\n|["P1", 600, 400, 180, -0.5, 55, 45, 20, "1E-05"]
--sep tab --decimal-comma|trm|<H>\r\nP1\t600\t400\t180\t1,2\t55\t45\t20\t1,28\r\n|["P1", 600, 400, 180, 1.2, 55, 45, 20, 1.28]
--sep \t|trm|<H>\n"P\t1"\t600\t400\t180\t1.2\t55\t45\t20\t1.28\n|["P\t1", 600, 400, 180, 1.2, 55, 45, 20, 1.28]
--sep ; --decimal-comma|trm|NFaktor;Hojd;Bredd;MaxEffekt;Vattenvolym;TilloppTemp;ReturTemp;RumsTemp;Beteckning\nx;1;2;3;4;5;6;7;P1|["P1", 1, 2, 3, 4, 5, 6, 7, "x"]
--sep ,|trm|<H>\n"Panel 1,5",600,400,180,1.2,55,45,20,"1.28"\n|["Panel 1,5", 600, 400, 180, 1.2, 55, 45, 20, 1.28]
--sep ; --decimal-comma|rrm|<H>\r\n15;0,0216;1 200;5e-05;0,5\r\n|[15, 0.0216, 1200, 5e-05, 0.5]
--sep ,|rrm|<H>\r\n15,0.0216,100,5e-05,"0.5"\r\n|[15, 0.0216, 100, 5e-05, 0.5]
--sep ; --decimal-comma|rrm|<H>\r\n15;0,0216;1 200;5E\xe2\x88\x9205;0,5\r\n|[15, 0.0216, 1200, 5e-05, 0.5]
CASES

# Refusals: exit code, a message naming the line and the column, nothing written.
while IFS='|' read -r code kind csv message; do
    header=$([ "$kind" = trm ] && echo "$RADIATOR" || echo "$PIPE")
    printf "${csv/<H>/$header}" >"$WORK/bad.csv"
    cp "$WORK/original-Panel.trm" "$WORK/kept.$kind"
    [ "$kind" = rrm ] && cp "$WORK/original-Stalror.rrm" "$WORK/kept.$kind"
    cp "$WORK/kept.$kind" "$WORK/before"
    expect_failure_mentioning "$code" "$(printf "%b" "$message")" import "$WORK/bad.csv" -o "$WORK/kept.$kind" --sep ';' --decimal-comma
    cmp -s "$WORK/kept.$kind" "$WORK/before" || fail "a refused import changed the file: $csv"
done <<'CASES'
2|trm|Beteckning;Hojd\nP1;600\n|bad.csv, rad 1: kolumnen "Bredd" saknas i rubrikraden.
2|trm|<H>;Extra\n|bad.csv, rad 1, kolumn 10: okänd kolumn "Extra"
2|trm|<H>;Hojd\n|bad.csv, rad 1, kolumn 10: kolumnen "Hojd" finns två gånger.
2|trm|<H>\r\nP1;600;400;180;1,2;55;45;20;1,28\r\nP2;600;400;180;1,2;55;45;20\r\n|bad.csv, rad 3: 8 fält, men rubrikraden har 9.
2|trm|<H>\nP1;600;400;180;1,2;55;45;20;1,28;\n|bad.csv, rad 2: 10 fält, men rubrikraden har 9.
2|trm|<H>\n"P1;600;400;180;1,2;55;45;20;1,28\n|bad.csv, rad 2: citattecknet som börjar ett fält avslutas aldrig.
2|trm|<H>\n"P1" x;600;400;180;1,2;55;45;20;1,28\n|bad.csv, rad 2: efter ett citerat fält ska ';' eller radslut följa.
2|trm|<H>\nR\xe4ls;600;400;180;1,2;55;45;20;1,28\n|bad.csv, rad 2, kolumn 1: Filen är inte UTF-8. Är den sparad av Excel som CSV? Prova --encoding windows-1252.
1|trm|<H>\nP\xce\xa9;600;400;180;1,2;55;45;20;1,28\n|bad.csv, rad 2, kolumn 1 (Beteckning): tecknet 'Ω' (U+03A9) finns inte i teckentabellen Windows-1252.
2|trm||bad.csv: rubrikraden med kolumnnamnen saknas.
2|trm|<H>\n"P\n1";600;400;180;1,2;55;45;20;1,28\n\nP2;600\n|bad.csv, rad 5: 2 fält, men rubrikraden har 9.
2|rrm|<H>\n15.5;0,0216;100;5e-05;0,5\n|bad.csv, rad 2, kolumn 1 (Dim): "15.5" är inget heltal mellan -32768 och 32767.
2|trm|<H>\nP1;600;400;1 234,5;1,2;55;45;20;1,28\n|bad.csv, rad 2, kolumn 4 (MaxEffekt): talet 1234.5 har fler än 5 tecken och ryms inte i fältet.
2|rrm|<H>\n15;0,0216;1.2;5e-05;0,5\n|bad.csv, rad 2, kolumn 3 (MaxR): talet "1.2" har punkt, men med --decimal-comma är decimaltecknet komma
2|rrm|<H>\n15;0,0216;1,2,3;5e-05;0,5\n|bad.csv, rad 2, kolumn 3 (MaxR): "1,2,3" är inget tal.
2|rrm|<H>\n15;0,0216;12 00;5e-05;0,5\n|bad.csv, rad 2, kolumn 3 (MaxR): "12 00" är inget tal.
2|rrm|<H>\n15;0,0216;1e39;5e-05;0,5\n|bad.csv, rad 2, kolumn 3 (MaxR): "1e39" är inget tal.
2|rrm|<H>\n15;0,0216;1e-50;5e-05;0,5\n|bad.csv, rad 2, kolumn 3 (MaxR): "1e-50" är inget tal.
1|rrm|<H>\n15;0,0216;Infinity;5e-05;0,5\n|bad.csv, rad 2, kolumn 3 (MaxR): Infinity är inget ändligt tal.
1|rrm|<H>\n15;0,0216;0;5e-05;0,5\n|Alla fälten i kolumn 1 - 4 måste ha värden större än 0
2|trm|<H>\nP\x001;600;400;180;1,2;55;45;20;1,28\n|bad.csv, rad 2, kolumn 1: styrtecknet U+0000 kan inte stå i en materialfil.
2|trm|<H>\nP1;600;400;180;1,2;55;45;20;"1\x1b"\n|bad.csv, rad 2, kolumn 9: styrtecknet U+001B kan inte stå i en materialfil.
2|trm|<H>\nP1;600;400;180;1,2;55;45;20;1,28\x7f\n|bad.csv, rad 2, kolumn 9: styrtecknet U+007F kan inte stå i en materialfil.
2|trm|Beteckning,Hojd,Bredd\nP1,600,400\n|(Beteckning, Hojd, Bredd, MaxEffekt, Vattenvolym, TilloppTemp, ReturTemp, RumsTemp, NFaktor); tabellen läses med avgränsaren ';', kontrollera --sep (tab för tabbtecken).
2|rrm|Dim\tInvDiam\n|bad.csv, rad 1, kolumn 1: okänd kolumn "Dim\tInvDiam"
CASES

# A number of the other table form would be stored as another number ("1.000" read as 1 where
# the table means 1000): refused in every column of numbers of every kind, quoted or not.
# OPTIONS|KIND|CSV AS PRINTF ESCAPES|THE COLUMN AND THE MESSAGE
while IFS='|' read -r options kind csv message; do
    case $kind in
    trm) sample=Panel.trm header=$RADIATOR ;;
    lab) sample=Absorbent.lab header='Material;Abs125;Abs250;Abs500;Abs1000;Abs2000;Abs4000' ;;
    wrm) sample=Koppar.wrm header=$(head -n 1 "$WORK/original.csv" | tr -d '\r') ;;
    rrm) sample=Stalror.rrm header=$PIPE ;;
    esac
    [ "${options#*--sep ,}" != "$options" ] && header=${header//;/,}
    printf "${csv/<H>/$header}" >"$WORK/bad.csv"
    cp "$WORK/original-$sample" "$WORK/kept.$kind"
    expect_failure_mentioning 2 "bad.csv, rad 2, kolumn $(printf "%b" "$message")" import "$WORK/bad.csv" -o "$WORK/kept.$kind" $options
    cmp -s "$WORK/kept.$kind" "$WORK/original-$sample" || fail "a refused import changed the file: $csv"
done <<'CASES'
--sep ; --decimal-comma|trm|<H>\nP1;600;1.000;180;1,2;55;45;20;1,28\n|3 (Bredd): talet "1.000" har punkt, men med --decimal-comma är decimaltecknet komma och tusental skiljs med blanksteg.
--sep ; --decimal-comma|trm|<H>\nP1;600;400;180;"1.2";55;45;20;1,28\n|5 (Vattenvolym): talet "1.2" har punkt
--sep ; --decimal-comma|trm|<H>\nP1;600;1.000,5;180;1,2;55;45;20;1,28\n|3 (Bredd): talet "1.000,5" har punkt
--sep ; --decimal-comma|trm|<H>\nP1;600;400;180;1,2;55;45;20;1.3E\xe2\x88\x9201\n|9 (NFaktor): talet "1.3E-01" har punkt
--sep ,|trm|<H>\nP1,600,"1,000",180,1.2,55,45,20,1.28\n|3 (Bredd): talet "1,000" har komma, men utan --decimal-comma är decimaltecknet punkt och tusental skiljs med blanksteg.
--sep ;|trm|<H>\nP1;600;1,000.5;180;1.2;55;45;20;1.28\n|3 (Bredd): talet "1,000.5" har komma
--sep ;|lab|<H>\nTegel;0,02;0.02;0.03;0.04;0.05;0.07\n|2 (Abs125): talet "0,02" har komma
--sep ;|wrm|<H>\n12;10.0;0.0015;0.5;2.0;1.5;2.5;2.0;1.5;1.0;2.0;1.5;0,5;0.5\n|13 (VvcUtb): talet "0,5" har komma
--sep ; --decimal-comma|wrm|<H>\n12;10,0;0.0015;0,5;2,0;1,5;2,5;2,0;1,5;1,0;2,0;1,5;0,5;0,5\n|3 (Ytrahet): talet "0.0015" har punkt
--sep ;|rrm|<H>\n15;0.0216;100;5e-05;"0,5"\n|5 (KsiBojar): talet "0,5" har komma
CASES

# A stored number of the other form (as an editor in comma mode saves tap-water pipes) goes out
# in the table's form as the number the design programs read, and comes back with a point;
# any other text comes back as it is. Each text is the Dimension of a duct, the widest field
# of a column of numbers.
texts=('1,30' '1,000' '1,000.5' '01.5' '1.000,5' '1 200' ' 20' 'ca 1,3' '5,5E-05')
{
    sed -n '1,/"rows"/p' "$SOURCE_DIR/examples/sources/Kanaler.lm3.json"
    for i in "${!texts[@]}"; do
        printf '    ["%s"%s]%s\n' "${texts[$i]}" "$(printf ', ""%.0s' $(seq 18))" "$([ "$i" -lt 8 ] && echo ,)"
    done
    printf '  ]\n}\n'
} >"$WORK/odd.json"
expect_success import "$WORK/odd.json" -o "$WORK/odd.lm3"
while IFS='#' read -r options table rows; do
    expect_success export "$WORK/odd.lm3" --format csv $options
    [ "$(sed 1d "$WORK/out" | cut -d';' -f1 | tr -d '\r' | tr '\n' '|')" = "$table" ] ||
        fail "$options: exported $(sed 1d "$WORK/out" | cut -d';' -f1 | tr -d '\r' | tr '\n' '|')"
    cp "$WORK/out" "$WORK/odd.csv"
    rm -f "$WORK/odd-again.lm3"
    expect_success import "$WORK/odd.csv" -o "$WORK/odd-again.lm3" $options --kind-name kanal
    expect_success export "$WORK/odd-again.lm3"
    got=$(sed -n '/"rows"/,$p' "$WORK/out" | sed -n 's/^    \[\("[^"]*"\|[^,]*\),.*/\1/p' | tr '\n' '|')
    [ "$got" = "$rows" ] || fail "$options: came back as $got"
done <<'FORMS'
--sep ;#1.30|1.000|1000.5|01.5|1.000,5|1 200| 20|ca 1,3|5.5E-05|#1.30|1.000|1000.5|"01.5"|"1.000,5"|1200|" 20"|"ca 1,3"|"5.5E-05"|
--sep ; --decimal-comma#1,30|1,000|1,000.5|01,5|1000,5|1 200| 20|ca 1,3|5,5E-05|#1.30|1.000|"1,000.5"|"01.5"|1000.5|1200|" 20"|"ca 1,3"|"5.5E-05"|
FORMS

# A .tsv file is CSV with tabs, as export writes it with --sep tab.
printf 'Dim\tInvDiam\tMaxR\tYtrahet\tKsiBojar\r\n15\t0.0216\t100\t5e-05\t0.5\r\n' >"$WORK/t.tsv"
expect_success import "$WORK/t.tsv" -o "$WORK/tsv.rrm"
expect_success export "$WORK/tsv.rrm" --format csv --sep tab
cmp -s "$WORK/out" "$WORK/t.tsv" || fail "a .tsv file did not come back: $(cat "$WORK/out")"

# More pipe rows than a file holds: counted to the end, refused, not kept.
{ echo "$PIPE"; for dim in $(seq 1 25); do echo "$dim;0,01;100;5e-05;0,5"; done; } >"$WORK/many.csv"
expect_failure 1 "Högst 20 rader kan sparas i en fil av detta slag; här finns 25." import "$WORK/many.csv" -o "$WORK/many.rrm" --sep ';' --decimal-comma
[ ! -e "$WORK/many.rrm" ] || fail "25 pipe rows were written"

# A separator that can stand in a number of a text kind is refused both ways (the decimal
# separator only in export: a table read has its numbers with it quoted).
expect_failure_mentioning 2 "Avgränsaren ',' kan stå i ett tal i en fil av slaget radiator med --decimal-comma" \
    export "$WORK/original-Panel.trm" --format csv --decimal-comma
expect_failure_mentioning 2 "Avgränsaren '-' kan stå i ett tal" import "$WORK/t.csv" -o "$WORK/new.trm" --sep -

# What a CSV has no place for: the options, the replaced catalogue, or the kind's own.
expect_failure_mentioning 2 "--kind-name ska ge ventiltypen" import "$WORK/t.csv" -o "$WORK/new.rvm" --format csv
expect_success export "$WORK/original-Styrvent.rvm" --format csv --sep ';' --decimal-comma
cp "$WORK/out" "$WORK/styr.csv"
expect_success import - -o "$WORK/new.rvm" --format csv --sep ';' --decimal-comma --kind-name styr \
    --info1 "Nya ventiler" --drivkvs 2,5 <"$WORK/styr.csv"
expect_success export "$WORK/new.rvm"
grep -q '"kindName": "Styr"' "$WORK/out" || fail "--kind-name not taken: $(head -3 "$WORK/out")"
grep -q '"info": \["Nya ventiler", ""\]' "$WORK/out" || fail "--info1 not taken"
grep -q '"drivKvs": 2.5,' "$WORK/out" || fail "--drivkvs not taken"
expect_success import "$WORK/styr.csv" -o "$WORK/new.rvm" --sep ';' --decimal-comma --info2 "Rad två"
expect_success export "$WORK/new.rvm"
grep -q '"info": \["Nya ventiler", "Rad två"\]' "$WORK/out" || fail "the replaced file's first line was not kept"
expect_failure_mentioning 2 "--info1 gäller bara CSV" import "$SOURCE_DIR/examples/sources/Panel.trm.json" -o "$WORK/x.trm" --info1 a

finish
