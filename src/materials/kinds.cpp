/*
 * Builds the table of material kind descriptions once and answers lookups in it by KindId, by
 * valve kind name or by record layout. It also converts cell and field texts between stored values
 * and what the grid, JSON or CSV show. The five valve kinds share valveLayout and differ only in
 * their columns and kind names, while pipes have their own layout. The text kinds (tap water,
 * radiator, absorbent, duct, bend) get their columns from textColumns, which throws a logic_error
 * on the table's first use unless every record field is named in record order. describe indexes
 * the table by the enum's value, so makeTable must push the kinds in KindId order. The separator
 * helpers near the end decide which texts in a text kind's number columns change between the
 * stored form (point, no digit groups) and the locale's form.
 */
#include "materials/kinds.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

#include "materials/kind_grids.h"
#include "materials/pipe.h"
#include "materials/tapwater.h"
#include "materials/valve.h"
#include "platform/text.h"

namespace belmora {

namespace {

// The Dim column: scale 1, width and decimals 0, typed as a whole number; cellText and
// enterCellText read its Int16 field through row.dim.
GridColumn dimColumn(const RecordLayout& layout) {
    return {{"Dim", "", ""}, &layout.field("Dim"), 1, 0, 0, Entry::Int};
}

// Keeps the address of the layout's own FieldSpec, so the column points into that layout rather
// than holding a copy of the field.
GridColumn number(const RecordLayout& layout, std::string_view field, std::vector<const char*> headers, double scale,
                  int width, int decimals, Entry entry) {
    return {std::move(headers), &layout.field(field), scale, width, decimals, entry};
}

// A thousandths column: metres stored, millimetres shown and typed.
GridColumn mm(const RecordLayout& layout, std::string_view field, std::vector<const char*> headers, int width,
              int decimals) {
    // A scale of 1000 shows a stored 0.0216 as 21.6 with one decimal; Entry::Thousandths makes
    // enterCellText divide a typed 21.6 by 1000 to store 0.0216.
    return number(layout, field, std::move(headers), 1000, width, decimals, Entry::Thousandths);
}

// Decides only whether the first column counts as holding numbers; that column is always entered
// as Text.
enum class FirstColumn { Name, Number };

// A text column: the record field it shows, by name, and its header texts, top down.
struct TextColumn {
    std::string field;
    std::vector<const char*> headers;
};

// Columns of texts, one for each field of the record in its order; all but a name in the first
// column hold numbers.
std::vector<GridColumn> textColumns(const RecordLayout& layout, const std::vector<TextColumn>& named,
                                    FirstColumn first, Entry otherEntry = Entry::Text) {
    // The count check: radiatorColumns names nine columns, so the radiator layout must have
    // exactly nine fields.
    if (named.size() != layout.columns.size())
        throw std::logic_error(std::string(layout.familyName) + ": a column for every field");
    std::vector<GridColumn> columns;
    for (const TextColumn& c : named) {
        const FieldSpec& field = layout.field(c.field);
        // The field found by name must be the record column at the position being filled; listing
        // Bredd before Hojd throws at Bredd, because Bredd is not the layout's second column.
        if (&field != &layout.columns[columns.size()])
            throw std::logic_error(std::string(layout.familyName) + ": " + c.field + " out of the record's order");
        // The first column always takes Entry::Text, and its holdsNumbers is true only for
        // FirstColumn::Number; every later column takes otherEntry and holds numbers. All get
        // scale 1, width 0 and decimals 0.
        const bool firstColumn = columns.empty();
        columns.push_back({c.headers, &field, 1, 0, 0, firstColumn ? Entry::Text : otherEntry,
                           !firstColumn || first == FirstColumn::Number});
    }
    return columns;
}

std::vector<GridColumn> pipeColumns() {
    const RecordLayout& l = pipeLayout();
    // Dim, then inner diameter and roughness in millimetres with one and five decimals, pressure
    // drop in Pa/m as a whole number, and the loss coefficient with two decimals.
    return {dimColumn(l), mm(l, "InvDiam", {"Inv. Diam.", "  mm   ", ""}, 5, 1),
            number(l, "MaxR", {"Max R", "Pa / m", ""}, 1, 5, 0, Entry::Real),
            mm(l, "Ytrahet", {"Ytråhet ", "  mm  ", ""}, 5, 5),
            number(l, "KsiBojar", {"KSI böjar", "stötmotst", ""}, 1, 4, 2, Entry::Real)};
}

// Always a valve layout field, shown with two decimals at scale 1.
GridColumn real(std::string_view field, std::vector<const char*> headers, int width) {
    return number(valveLayout(), field, std::move(headers), 1, width, 2, Entry::Real);
}

std::vector<GridColumn> strypColumns() {
    const RecordLayout& l = valveLayout();
    return {dimColumn(l), mm(l, "InvDiam", {"Inv. Diam.", "  mm   ", ""}, 5, 1), real("MinKv", {"Min Kv", "", ""}, 5),
            real("MaxKv", {"Max Kv ", "    ", ""}, 5)};
}

std::vector<GridColumn> styrColumns() {
    const RecordLayout& l = valveLayout();
    return {dimColumn(l), mm(l, "InvDiam", {"Inv. Diam", "  mm   ", ""}, 5, 1), real("Kvs", {"Kvs", "", ""}, 5)};
}

std::vector<GridColumn> fastKvColumns() {
    const RecordLayout& l = valveLayout();
    return {dimColumn(l), mm(l, "InvDiam", {"Inv.Diam.", "  mm  ", ""}, 5, 1), real("Kvs", {"Kvs", "Fast", ""}, 5),
            real("MinKv", {"Min Kv", "Injust", ""}, 5), real("MaxKv", {"Max Kv", "Injust", ""}, 5)};
}

std::vector<GridColumn> diffColumns() {
    const RecordLayout& l = valveLayout();
    // Width 0 in every column. MinTryck and MaxTryck take a typed whole number and store it as a
    // float. The two Flode columns are thousandths shown with no decimals.
    return {dimColumn(l),
            mm(l, "InvDiam", {"Inv.", "Diam", "  mm   "}, 5, 1),
            number(l, "MinTryck", {"Min.", "Tryck", "Pa"}, 1, 0, 0, Entry::IntAsReal),
            number(l, "MaxTryck", {"Max.", "Tryck", "Pa"}, 1, 0, 0, Entry::IntAsReal),
            real("Kvs", {"Fast", "Kvs", ""}, 0),
            real("MinKv", {"Min.", "Kv  ", "Injust"}, 0),
            real("MaxKv", {"Max.", "Kv  ", "Injust"}, 0),
            mm(l, "MinFlode", {"Min.", "Flöde", " l/h "}, 0, 0),
            mm(l, "MaxFlode", {"Max.", "Flöde", " l/h "}, 0, 0)};
}

std::vector<GridColumn> avstColumns() {
    const RecordLayout& l = valveLayout();
    return {dimColumn(l), mm(l, "InvDiam", {"Inv. Diam", "  mm   ", ""}, 0, 1), real("Ksi", {"Stötmotst", "KSI", ""}, 0)};
}

std::vector<GridColumn> tapWaterColumns() {
    // Some headers have four rows, which is why the tap water entry sets fixedRows to 4 rather
    // than the default 3.
    return textColumns(tapWaterLayout(),
                       {{"Dim", {"Dim"}},
                        {"InvDiam", {"Inv. Diam.", "  mm   "}},
                        {"Ytrahet", {"Ytråhet ", "  mm  "}},
                        {"KsiBojar", {"KSI böjar", "stötmotst"}},
                        {"KvUtbFord", {"KV", "Utbytbar", "Fördelning", "Max m/s"}},
                        {"KvEjUtbFord", {"KV", "Ej utbytbar", "Fördelning", "Max m/s"}},
                        {"KvUtbKoppl", {"KV", "Utbytbar", "Koppling", "Max m/s"}},
                        {"KvEjUtbKoppl", {"KV", "Ej utbytbar", "Koppling", "Max m/s"}},
                        {"VvUtbFord", {"VV", "Utbytbar", "Fördelning", "Max m/s"}},
                        {"VvEjUtbFord", {"VV", "Ej utbytbar", "Fördelning", "Max m/s"}},
                        {"VvUtbKoppl", {"VV", "Utbytbar", "Koppling", "Max m/s"}},
                        {"VvEjUtbKoppl", {"VV", "Ej utbytbar", "Koppling", "Max m/s"}},
                        {"VvcUtb", {"VVC", "Utbytbar", "Max m/s"}},
                        {"VvcEjUtb", {"VVC", "Ej utbytbar", "Max m/s"}}},
                       FirstColumn::Number);
}

std::vector<GridColumn> radiatorColumns() {
    return textColumns(radiatorLayout(),
                       {{"Beteckning", {"Beteckning", "Typ-dim.", ""}},
                        {"Hojd", {"Höjd", "", "mm"}},
                        {"Bredd", {"Bredd", "", "mm"}},
                        {"MaxEffekt", {"Max.", "Effekt", "W"}},
                        {"Vattenvolym", {"Vatten-", "volym", "liter"}},
                        {"TilloppTemp", {"Tillopp", "temp  ", "C"}},
                        {"ReturTemp", {"Retur", "temp", "C"}},
                        {"RumsTemp", {"Rums-", "Temp", "C "}},
                        {"NFaktor", {"n-", "faktor", ""}}},
                       FirstColumn::Name);
}

std::vector<GridColumn> absorbentColumns() {
    // The band values read from a file get the decimal separator of the locale.
    return textColumns(absorbentLayout(),
                       {{"Material", {"Absorptionsfaktorer för material", "m2 alt. st", "Rubrik utan frekvensdata"}},
                        {"Abs125", {"125", "Hz"}},
                        {"Abs250", {"250", "Hz"}},
                        {"Abs500", {"500", "Hz"}},
                        {"Abs1000", {"1000", "Hz"}},
                        {"Abs2000", {"2000", "Hz"}},
                        {"Abs4000", {"4000", "Hz"}}},
                       FirstColumn::Name, Entry::DecimalText);
}

// The octave bands of the duct and bend records: the field names' suffix and the header's text.
struct Band {
    // Suffix of the record field names, as in "a1_63" or "Oisol_1k".
    const char* field;
    // Top header text of the band's columns.
    const char* header;
    // Second header row.
    const char* unit;
};
// Eight bands; ductColumns and bendColumns go through them in this order, so the layouts' fields
// must follow it too.
constexpr Band kBands[] = {{"63", "63", "Hz"},   {"125", "125", "Hz"}, {"250", "250", "Hz"}, {"500", "500", "Hz"},
                           {"1k", "1 ", "kHz"}, {"2k", "2 ", "kHz"},  {"4k", "4 ", "kHz"},  {"8k", "8 ", "kHz"}};

std::vector<GridColumn> ductColumns() {
    // Three leading columns, then per band a1 before a2: 3 + 8 × 2 = 19 columns, in the order
    // ductLayout must have.
    std::vector<TextColumn> c{{"Dimension", {"Dimension", "mm"}}, {"Isol", {"Isol.", "mm"}}, {"C1", {"C1"}}};
    for (const Band& band : kBands) {
        c.push_back({std::string("a1_") + band.field, {band.header, band.unit, "a1"}});
        c.push_back({std::string("a2_") + band.field, {band.header, band.unit, "a2"}});
    }
    return textColumns(ductLayout(), c, FirstColumn::Number);
}

std::vector<GridColumn> bendColumns() {
    // Two leading columns, then per band Oisol, In and Ut: 2 + 8 × 3 = 26 columns.
    std::vector<TextColumn> c{{"FrittMatt", {"Fritt mått", "sida ", "mm"}}, {"IsolMin", {"Isol.", "min.", "mm"}}};
    // The headers as the design programs' users know them, their spelling included.
    const char* bandHeaders[] = {"63", "125", "250", "500 ", "1 ", "2 ", "4 ", "8 "};
    const char* uninsulated[] = {"Oisol.", "Oisol", "Oisol", "Oisol", "OIsol", "Oisol", "OIsol", "OIsol"};
    // i indexes bandHeaders and uninsulated too; each has eight entries, one per band.
    for (size_t i = 0; i < std::size(kBands); ++i) {
        const std::string field = kBands[i].field;
        c.push_back({"Oisol_" + field, {bandHeaders[i], kBands[i].unit, uninsulated[i]}});
        c.push_back({"In_" + field, {bandHeaders[i], kBands[i].unit, "In"}});
        c.push_back({"Ut_" + field, {bandHeaders[i], kBands[i].unit, "Ut"}});
    }
    return textColumns(bendLayout(), c, FirstColumn::Number);
}

// Fits checkPipeRows to the NumberCheck signature; the kind is not used.
std::optional<std::string> checkPipe(KindId, const NumberRow* rows, int n) {
    return checkPipeRows(rows, n);
}

// Fits sortPipeRows to the NumberSort signature; the kind is not used.
void sortPipe(KindId, NumberRow* rows, int n) {
    sortPipeRows(rows, n);
}

KindDescription valve(KindId id, std::string_view button, std::string_view caption, std::string_view kindName,
                      std::vector<GridColumn> columns) {
    // Every valve kind gets the shared valve layout, a file-name box of 10 and the same checks and
    // sort. It takes both its carried and its zeroed columns from valveColumns(id), and its file
    // list shows only files of its own valve kind.
    return {.id = id, .buttonName = button, .caption = caption, .kindName = kindName, .nameLength = 10,
            .layout = valveLayout(), .program = DesignProgram::Pipes, .columns = std::move(columns),
            .rowLimit = kMaxStoreRows, .carried = valveColumns(id), .zeroedOnInsert = valveColumns(id),
            .checkNumbers = checkValveRows, .sortNumbers = sortValveRows, .fileList = FileList::SameValveKind,
            .nameCheck = NameCheck::OtherValveKindRefused, .listing = Listing::Valve,
            .startsWithOneRow = true, .notesPathBeforeVersionCheck = false, .columnWidths = evenColumnWidths};
}

// Radiators, absorbents, ducts and bends: rows of texts kept as typed.
KindDescription textKind(KindId id, std::string_view button, std::string_view caption, std::string_view kindName,
                         const RecordLayout& layout, DesignProgram program, std::vector<GridColumn> columns) {
    // Fields not named here keep the struct defaults: no row limit, the FirstRecordReadable file
    // list, ExistingFileIsSaved, cell entry on, no listing.
    return {.id = id, .buttonName = button, .caption = caption, .kindName = kindName, .nameLength = 12,
            .layout = layout, .program = program, .columns = std::move(columns)};
}

// Ducts and bends: their records keep the kind name they were read with.
KindDescription acousticsPart(KindId id, std::string_view button, std::string_view caption, std::string_view kindName,
                              const RecordLayout& layout, std::vector<GridColumn> columns, ColumnWidths widths,
                              KindDescription::KeyWords key) {
    // Starts from textKind's defaults and overrides what the two acoustics parts share: hidden
    // button, every file name listed, no command-line opening, an empty row after the rows read,
    // and the kind name of the last record read written back.
    KindDescription k = textKind(id, button, caption, kindName, layout, DesignProgram::Acoustics, std::move(columns));
    k.dormant = true;
    k.fileList = FileList::NamesOnly;
    k.nameCheck = NameCheck::OtherValveKindRefused;
    k.kindNameRule = KindNameRule::LastRecordRead;
    k.listing = Listing::Blank;
    k.opensFromCommandLine = false;
    k.emptyRowAfterRows = true;
    k.restoresRowAfterSave = true;
    k.columnWidths = widths;
    k.key = key;
    return k;
}

std::vector<KindDescription> makeTable() {
    // Pushed in KindId order, eleven entries, because describe finds a kind by its enum value used
    // as an index.
    std::vector<KindDescription> t;
    t.push_back(valve(KindId::Stryp, "StrypVentilButton", "S&trypventil", "Stryp", strypColumns()));
    t.push_back(valve(KindId::Styr, "StyrVentilButton", "St&yrVentil", "Styr", styrColumns()));
    t.push_back(valve(KindId::FastKv, "FastKvButton", "M&ätenhet", "FastKv", fastKvColumns()));
    t.push_back(valve(KindId::Diff, "DiffTrycksButton", "D&iff.Trycksventil", "Diff", diffColumns()));
    t.push_back(valve(KindId::Avst, "AvstButton", "A&vstängningsventil", "Avst", avstColumns()));

    // The pipe kind carries every column of kPipeColumns when rows move.
    const std::vector<int> pipeCarried(std::begin(kPipeColumns), std::end(kPipeColumns));
    // Unlike the valves, a new pipe row zeroes only the inner diameter. It keeps the default
    // FirstRecordReadable file list and the ExistingFileIsSaved name check.
    t.push_back({.id = KindId::Pipe, .buttonName = "RoerButton", .caption = "R&ör värme och kyla", .kindName = "Rör",
                 .nameLength = 10, .layout = pipeLayout(), .program = DesignProgram::Pipes,
                 .columns = pipeColumns(), .rowLimit = kMaxStoreRows, .carried = pipeCarried,
                 // A new row keeps the roughness, pressure drop and loss coefficient of the row below.
                 .zeroedOnInsert = {kInvDiam}, .checkNumbers = checkPipe, .sortNumbers = sortPipe,
                 .listing = Listing::Pipe, .keepsDrivePressureText = true, .startsWithOneRow = true,
                 .notesPathBeforeVersionCheck = false, .columnWidths = evenColumnWidths});

    // Tap water shares the kind name "Rör" with pipes; kindOfFile still tells them apart, since it
    // compares layouts. Its checks and sort work on texts, inserted rows copy cells from column 3,
    // and its question-save path does not sort.
    t.push_back({.id = KindId::TapWater, .buttonName = "TappRorButton", .caption = "Rör tappvatten", .kindName = "Rör",
                 .nameLength = 10, .layout = tapWaterLayout(), .program = DesignProgram::TapWater, .fixedRows = 4,
                 .columns = tapWaterColumns(), .checkTexts = checkTapWaterRows, .sortTexts = sortTapWaterRows,
                 .fileList = FileList::NamesOnly, .nameCheck = NameCheck::OtherValveKindRefused,
                 .listing = Listing::None, .keepsDrivePressureText = true, .startsWithOneRow = true,
                 .notesPathBeforeVersionCheck = false, .insertCopiesFromColumn = 3, .sortsOnQuestionSave = false,
                 .columnWidths = tapWaterColumnWidths, .paint = tapWaterPaint,
                 .key = {"ingen dimension", "en dimension"}});

    KindDescription radiator = textKind(KindId::Radiator, "RadiatorButton", "&Radiator", "radiator", radiatorLayout(),
                                        DesignProgram::Heat, radiatorColumns());
    radiator.listing = Listing::Radiator;
    radiator.cellEntry = false;
    radiator.hasBuilder = true;
    // The copied columns are record indices looked up by name, so they follow the layout if its
    // field order changes.
    const RecordLayout& record = radiatorLayout();
    radiator.copiedFromRowAbove = {record.column("Hojd"), record.column("TilloppTemp"), record.column("ReturTemp"),
                                   record.column("RumsTemp"), record.column("NFaktor")};
    radiator.restoresRowAfterSave = true;
    radiator.columnWidths = radiatorColumnWidths;
    radiator.key = {"ingen beteckning", "en beteckning"};
    t.push_back(std::move(radiator));

    // Absorbents take over cell entry, row restore after save and a paint rule for heading rows
    // from the text defaults; the columns themselves come from absorbentColumns.
    KindDescription absorbent = textKind(KindId::Absorbent, "AbsorbentButton", "Ljudabsorbenter", "absorbent",
                                         absorbentLayout(), DesignProgram::Acoustics, absorbentColumns());
    absorbent.listing = Listing::Absorbent;
    absorbent.cellEntry = false;
    absorbent.restoresRowAfterSave = true;
    absorbent.columnWidths = absorbentColumnWidths;
    absorbent.paint = absorbentPaint;
    absorbent.key = {"inget materialnamn", "ett materialnamn"};
    t.push_back(std::move(absorbent));

    // Ducts and bends: no design program reads them yet, so their buttons stay hidden.
    t.push_back(acousticsPart(KindId::Duct, "KanalButton", "Kanaler", "kanal", ductLayout(), ductColumns(),
                              ductColumnWidths, {"ingen dimension", "en dimension"}));
    t.push_back(acousticsPart(KindId::Bend, "BojKanalButton", "Böjar", "kanalboj", bendLayout(), bendColumns(),
                              bendColumnWidths, {"inget fritt mått", "ett fritt mått"}));
    return t;
}

} // namespace

const std::vector<KindDescription>& kindTable() {
    // Built on the first call with thread-safe static initialisation; if makeTable throws, the
    // exception reaches that caller and the next call tries again.
    static const std::vector<KindDescription> table = makeTable();
    return table;
}

const KindDescription& describe(KindId id) {
    // No range check: any KindId value up to Bend is valid, because the table holds exactly
    // kKindCount entries in enum order.
    return kindTable()[static_cast<size_t>(id)];
}

std::string valveKindNames() {
    std::vector<std::string_view> names;
    for (const KindDescription& k : kindTable())
        if (k.isValve()) names.push_back(k.kindName);
    std::string list;
    // The first name gets no prefix, the last " eller " and the others ", "; two names give "Stryp
    // eller Styr", one name gives just that name.
    for (size_t i = 0; i < names.size(); ++i)
        list += (i == 0 ? "" : i + 1 == names.size() ? " eller " : ", ") + std::string(names[i]);
    return list;
}

std::optional<KindId> valveKindByName(const std::string& name) {
    // Both sides go through utf8Lower, so "STRYP" matches "Stryp"; the first valve kind in table
    // order that matches wins.
    std::string lower = utf8Lower(name);
    for (const KindDescription& k : kindTable())
        if (k.isValve() && utf8Lower(std::string(k.kindName)) == lower) return k.id;
    return std::nullopt;
}

std::optional<KindId> kindOfFile(const RecordLayout& layout, const std::string& kindName) {
    // A valve file's kind comes from the kind name its records hold; any other file's kind is the
    // first table entry whose layout is the very same object, since addresses are compared.
    if (layout.family == FileFamily::Valve) return valveKindByName(kindName);
    for (const KindDescription& k : kindTable())
        if (&k.layout == &layout) return k.id;
    return std::nullopt;
}

std::string cellText(const GridColumn& column, const NumberRow& row) {
    // Only the ten-character limit that cellTextWithin adds constrains the text.
    return cellTextWithin(column, row, [](const std::string&) { return true; });
}

std::string cellTextWithin(const GridColumn& column, const NumberRow& row, const TextFits& fits) {
    // Any Int16 field shows row.dim; scale, width and decimals do not apply to it.
    if (column.field->type == FieldType::Int16) return std::to_string(row.dim);
    // The stored value times the column's scale goes to fixedWithin. The text must pass the
    // caller's fits and also be at most kCellCharacters long.
    return fixedWithin(row.number(*column.field) * column.scale, column.width, column.decimals,
                       bothFit(fits, [](const std::string& s) { return s.size() <= kCellCharacters; }));
}

void enterCellText(const GridColumn& column, NumberRow& row, const std::string& converted, char separator) {
    if (column.field->type == FieldType::Int16) {
        // An empty text stores 0 rather than failing.
        row.dim = converted.empty() ? 0 : parseInt16(converted);
        return;
    }
    float value = 0;
    if (!converted.empty()) {
        // Thousandths: a typed 21.6 becomes 0.0216 through parseReal, then is narrowed by
        // toSingle. IntAsReal accepts only an integer and converts it to float. Every other entry
        // goes through parseSingle with the separator.
        switch (column.entry) {
        case Entry::IntAsReal: value = static_cast<float>(parseInteger(converted)); break;
        case Entry::Thousandths: value = toSingle(parseReal(converted, separator) / 1000.0, converted); break;
        default: value = parseSingle(converted, separator); break;
        }
    }
    // The value lands in the Single slot the field names.
    row.v[column.field->single] = value;
}

std::string fieldText(const FieldSpec& field, const NumberRow& row, char separator) {
    if (field.type == FieldType::Int16) return std::to_string(row.dim);
    std::string text = singleText(row.v[field.single]);
    // singleText writes a point, so only that one character changes: "0.0216" with ',' becomes
    // "0,0216".
    if (auto point = text.find('.'); point != std::string::npos) text[point] = separator;
    return text;
}

// The grammar of typed numbers, but straight into single precision: a value goes out as the
// shortest text that reads back to it, and must read back to the same bits.
void enterFieldText(const FieldSpec& field, NumberRow& row, const std::string& text, char separator) {
    // Digit groups go first, so "1 200" is parsed as 1200; a text that is empty after that stores
    // 0.
    const std::string number = withoutDigitGroups(text);
    if (field.type == FieldType::Int16)
        row.dim = number.empty() ? 0 : parseInt16(number);
    else
        row.v[field.single] = number.empty() ? 0 : parseSingle(number, separator);
}

bool numberLongerThanField(const GridColumn& column, const FieldSpec& field, std::string_view stored) {
    // A number is ASCII: its length in characters is its length in bytes.
    return column.holdsNumbers && stored.size() > static_cast<size_t>(field.capacity) && isCanonicalNumber(stored);
}

std::string numberLongerThanFieldReason(const FieldSpec& field, std::string_view stored) {
    return "talet " + std::string(stored) + " har fler än " + std::to_string(field.capacity) + " tecken och ryms inte i fältet";
}

namespace {

char otherSeparator(char separator) {
    // A comma gives a point; every other separator, not only the point, gives a comma.
    return separator == ',' ? '.' : ',';
}

// The written form without digit groups: a plain number, then an exponent or nothing.
bool isUngroupedNumber(std::string_view text, char separator) {
    // The mantissa may have leading zeros. The exponent needs one sign at most and at least one
    // digit: "5,5E-05" passes with ',', while "5,5E" and "E5" fail.
    const size_t e = text.find_first_of("eE");
    if (!isPlainNumber(text.substr(0, e), separator, true)) return false;
    if (e == std::string_view::npos) return true;
    std::string_view exponent = text.substr(e + 1);
    if (!exponent.empty() && (exponent[0] == '+' || exponent[0] == '-')) exponent.remove_prefix(1);
    return !exponent.empty() && std::all_of(exponent.begin(), exponent.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A number grouped with `mark` ("1,000,000.5") without its marks: one to three digits, then
// the mark and three digits at least once, then anything but a digit; none for another text.
std::optional<std::string> withoutGroupMarks(std::string_view text, char mark) {
    // A trace of "1,000,000.5" with ',' gives runs 1, 3 and 3 with two marks and stops at '.',
    // returning "1000000" + ".5". "12,34" ends with a run of 2 and gives none.
    std::string ungrouped;
    size_t i = !text.empty() && text[0] == '-' ? 1 : 0;
    ungrouped.append(text.substr(0, i));
    size_t run = 0; // digits since the start or the last mark
    int marks = 0;
    for (; i < text.size(); ++i) {
        if (text[i] >= '0' && text[i] <= '9') {
            ungrouped += text[i];
            ++run;
        } else if (text[i] == mark && run >= 1 && run <= 3 && (marks == 0 || run == 3)) {
            ++marks;
            run = 0;
        } else {
            break;
        }
    }
    // At least one mark and a full last group are required; anything after the stopping character
    // is appended unchecked.
    if (marks == 0 || run != 3) return std::nullopt;
    return ungrouped.append(text.substr(i));
}

} // namespace

bool isNumberInForm(std::string_view text, char separator) {
    // Digit groups are removed before the check, so "1 200,5" passes for ','.
    return isUngroupedNumber(withoutDigitGroups(std::string(text)), separator);
}

std::optional<std::string> numberOfOtherForm(std::string_view text, char separator) {
    const char other = otherSeparator(separator);
    // Most texts hold no other separator at all.
    if (text.find(other) == std::string_view::npos) return std::nullopt;
    // If the whole text reads as a number with the other separator, each occurrence of that
    // separator becomes the table's: "1,000" with '.' becomes "1.000".
    if (isNumberInForm(text, other)) {
        std::string number(text);
        std::replace(number.begin(), number.end(), other, separator);
        return number;
    }
    // Otherwise the other separator is tried as a group mark: "1,000.5" with '.' loses its commas
    // to give "1000.5", which must then read as a number in the table's own form.
    auto ungrouped = withoutGroupMarks(text, other);
    if (ungrouped && isNumberInForm(*ungrouped, separator)) return ungrouped;
    return std::nullopt;
}

std::string exchangedText(const GridColumn& column, const std::string& stored, char separator) {
    // Texts outside number columns, and non-canonical texts such as "1,30", are returned
    // unchanged.
    if (!column.holdsNumbers || !isCanonicalNumber(stored)) return stored;
    std::string text = stored;
    // A canonical number has at most one point, so "1.30" with ',' becomes "1,30".
    if (auto point = text.find('.'); point != std::string::npos) text[point] = separator;
    return text;
}

bool storedAsExchanged(const GridColumn& column, std::string_view exchanged, char separator) {
    // Texts outside number columns are always stored as given.
    if (!column.holdsNumbers) return true;
    // Without a byte that begins a group mark (a blank, a no-break space or a narrow one) a
    // text is its own text without digit groups; then only a separator other than the point
    // can change.
    const bool mayHaveGroups =
        std::any_of(exchanged.begin(), exchanged.end(), [](char c) { return c == ' ' || c == '\xC2' || c == '\xE2'; });
    // With the point as separator, a text without group bytes is always kept. With a comma, "1.30"
    // is kept, while "1,30" gives false and goes through the full conversion.
    return !mayHaveGroups && (separator == '.' || exchanged.find(separator) == std::string_view::npos);
}

std::string storedText(const GridColumn& column, const std::string& exchanged, char separator) {
    if (storedAsExchanged(column, exchanged, separator)) return exchanged;
    // "1 200,5" with ',' loses its group to become "1200,5", passes as ungrouped, and has its
    // comma turned into a point: "1200.5". A text that is not such a number comes back exactly as
    // given, groups included.
    std::string text = withoutDigitGroups(exchanged);
    if (!isUngroupedNumber(text, separator)) return exchanged;
    if (auto sep = text.find(separator); sep != std::string::npos) text[sep] = '.';
    return text;
}

} // namespace belmora
