/*
 * Builds a list of sectional radiators from one described model and writes one row per section
 * count into the main radiator grid. roleOf recognises each column of the designation grid by its
 * header texts, so moved columns keep their meaning. gather reads the data row. appendDesignation
 * composes a designation in the current column order and width style. Uppdatera uses these to show
 * a preview for the smallest count. SkapaButtonClick checks for required cells and then passes
 * SkapaSektionsRadiator to the host: it makes every radiator, checks that computed numbers fit
 * their fields, and only then writes rows. The red painting of empty cells and the required-cell
 * check use the same predicates.
 */
#include "tools/inmatnhlp.h"

#include <algorithm>
#include <cmath>

#include "materials/kinds.h"
#include "materials/numbers.h"
#include "materials/records.h"
#include "platform/errors.h"
#include "platform/event_boundary.h"

namespace belmora {

namespace {

const std::string kFillRedCells = "Fyll i röda fält";
// The width of one ordinary designation column: eleven letters x.
const std::string kColumnWidthSample = "xxxxxxxxxxx";
const std::string kHidden = "visa ej";

// What a column of the designation grid holds, told by its header texts wherever it stands.
enum class Role { Type, Count, ShownWidth, HiddenWidth, Height, Output, Volume, Separator };

// The tests run in order. Count and the width columns are matched before height, so a height
// column marked "visa ej" in row 2 still reads as Height because its top is not "sektion". Any
// header that matches nothing, such as "mellan"/"tecken", is a separator.
Role roleOf(const Grid& grid, int col) {
    const std::string top(grid.cell(col, 0));
    const std::string bottom(grid.cell(col, 2));
    if (bottom == "min-max") return Role::Count;
    if (bottom == "visa") return Role::ShownWidth;
    if (top == "sektion" && bottom == kHidden) return Role::HiddenWidth;
    if (top == "höjd") return Role::Height;
    if (bottom == "Watt") return Role::Output;
    if (bottom == "liter") return Role::Volume;
    if (top == "Typ") return Role::Type;
    return Role::Separator;
}

bool isWidth(Role role) {
    return role == Role::ShownWidth || role == Role::HiddenWidth;
}

// Output and volume of a whole radiator must stay within the number range.
double checkedProduct(const std::string& perSection, double product) {
    // Bounding the product keeps roundHalfEven's result within long long; NaN fails the test as
    // well.
    if (!(std::fabs(product) < 9.0e18)) throw ConversionError(perSection, false);
    return product;
}

} // namespace

TInmatnHlp::TInmatnHlp(Platform platform, RadiatorGridHost& host) : platform_(platform), host_(host) {
    FormCreate();
}

void TInmatnHlp::FormCreate() {
    Caption = "Skapa databas för radiatorer";
    GroupBox1.setCaption("Data för radiatorer");
    Label3.setCaption("Flytta kolumner till den ordning  som dom skall redovisas. "
                      "Mellantecken kan vara x eller  -  eller  mellanslag");
    Label4.setCaption("Visa utseende:");
    Granska.setCaption("................");
    SkapaButton.setCaption("Skapa");
    NfaktorButton.setCaption("n-faktor");
    VisaHojdCheckBox.setCaption("Visa höjd");
    // Checked before setUpDesignationGrid, which reads the box to decide whether the height column
    // starts hidden.
    VisaHojdCheckBox.setChecked(true);
    RadiatorBredd.setCaption("Radiatorbeteckning - Visa");
    RadiatorBredd.setItems({"Antal sektioner och sektionsbredd", "Antal sektioner",
                            "Antal sektioner och totalbredd ", "Endast totalbredd"});
    RadiatorBredd.choose(CountAndSectionWidth);
    placeControls();
    setUpDesignationGrid();
    setUpParameterGrid();

    VisaHojdCheckBox.onClick = [this] { VisaHojdCheckBoxClick(); };
    RadiatorBredd.onClick = [this] { RadiatorBreddClick(); };
    StringGrid1.onSelectCell = [this](int col, int row) { StringGrid1SelectCell(col, row); };
}

void TInmatnHlp::placeControls() {
    // GroupBox1 lies in the window; the others lie in GroupBox1.
    GroupBox1.setBounds(0, 4, 657, 207);
    Label3.setBounds(8, 16, 496, 13);
    StringGrid1.setBounds(6, 30, 626, 79);
    Label4.setBounds(6, 114, 70, 13);
    Granska.setBounds(6, 128, 48, 13);
    SkapaButton.setBounds(6, 170, 75, 25);
    NfaktorButton.setBounds(108, 170, 75, 25);
    VisaHojdCheckBox.setBounds(204, 116, 73, 17);
    StringGrid2.setBounds(202, 138, 211, 61);
    RadiatorBredd.setBounds(430, 116, 196, 83);
}

void TInmatnHlp::setUpDesignationGrid() {
    StringGrid1.setColCount(11);
    StringGrid1.setFixedRows(3);
    StringGrid1.setRowCount(4);
    StringGrid1.setDefaultColWidth(55);
    const char* const headers[11][3] = {
        {"Typ", "", ""},
        {"mellan", "tecken", ""},
        {"sektion", "antal st", "min-max"},
        {"mellan", "tecken", ""},
        {"sektion", "bredd mm", "visa"},
        {"sektion", "bredd mm", "visa ej"},
        {"mellan", "tecken", ""},
        {"höjd", "", ""},
        {"mellan", "tecken", ""},
        {"effekt", "/sektion", "Watt"},
        {"volym", "/sektion", "liter"},
    };
    for (int col = 0; col < 11; ++col)
        for (int row = 0; row < 3; ++row) StringGrid1.setCell(col, row, headers[col][row]);
    // Row 2 of the height column carries the hidden mark; appendDesignation and
    // VisaHojdCheckBoxClick both work through this header text.
    if (!VisaHojdCheckBox.checked()) StringGrid1.setCell(7, 2, kHidden);
}

void TInmatnHlp::setUpParameterGrid() {
    StringGrid2.setColCount(4);
    StringGrid2.setFixedRows(2);
    StringGrid2.setRowCount(3);
    StringGrid2.setDefaultColWidth(50);
    const char* const headers[4][2] = {{"Tillopps", "Temp."}, {"Retur", "Temp."}, {"Rums", "Temp."}, {"n-", "faktor"}};
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 2; ++row) StringGrid2.setCell(col, row, headers[col][row]);
    StringGrid2.setCell(0, 2, "55");
    StringGrid2.setCell(1, 2, "45");
    StringGrid2.setCell(2, 2, "20");
}

void TInmatnHlp::FormConstrainedResize() {
    Kolumner();
}

void TInmatnHlp::Kolumner() {
    // When several columns read as Type, the last one found gets the wide width.
    int typeCol = 0;
    for (int col = 0; col < StringGrid1.colCount(); ++col)
        if (roleOf(StringGrid1, col) == Role::Type) typeCol = col;
    const int width = platform_.metrics.gridTextWidth(kColumnWidthSample);
    for (int col = 0; col < StringGrid1.colCount(); ++col) StringGrid1.setColWidth(col, width);
    // The type column takes the rest of the row, but never less than an ordinary column.
    const int rest = StringGrid1.width - designationGridWidthNeeded() + width;
    StringGrid1.setColWidth(typeCol, std::max(rest, width));

    const int lines = Grid::kGridLineWidth * StringGrid2.colCount();
    const int quarter = static_cast<int>(roundHalfEven((StringGrid2.width - lines) / 4.0));
    for (int col = 1; col < 4; ++col) StringGrid2.setColWidth(col, quarter);
    StringGrid2.setColWidth(0, StringGrid2.width - 3 * StringGrid2.colWidth(1) - lines - 4);
}

int TInmatnHlp::designationGridWidthNeeded() const {
    // Every column as wide as the sample text, each with its grid line, and a small margin.
    const int width = platform_.metrics.gridTextWidth(kColumnWidthSample);
    return StringGrid1.colCount() * (width + Grid::kGridLineWidth) + 5;
}

TInmatnHlp::Gathered TInmatnHlp::gather() const {
    Gathered values;
    const int row = dataRow();
    for (int col = 0; col < StringGrid1.colCount(); ++col) {
        const std::string text(StringGrid1.cell(col, row));
        switch (roleOf(StringGrid1, col)) {
        case Role::Count:
            // "4-20" gives smallest "4" and largest "20". A text without a dash leaves both empty,
            // so the later integer conversion fails.
            if (!text.empty()) {
                const auto dash = text.find('-');
                values.smallest = dash == std::string::npos ? "" : text.substr(0, dash);
                values.largest = dash == std::string::npos ? "" : text.substr(dash + 1);
            }
            break;
        case Role::ShownWidth: values.shownWidth = text; break;
        case Role::HiddenWidth: values.hiddenWidth = text; break;
        // Output and volume are passed through the host's DecimalFormat, before appendRadiator
        // parses them with the locale separator.
        case Role::Output: values.output = host_.DecimalFormat(text); break;
        case Role::Volume: values.volume = host_.DecimalFormat(text); break;
        case Role::Height: values.height = text; break;
        case Role::Type:
        case Role::Separator: break;
        }
    }
    // A leading zero on the smallest count pads all counts below 10. Example: "04-12" gives 04 …
    // 09, then 10, 11 and 12.
    values.zeroPrefix = !values.smallest.empty() && values.smallest.front() == '0' ? "0" : "";
    return values;
}

void TInmatnHlp::appendDesignation(std::string& out, const std::string& countText,
                                   const std::function<long long()>& totalWidth) const {
    const int style = RadiatorBredd.itemIndex();
    const int row = dataRow();
    for (int col = 0; col < StringGrid1.colCount(); ++col) {
        const std::string text(StringGrid1.cell(col, row));
        switch (roleOf(StringGrid1, col)) {
        case Role::Count:
            // In CountOnly, only the count is written for the count column, and both width columns
            // add nothing.
            out += style == TotalWidthOnly ? std::to_string(totalWidth()) : countText;
            break;
        case Role::ShownWidth:
            if (style == CountAndSectionWidth) out += text;
            break;
        case Role::HiddenWidth:
            if (style == CountAndTotalWidth) out += std::to_string(totalWidth());
            break;
        case Role::Height:
            // Height is skipped when row 2 of its column carries the hidden mark set by the
            // checkbox.
            if (StringGrid1.cell(col, 2) != kHidden) out += text;
            break;
        case Role::Output:
        case Role::Volume: break;
        case Role::Type:
        // Type and separator cells go in as typed, so the separators chosen by the user appear
        // between the pieces.
        case Role::Separator: out += text; break;
        }
    }
}

void TInmatnHlp::Uppdatera() {
    std::string preview;
    try {
        const Gathered values = gather();
        appendDesignation(preview, values.smallest, [&values] {
            // The preview's total width is the smallest count times the hidden-width section
            // width.
            return static_cast<long long>(parseInteger(values.smallest)) * parseInteger(values.hiddenWidth);
        });
    } catch (const ConversionError&) {
        // The preview keeps the designation up to the piece that could not be computed.
    }
    Granska.setCaption(preview);
}

std::vector<TInmatnHlp::RadiatorTexts> TInmatnHlp::radiators() const {
    // gather runs outside the try, so its conversion errors reach the caller. Only the conversions
    // of counts and columns are cut off silently.
    const Gathered values = gather();
    std::vector<RadiatorTexts> made;
    try {
        const long long smallest = parseInteger(values.smallest);
        const long long largest = parseInteger(values.largest);
        // An inclusive range; a smallest above the largest makes no radiators.
        for (long long sections = smallest; sections <= largest; ++sections) {
            const std::string count = sections < 10 ? values.zeroPrefix + std::to_string(sections)
                                                    : std::to_string(sections);
            std::string designation;
            appendDesignation(designation, count, [&values, sections] {
                return parseInteger(values.hiddenWidth) * sections;
            });
            // Pushed before appendRadiator, so a failing conversion leaves this radiator in the
            // list holding only its leading columns.
            made.push_back({designation});
            appendRadiator(made.back(), sections, values);
        }
    } catch (const ConversionError&) {
        // Stops silently; the radiators made so far are written, the last one up to its failing column.
    }
    return made;
}

void TInmatnHlp::appendRadiator(RadiatorTexts& texts, long long sections, const Gathered& values) const {
    texts.push_back(values.height);
    // The shown section width is preferred; the hidden one is used only when the shown cell is
    // empty.
    const std::string& width = values.shownWidth.empty() ? values.hiddenWidth : values.shownWidth;
    texts.push_back(std::to_string(parseInteger(width) * sections));
    const char separator = platform_.locale.decimalSeparator();
    const double output = checkedProduct(values.output, parseReal(values.output, separator) * sections);
    // The whole-radiator output is rounded half to even to whole watts.
    texts.push_back(std::to_string(roundHalfEven(output)));
    // With its point until the fields are checked, as numbers are stored.
    const double volume = checkedProduct(values.volume, parseReal(values.volume, separator) * sections);
    // One decimal with a point; SkapaSektionsRadiator swaps in the locale separator after
    // checkFieldsHold.
    texts.push_back(fixed(volume, 0, 1));
    // The system and exponent typed once in the second grid, in its column order.
    for (int col = 0; col < 4; ++col) texts.emplace_back(StringGrid2.cell(col, StringGrid2.fixedRows()));
}

void TInmatnHlp::checkFieldsHold(const std::vector<RadiatorTexts>& radiators) {
    const RecordLayout& layout = radiatorLayout();
    const KindDescription& kind = describe(KindId::Radiator);
    const std::pair<const char*, const char*> computed[] = {
        {"Bredd", "Bredd"}, {"MaxEffekt", "Max. effekt"}, {"Vattenvolym", "Vattenvolym"}};
    for (const RadiatorTexts& texts : radiators) {
        for (const auto& [name, shownName] : computed) {
            const auto col = static_cast<size_t>(layout.column(name));
            // A radiator cut short before this column is skipped for it. texts[0] is the
            // designation, used to name the radiator in the message.
            if (col < texts.size() && numberLongerThanField(kind.columns[col], layout.columns[col], texts[col]))
                throw BelmoraError("Radiatorn " + texts[0] + ": " + shownName + ": " +
                                   numberLongerThanFieldReason(layout.columns[col], texts[col]) +
                                   ".\rInga radiatorer har skapats.");
        }
    }
}

void TInmatnHlp::SkapaSektionsRadiator() {
    const std::vector<RadiatorTexts> made = radiators();
    // All radiators are checked before any row is written, so a field that is too long leaves the
    // main grid unchanged.
    checkFieldsHold(made);
    const size_t volumeCol = static_cast<size_t>(radiatorLayout().column("Vattenvolym"));
    const char separator = platform_.locale.decimalSeparator();
    Grid& grid = host_.radiatorGrid();
    int row = grid.row();
    // The batch object lives across every write of the loop.
    const Grid::Batch batch(grid);
    // Each radiator is taken by value so its separator can be swapped without touching `made`.
    for (RadiatorTexts texts : made) {
        if (volumeCol < texts.size()) std::replace(texts[volumeCol].begin(), texts[volumeCol].end(), '.', separator);
        row = placeRow(grid, row);
        for (size_t col = 0; col < texts.size(); ++col) host_.writeRadiatorCell(static_cast<int>(col), row, texts[col]);
    }
}

int TInmatnHlp::placeRow(Grid& grid, int row) {
    // An empty selected row takes the first radiator itself.
    if (grid.cell(0, row).empty()) return row;
    host_.LaegTillRad(row);
    grid.selectCell(grid.col(), row + 1);
    return row + 1;
}

bool TInmatnHlp::StringGrid1DrawCell(int col, int row) const {
    if (row != dataRow() || !StringGrid1.cell(col, row).empty()) return false;
    const Role role = roleOf(StringGrid1, col);
    if (role == Role::Separator) return false;
    // Type, count, height (even when hidden), output and volume are always required. Of the two
    // width columns, one filled cell is enough.
    if (!isWidth(role)) return true;
    for (int other = 0; other < StringGrid1.colCount(); ++other)
        if (isWidth(roleOf(StringGrid1, other)) && !StringGrid1.cell(other, row).empty()) return false;
    return true;
}

bool TInmatnHlp::StringGrid2DrawCell(int col, int row) const {
    return row == StringGrid2.fixedRows() && StringGrid2.cell(col, row).empty();
}

bool TInmatnHlp::requiredCellMissing() const {
    for (int col = 0; col < StringGrid1.colCount(); ++col)
        if (StringGrid1DrawCell(col, dataRow())) return true;
    for (int col = 0; col < StringGrid2.colCount(); ++col)
        if (StringGrid2DrawCell(col, StringGrid2.fixedRows())) return true;
    return false;
}

void TInmatnHlp::SkapaButtonClick() {
    // Without a radiator kind selected in the host, the click does nothing and shows no message.
    if (!host_.radiatorKindSelected()) return;
    if (requiredCellMissing()) {
        platform_.messages.show(MessageKind::Plain, MessageButtons::Ok, kFillRedCells);
        return;
    }
    host_.writeRadiatorRows([this] { SkapaSektionsRadiator(); });
}

void TInmatnHlp::NfaktorButtonClick() {
    if (onShowConverter) onShowConverter();
}

void TInmatnHlp::refreshAndRepaint() {
    Uppdatera();
    StringGrid1.notifyView();
}

void TInmatnHlp::StringGrid1ColumnMoved(int from, int to) {
    StringGrid1.moveColumn(from, to);
    // The column is moved first, so the preview follows the new order.
    Uppdatera();
}

void TInmatnHlp::StringGrid1SelectCell(int, int) {
    refreshAndRepaint();
}

void TInmatnHlp::StringGrid1MouseDown() {
    refreshAndRepaint();
}

void TInmatnHlp::StringGrid1DblClick() {
    Uppdatera();
}

void TInmatnHlp::GranskaClick() {
    Uppdatera();
}

void TInmatnHlp::RadiatorBreddClick() {
    Uppdatera();
}

void TInmatnHlp::VisaHojdCheckBoxClick() {
    for (int col = 0; col < StringGrid1.colCount(); ++col)
        if (StringGrid1.cell(col, 0) == "höjd") StringGrid1.setCell(col, 2, VisaHojdCheckBox.checked() ? "" : kHidden);
    Uppdatera();
}

void TInmatnHlp::handleEvent(const std::function<void()>& event) {
    runEvent(platform_.messages, event);
}

} // namespace belmora
