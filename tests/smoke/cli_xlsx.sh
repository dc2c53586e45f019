# .xlsx in both directions: every sample comes back byte for byte through export and import,
# and through each of LibreOffice Calc, gnumeric and openpyxl that is installed opening and
# saving the workbook. Workbooks made by hand show what import reads (shared strings, the
# values of formulas, formatting) and what it refuses, naming sheet and cell.
. "$(dirname "$0")/cli_helpers.bash"

export HOME="$WORK/home" # LibreOffice keeps a profile there
mkdir -p "$HOME" "$WORK/tools"
openpyxl_python=""
for python in python3 /usr/bin/python3; do
    if "$python" -c "import openpyxl" 2>/dev/null; then openpyxl_python=$python; break; fi
done

samples=()
for source in "$SOURCE_DIR"/examples/sources/*.json; do
    name=$(basename "$source" .json)
    samples+=("$name")
    expect_success import "$source" -o "$WORK/original-$name"
    expect_success export "$WORK/original-$name" -o "$WORK/$name.xlsx"
    expect_success import "$WORK/$name.xlsx" -o "$WORK/new-$name"
    cmp -s "$WORK/new-$name" "$WORK/original-$name" || fail "$name changed through .xlsx"
done

# Each program opens and saves every workbook; import into the catalogue the workbook came
# from gives it back byte for byte (a number the program wrote as 7 for 7.0 keeps its text).
tools=()
if command -v soffice >/dev/null; then
    (cd "$WORK" && soffice --headless --convert-to xlsx:"Calc MS Excel 2007 XML" --outdir "$WORK/tools/soffice" \
        ./*.xlsx >/dev/null 2>&1) || fail "LibreOffice could not convert the workbooks"
    tools+=(soffice)
fi
if command -v ssconvert >/dev/null; then
    mkdir -p "$WORK/tools/ssconvert"
    for name in "${samples[@]}"; do
        ssconvert "$WORK/$name.xlsx" "$WORK/tools/ssconvert/$name.xlsx" >/dev/null 2>&1 || fail "gnumeric: $name"
    done
    tools+=(ssconvert)
fi
if [ -n "$openpyxl_python" ]; then
    mkdir -p "$WORK/tools/openpyxl"
    for name in "${samples[@]}"; do
        "$openpyxl_python" -c 'import openpyxl, sys; openpyxl.load_workbook(sys.argv[1]).save(sys.argv[2])' \
            "$WORK/$name.xlsx" "$WORK/tools/openpyxl/$name.xlsx" || fail "openpyxl: $name"
    done
    tools+=(openpyxl)
fi
echo "Program som öppnar och sparar arbetsböckerna: ${tools[*]:-inga}"
for tool in "${tools[@]}"; do
    for name in "${samples[@]}"; do
        cp "$WORK/original-$name" "$WORK/back-$name"
        expect_success import "$WORK/tools/$tool/$name.xlsx" -o "$WORK/back-$name"
        cmp -s "$WORK/back-$name" "$WORK/original-$name" || fail "$name changed through $tool"
    done
done

# workbook FILE SHEET [SHARED_STRINGS]: a workbook whose first sheet is SHEET's XML body.
workbook() {
    python3 - "$@" <<'PY'
import sys, zipfile
path, sheet = sys.argv[1], sys.argv[2]
shared = sys.argv[3] if len(sys.argv) > 3 else None
main = 'http://schemas.openxmlformats.org/spreadsheetml/2006/main'
rel = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships'
with zipfile.ZipFile(path, 'w', zipfile.ZIP_DEFLATED) as z:
    z.writestr('[Content_Types].xml', '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>')
    z.writestr('xl/workbook.xml', f'<workbook xmlns="{main}" xmlns:r="{rel}"><sheets>'
               f'<sheet name="Radiator" sheetId="1" r:id="rId1"/></sheets></workbook>')
    z.writestr('xl/_rels/workbook.xml.rels', '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
               '<Relationship Id="rId1" Type="x" Target="worksheets/sheet1.xml"/></Relationships>')
    z.writestr('xl/worksheets/sheet1.xml', f'<worksheet xmlns="{main}">{sheet}</worksheet>')
    if shared:
        z.writestr('xl/sharedStrings.xml', f'<sst xmlns="{main}">{shared}</sst>')
PY
}
header='<row r="1"><c r="A1" t="inlineStr"><is><t>Beteckning</t></is></c><c r="B1" t="inlineStr"><is><t>Hojd</t></is></c><c r="C1" t="inlineStr"><is><t>Bredd</t></is></c><c r="D1" t="inlineStr"><is><t>MaxEffekt</t></is></c><c r="E1" t="inlineStr"><is><t>Vattenvolym</t></is></c><c r="F1" t="inlineStr"><is><t>TilloppTemp</t></is></c><c r="G1" t="inlineStr"><is><t>ReturTemp</t></is></c><c r="H1" t="inlineStr"><is><t>RumsTemp</t></is></c><c r="I1" t="inlineStr"><is><t>NFaktor</t></is></c></row>'
values='<c r="B2" s="3"><v>600</v></c><c r="C2"><v>400</v></c><c r="D2"><f>B2*0.3</f><v>180</v></c><c r="E2"><v>1.2</v></c><c r="F2"><v>55</v></c><c r="G2"><v>45</v></c><c r="H2"><v>20</v></c><c r="I2"><v>1.2799999999999999</v></c>'

# Shared strings (with a phonetic run), a formula's value, formatting and a double's digits.
workbook "$WORK/shared.xlsx" "<sheetData>$header<row r=\"2\"><c r=\"A2\" t=\"s\" s=\"1\"><v>0</v></c>$values</row></sheetData>" \
    '<si><r><t>Panel </t></r><r><rPr><b/></rPr><t>Vägg</t></r><rPh><t>x</t></rPh></si>'
expect_success import "$WORK/shared.xlsx" -o "$WORK/shared.trm"
expect_success export "$WORK/shared.trm" --format csv
expect_output "$(printf 'Beteckning,Hojd,Bredd,MaxEffekt,Vattenvolym,TilloppTemp,ReturTemp,RumsTemp,NFaktor\r\nPanel Vägg,600,400,180,1.2,55,45,20,1.28\r')"

text_a2='<c r="A2" t="inlineStr"><is><t>P1</t></is></c>'
while IFS='|' read -r message sheet; do
    workbook "$WORK/bad.xlsx" "$sheet"
    expect_failure 2 "$message
Se belmora-cli import --help." import "$WORK/bad.xlsx" -o "$WORK/bad.trm"
    [ ! -e "$WORK/bad.trm" ] || fail "a refused workbook was saved: $message"
done <<CASES
Blad Radiator, cell D2: formeln har inget sparat värde; öppna och spara filen i kalkylprogrammet, eller ersätt formeln med sitt värde.|<sheetData>$header<row r="2">$text_a2<c r="D2"><f>B2*0.3</f></c></row></sheetData>
Blad Radiator, cell D2: cellen har felvärdet #DIV/0!.|<sheetData>$header<row r="2">$text_a2<c r="D2" t="e"><f>1/0</f><v>#DIV/0!</v></c></row></sheetData>
Blad Radiator, cell A2:B2: sammanfogade celler i tabellen läses inte; dela upp dem.|<sheetData>$header<row r="2">$text_a2$values</row></sheetData><mergeCells count="1"><mergeCell ref="A2:B2"/></mergeCells>
Blad Radiator, cell A4: ett värde utanför tabellen; bladet får bara ha en tabell, med rubrikraden överst och utan tomma rader.|<sheetData>$header<row r="2">$text_a2$values</row><row r="4"><c r="A4"><v>1</v></c></row></sheetData>
Blad Radiator, cell K2: ett värde utanför tabellen; bladet får bara ha en tabell, med rubrikraden överst och utan tomma rader.|<sheetData>$header<row r="2">$text_a2$values<c r="K2" t="inlineStr"><is><t>not</t></is></c></row></sheetData>
$WORK/bad.xlsx är ingen läsbar xlsx-fil (Blad Radiator: rad 99999999 finns inte).|<sheetData><row r="99999999"><c><v>1</v></c></row></sheetData>
$WORK/bad.xlsx är ingen läsbar xlsx-fil (xl/worksheets/sheet1.xml: ogiltig XML på rad 1, kolumn 112: sluttaggen passar inte).|<sheetData><row r="1"><c r="A1"></row></sheetData>
CASES
# A cell's own rules are the CSV form's, with the sheet's row.
workbook "$WORK/bad.xlsx" "<sheetData>$header<row r=\"2\">$values</row></sheetData>"
expect_failure_mentioning 2 "Blad Radiator, rad 2, kolumn 1 (Beteckning): " import "$WORK/bad.xlsx" -o "$WORK/bad.trm"

# A zip bomb: a member that unpacks to far more than a workbook needs is refused unread.
python3 - "$WORK/bomb.xlsx" <<'PY'
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:
    z.writestr('xl/worksheets/sheet1.xml', b'\0' * (300 << 20))
PY
expect_failure_mentioning 2 "bomb.xlsx packas upp till mer än 256 MiB och läses inte." import "$WORK/bomb.xlsx" -o "$WORK/bomb.trm"
printf 'not a workbook' >"$WORK/text.xlsx"
expect_failure_mentioning 2 "text.xlsx är ingen läsbar xlsx-fil (zip-arkivet: filen är för kort)." import "$WORK/text.xlsx" -o "$WORK/bomb.trm"
expect_failure_mentioning 2 "--format xlsx skriver en arbetsbok: ange filen med -o UT.xlsx." export "$WORK/original-Panel.trm" --format xlsx
finish
