#include "workspace/text_kinds.h"

#include "materials/tapwater.h"
#include "platform/errors.h"

namespace belmora {

namespace {

using Headers = std::vector<std::vector<const char*>>; // [column][row]

const Headers& headersOf(KindId kind) {
    static const Headers tapWater{
        {"Dim"}, {"Inv. Diam.", "  mm   "}, {"Ytråhet ", "  mm  "}, {"KSI böjar", "stötmotst"},
        {"KV", "Utbytbar", "Fördelning", "Max m/s"}, {"KV", "Ej utbytbar", "Fördelning", "Max m/s"},
        {"KV", "Utbytbar", "Koppling", "Max m/s"}, {"KV", "Ej utbytbar", "Koppling", "Max m/s"},
        {"VV", "Utbytbar", "Fördelning", "Max m/s"}, {"VV", "Ej utbytbar", "Fördelning", "Max m/s"},
        {"VV", "Utbytbar", "Koppling", "Max m/s"}, {"VV", "Ej utbytbar", "Koppling", "Max m/s"},
        {"VVC", "Utbytbar", "Max m/s"}, {"VVC", "Ej utbytbar", "Max m/s"}};
    static const Headers radiator{
        {"Beteckning", "Typ-dim.", ""}, {"Höjd", "", "mm"}, {"Bredd", "", "mm"}, {"Max.", "Effekt", "W"},
        {"Vatten-", "volym", "liter"}, {"Tillopp", "temp  ", "C"}, {"Retur", "temp", "C"},
        {"Rums-", "Temp", "C "}, {"n-", "faktor", ""}};
    static const Headers absorbent{
        {"Absorptionsfaktorer för material", "m2 alt. st", "Rubrik utan frekvensdata"},
        {"125", "Hz"}, {"250", "Hz"}, {"500", "Hz"}, {"1000", "Hz"}, {"2000", "Hz"}, {"4000", "Hz"}};
    static const Headers duct = [] {
        Headers h{{"Dimension", "mm"}, {"Isol.", "mm"}, {"C1"}};
        for (const char* band : {"63", "125", "250", "500", "1 ", "2 ", "4 ", "8 "}) {
            const char* unit = std::string(band).size() == 2 && band[1] == ' ' ? "kHz" : "Hz";
            h.push_back({band, unit, "a1"});
            h.push_back({band, unit, "a2"});
        }
        return h;
    }();
    static const Headers bend = [] {
        Headers h{{"Fritt mått", "sida ", "mm"}, {"Isol.", "min.", "mm"}};
        const char* bands[] = {"63", "125", "250", "500 ", "1 ", "2 ", "4 ", "8 "};
        const char* uninsulated[] = {"Oisol.", "Oisol", "Oisol", "Oisol", "OIsol", "Oisol", "OIsol", "OIsol"};
        for (int i = 0; i < 8; ++i) {
            const char* unit = i < 4 ? "Hz" : "kHz";
            h.push_back({bands[i], unit, uninsulated[i]});
            h.push_back({bands[i], unit, "In"});
            h.push_back({bands[i], unit, "Ut"});
        }
        return h;
    }();
    switch (kind) {
    case KindId::TapWater: return tapWater;
    case KindId::Radiator: return radiator;
    case KindId::Absorbent: return absorbent;
    case KindId::Duct: return duct;
    default: return bend;
    }
}

// The grid's data rows as the rows of a file.
class GridRows : public TextRowSource {
public:
    GridRows(const Grid& grid, int firstRow) : grid_(grid), first_(firstRow) {}
    int rowCount() const override { return grid_.rowCount() - first_; }
    const std::string& cell(int row, int col) const override { return grid_.cell(col, first_ + row); }

private:
    const Grid& grid_;
    int first_;
};

} // namespace

void TextKind::prepareGrid() {
    Grid& g = w.StringGrid1;
    g.setColCount(columnCount());
    g.setFixedRows(firstRow());
    if (kind == KindId::TapWater) {
        g.setRowCount(5);
        g.clearCells(0, columnCount() - 1, 0, 5);
    } else {
        g.clearCells(0, columnCount() - 1, 0, g.rowCount() - 1);
    }
}

void TextKind::writeHeaders() {
    const Headers& h = headersOf(kind);
    for (size_t c = 0; c < h.size(); ++c)
        for (size_t r = 0; r < h[c].size(); ++r) w.StringGrid1.setCell(static_cast<int>(c), static_cast<int>(r), h[c][r]);
}

void TextKind::read() {
    if (w.ComboBox1.text().empty()) return;
    const RecordLayout& layout = info().layout;
    const std::string path = w.boxFilePath(std::string(layout.extension));
    if (kind != KindId::TapWater) w.state.currentPath = path;
    TextFile file = decodeTextFile(layout, readWholeFile(path), path);
    if (file.header.version != layout.version) {
        w.beep();
        w.ask(MessageKind::Plain, MessageButtons::Ok, versionMessage(layout, file.header.version));
        return;
    }
    w.state.currentPath = path;
    w.Inform1.setText(file.header.info1);
    w.Inform2.setText(file.header.info2);
    fillRows(file);
    w.state.unsavedChanges = false;
    w.CaptionSparaKnapp();
}

void TextKind::fillRows(TextFile& file) {
    Grid& g = w.StringGrid1;
    const int n = static_cast<int>(file.rows.size());
    const bool emptyRowAfter = kind == KindId::Duct || kind == KindId::Bend;
    g.beginUpdate();
    g.setRowCount(firstRow() + n + (emptyRowAfter ? 1 : 0));
    for (int i = 0; i < n; ++i) {
        auto& row = file.rows[i];
        for (int c = 0; c < columnCount(); ++c) {
            std::string text = std::move(row[c]);
            if (kind == KindId::Absorbent && c >= 1) text = w.DecimalFormat(text);
            g.setCell(c, firstRow() + i, std::move(text));
        }
    }
    if (emptyRowAfter) g.clearCells(0, columnCount() - 1, firstRow() + n, firstRow() + n);
    g.endUpdate();
    if (kind == KindId::Radiator || kind == KindId::Absorbent) w.state.rowCount = n + 1;
    if (emptyRowAfter) {
        w.state.rowCount = 1;
        if (n > 0) w.state.kindName = file.lastKindName;
    }
}

std::vector<std::vector<std::string>> TextKind::dataRows() const {
    const Grid& g = w.StringGrid1;
    std::vector<std::vector<std::string>> rows;
    for (int r = firstRow(); r < g.rowCount(); ++r) {
        std::vector<std::string> row;
        for (int c = 0; c < columnCount(); ++c) row.push_back(g.cell(c, r));
        rows.push_back(std::move(row));
    }
    return rows;
}

void TextKind::putDataRows(const std::vector<std::vector<std::string>>& rows) {
    Grid& g = w.StringGrid1;
    g.beginUpdate();
    for (size_t r = 0; r < rows.size(); ++r)
        for (int c = 0; c < columnCount(); ++c) g.setCell(c, firstRow() + static_cast<int>(r), rows[r][c]);
    g.endUpdate();
}

bool TextKind::check() {
    w.state.checkFailed = false;
    if (kind != KindId::TapWater) return true;
    auto rows = dataRows();
    auto refusal = checkTapWaterRows(rows, w.state.decimalMode);
    putDataRows(rows);
    w.state.checkFailed = refusal.has_value();
    if (refusal) w.ask(MessageKind::Plain, MessageButtons::Ok, *refusal);
    return !refusal;
}

void TextKind::sort() {
    if (kind != KindId::TapWater) return;
    auto rows = dataRows();
    try {
        sortTapWaterRows(rows, w.localeSeparator());
    } catch (const ConversionError&) {
        putDataRows(rows); // rows exchanged until then stay exchanged
        throw;
    }
    putDataRows(rows);
}

void TextKind::write() {
    const RecordLayout& layout = info().layout;
    const std::string path = w.boxFilePath(std::string(layout.extension));
    GridRows rows(w.StringGrid1, firstRow());
    writeFileAtomically(path, encodeTextFile(layout, rows, w.Inform1.text(), w.Inform2.text(), w.state.kindName));
    w.state.currentPath = path;
    w.state.unsavedChanges = false;
    w.state.savedFile = true;
    w.KnappEnabled();
}

void TextKind::insertRow(int rad) {
    Grid& g = w.StringGrid1;
    w.state.rowCount = g.rowCount();
    const int cols = columnCount();
    // Duct bends insert where the user points, like ducts.
    g.beginUpdate();
    g.shiftRows(rad + 1, g.rowCount() - 1, +1, cols);
    g.clearCells(0, cols - 1, rad + 1, rad + 1);
    if (kind == KindId::TapWater && rad > firstRow() + 1)
        for (int c = 3; c < cols; ++c) g.setCell(c, rad + 1, g.cell(c, rad));
    g.endUpdate();
}

void TextKind::removeRow(int s) {
    Grid& g = w.StringGrid1;
    g.beginUpdate();
    g.shiftRows(s + 1, g.rowCount(), -1, columnCount());
    g.setRowCount(g.rowCount() - 1);
    g.endUpdate();
}

void TextKind::columnWidths() {
    Grid& g = w.StringGrid1;
    ScreenMetrics& metrics = w.platform().metrics;
    const int n = g.colCount();
    const int lines = Grid::kGridLineWidth * n;
    const bool bar = g.showsVerticalScrollBar();
    const int m = bar ? metrics.verticalScrollBarWidth() + 2 : 3;
    auto headerWidth = [&](int col, int row) { return metrics.gridTextWidth(g.cell(col, row)) + 7; };
    switch (kind) {
    case KindId::TapWater: {
        g.setColCount(14);
        g.setDefaultColWidth(headerWidth(5, 1));
        break;
    }
    case KindId::Radiator: {
        const int a = headerWidth(4, 0), b = headerWidth(7, 0);
        for (int c : {4, 5}) g.setColWidth(c, a);
        for (int c : {1, 2, 3, 6, 7, 8}) g.setColWidth(c, b);
        g.setColWidth(0, bar ? g.width - 6 * b - 2 * a - lines - m - 1 : g.width - 6 * b - 2 * a - lines - 3);
        break;
    }
    case KindId::Absorbent: {
        const int c6 = headerWidth(6, 0);
        for (int c = 1; c <= 6; ++c) g.setColWidth(c, c6);
        g.setColWidth(0, g.width - 6 * c6 - lines - m);
        break;
    }
    case KindId::Duct: {
        g.setColCount(19);
        const int e = metrics.gridTextWidth("500 ") + 5;
        for (int c = 1; c <= 18; ++c) g.setColWidth(c, e);
        g.setColWidth(0, g.width - 18 * e - 18 * Grid::kGridLineWidth - m);
        break;
    }
    default: {
        g.setColCount(26);
        const int e = metrics.gridTextWidth("500") + 5;
        for (int c = 1; c <= 25; ++c) g.setColWidth(c, e);
        g.setColWidth(0, metrics.gridTextWidth(g.cell(0, 0)));
        break;
    }
    }
}

CellPaint TextKind::paint(int col, int row) const {
    const Grid& g = w.StringGrid1;
    if (row < firstRow()) return CellPaint::Standard;
    if (kind == KindId::Absorbent && g.cell(1, row).empty()) return CellPaint::HeadingGreenCentred;
    if (kind == KindId::TapWater && g.cell(col, row).empty() && (!g.cell(0, row).empty() || !g.cell(4, row).empty()))
        return CellPaint::EmptyRed;
    return CellPaint::Standard;
}

} // namespace belmora
