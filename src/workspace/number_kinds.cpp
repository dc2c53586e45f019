#include "workspace/number_kinds.h"

#include <cmath>

#include "materials/pipe.h"
#include "materials/valve.h"
#include "platform/errors.h"

namespace belmora {

namespace {

constexpr int kFirstRow = 3; // grid row of store row 1

NumberColumn dimColumn(const char* header = "Dim") {
    return {{header, "", ""}, kDimColumn, 1, 0, 0, Entry::Int};
}

std::string display(const NumberColumn& c, const NumberRow& row) {
    if (c.storeColumn == kDimColumn) return std::to_string(row.dim);
    return fixedCut(static_cast<double>(row.v[c.storeColumn]) * c.scale, c.width, c.decimals, 10);
}

} // namespace

void NumberKind::prepareGrid() {
    Grid& g = w.StringGrid1;
    g.setColCount(info().columns);
    g.setFixedRows(3);
    g.setRowCount(4);
    g.clearCells(0, 8, 0, 4);
    // The store holds what the grid shows, one empty row: rows left from another kind or file
    // would otherwise be checked and saved without the user ever seeing them.
    w.state.rowCount = 1;
    w.state.rows[1] = NumberRow{};
}

void NumberKind::writeHeaders() {
    const auto& cols = columns();
    for (size_t c = 0; c < cols.size(); ++c)
        for (int r = 0; r < 3; ++r) w.StringGrid1.setCell(static_cast<int>(c), r, cols[c].headers[r]);
}

void NumberKind::read() {
    if (w.ComboBox1.text().empty()) return;
    const std::string path = w.boxFilePath(std::string(info().layout.extension));
    NumberFile file = decodeNumberFile(info().layout, readWholeFile(path), path);
    if (file.header.version != info().layout.version) {
        w.beep();
        w.ask(MessageKind::Plain, MessageButtons::Ok, versionMessage(info().layout, file.header.version));
        return;
    }
    // Reading only the first twenty rows and saving later would silently drop the others.
    if (file.rows.size() > static_cast<size_t>(kMaxStoreRows))
        throw BelmoraError("Filen " + path + "\rhar " + std::to_string(file.rows.size()) +
                           " rader. Högst 20 rader kan visas,\rså filen öppnas inte.");
    w.state.currentPath = path;
    afterRead(file);
    w.Inform1.setText(file.header.info1);
    w.Inform2.setText(file.header.info2);
    w.state.rowCount = static_cast<int>(file.rows.size());
    for (size_t i = 0; i < file.rows.size(); ++i) w.state.rows[i + 1] = file.rows[i];
    w.StringGrid1.setRowCount(w.state.rowCount + 3);
    show();
    w.state.unsavedChanges = false;
    w.CaptionSparaKnapp();
    w.KnappEnabled();
}

void NumberKind::write() {
    const std::string path = w.boxFilePath(std::string(info().layout.extension));
    NumberFileContent content;
    content.drivKvs = drivKvsToWrite();
    content.info1 = w.Inform1.text();
    content.info2 = w.Inform2.text();
    content.kindName = w.state.kindName;
    content.rows = storeRows();
    content.rowCount = w.state.rowCount;
    writeFileAtomically(path, encodeNumberFile(info().layout, content));
    w.state.currentPath = path;
    w.state.unsavedChanges = false;
    w.state.savedFile = true;
    w.KnappEnabled();
}

void NumberKind::show() {
    Grid& g = w.StringGrid1;
    g.beginUpdate();
    g.clearCells(0, 4, kFirstRow, 23);
    const auto& cols = columns();
    for (int i = 1; i <= w.state.rowCount; ++i)
        for (size_t c = 0; c < cols.size(); ++c)
            g.setCell(static_cast<int>(c), i + 2, display(cols[c], w.state.rows[i]));
    g.endUpdate();
}

void NumberKind::enterCell(int col, int row, const std::string& converted) {
    const auto& cols = columns();
    if (col < 0 || col >= static_cast<int>(cols.size())) return;
    const int storeRow = row - 2;
    if (storeRow < 1 || storeRow > kMaxStoreRows) return;
    w.state.unsavedChanges = true;
    const NumberColumn& c = cols[col];
    NumberRow& r = w.state.rows[storeRow];
    if (c.storeColumn == kDimColumn) {
        r.dim = converted.empty() ? 0 : parseInt16(converted);
        return;
    }
    float value = 0;
    if (!converted.empty()) {
        switch (c.entry) {
        case Entry::IntAsReal: value = static_cast<float>(parseInteger(converted)); break;
        case Entry::Thousandths: value = static_cast<float>(parseReal(converted, w.localeSeparator()) / 1000.0); break;
        default: value = static_cast<float>(parseReal(converted, w.localeSeparator())); break;
        }
    }
    r.v[c.storeColumn] = value;
}

std::vector<int> NumberKind::zeroedOnInsert() const {
    return movedColumns();
}

void NumberKind::insertRow(int rad) {
    auto& rows = w.state.rows;
    const int newRow = rad - 1; // store row of grid row rad + 1
    const int last = std::min(w.state.rowCount, kMaxStoreRows);
    for (int i = last; i > newRow && i >= 2; --i) {
        rows[i].dim = rows[i - 1].dim;
        for (int c : movedColumns()) rows[i].v[c] = rows[i - 1].v[c];
    }
    if (newRow >= 1 && newRow <= kMaxStoreRows) {
        rows[newRow].dim = 0;
        for (int c : zeroedOnInsert()) rows[newRow].v[c] = 0;
    }
    show();
}

void NumberKind::removeRow(int s) {
    auto& rows = w.state.rows;
    const int count = w.state.rowCount;
    for (int i = std::max(s - 2, 1); i < count; ++i) {
        rows[i].dim = rows[i + 1].dim;
        for (int c : movedColumns()) rows[i].v[c] = rows[i + 1].v[c];
    }
    rows[count].dim = 0;
    rows[count].v[kInvDiam] = 0;
    w.state.rowCount = count - 1;
    w.StringGrid1.setRowCount(w.StringGrid1.rowCount() - 1);
    show();
}

void NumberKind::columnWidths() {
    Grid& g = w.StringGrid1;
    const int n = g.colCount();
    const int lines = Grid::kGridLineWidth * n;
    const int m = g.showsVerticalScrollBar() ? w.platform().metrics.verticalScrollBarWidth() + 2 : 3;
    const int d = static_cast<int>(roundHalfEven(static_cast<double>(g.width - m - lines) / n));
    g.setDefaultColWidth(d);
    g.setColWidth(0, g.width - m - d * (n - 1) - lines);
}

bool NumberKind::passOrRefuse(const std::optional<std::string>& refusal) {
    w.state.checkFailed = refusal.has_value();
    if (refusal) {
        w.beep();
        w.ask(MessageKind::Plain, MessageButtons::Ok, *refusal);
    }
    return !refusal;
}

// ---- Pipes ----------------------------------------------------------------------------------

bool PipeKind::check() {
    return passOrRefuse(checkPipeRows(storeRows(), w.state.rowCount));
}

void PipeKind::sort() {
    sortPipeRows(storeRows(), w.state.rowCount);
}

const std::vector<NumberColumn>& PipeKind::columns() const {
    static const std::vector<NumberColumn> cols{
        dimColumn(),
        {{"Inv. Diam.", "  mm   ", ""}, kInvDiam, 1000, 5, 1, Entry::Thousandths},
        {{"Max R", "Pa / m", ""}, kMaxR, 1, 5, 0, Entry::Real},
        {{"Ytråhet ", "  mm  ", ""}, kYtrahet, 1000, 5, 5, Entry::Thousandths},
        {{"KSI böjar", "stötmotst", ""}, kKsiBojar, 1, 4, 2, Entry::Real},
    };
    return cols;
}

const std::vector<int>& PipeKind::movedColumns() const {
    static const std::vector<int> cols(std::begin(kPipeColumns), std::end(kPipeColumns));
    return cols;
}

std::vector<int> PipeKind::zeroedOnInsert() const {
    // The new row keeps the roughness, pressure drop and loss coefficient of the row below.
    return {kInvDiam};
}

// ---- Valves ---------------------------------------------------------------------------------

bool ValveKind::check() {
    auto byName = valveKindByName(w.state.kindName);
    return passOrRefuse(checkValveRows(byName.value_or(kind), storeRows(), w.state.rowCount));
}

void ValveKind::sort() {
    auto byName = valveKindByName(w.state.kindName);
    sortValveRows(byName.value_or(kind), storeRows(), w.state.rowCount);
}

const std::vector<int>& ValveKind::movedColumns() const {
    return valveColumns(kind);
}

const std::vector<NumberColumn>& ValveKind::columns() const {
    static const std::vector<NumberColumn> stryp{
        dimColumn(),
        {{"Inv. Diam.", "  mm   ", ""}, kInvDiam, 1000, 5, 1, Entry::Thousandths},
        {{"Min Kv", "", ""}, kMinKv, 1, 5, 2, Entry::Real},
        {{"Max Kv ", "    ", ""}, kMaxKv, 1, 5, 2, Entry::Real},
    };
    static const std::vector<NumberColumn> styr{
        dimColumn(),
        {{"Inv. Diam", "  mm   ", ""}, kInvDiam, 1000, 5, 1, Entry::Thousandths},
        {{"Kvs", "", ""}, kKvs, 1, 5, 2, Entry::Real},
    };
    static const std::vector<NumberColumn> fastKv{
        dimColumn(),
        {{"Inv.Diam.", "  mm  ", ""}, kInvDiam, 1000, 5, 1, Entry::Thousandths},
        {{"Kvs", "Fast", ""}, kKvs, 1, 5, 2, Entry::Real},
        {{"Min Kv", "Injust", ""}, kMinKv, 1, 5, 2, Entry::Real},
        {{"Max Kv", "Injust", ""}, kMaxKv, 1, 5, 2, Entry::Real},
    };
    static const std::vector<NumberColumn> diff{
        dimColumn(),
        {{"Inv.", "Diam", "  mm   "}, kInvDiam, 1000, 5, 1, Entry::Thousandths},
        {{"Min.", "Tryck", "Pa"}, kMinTryck, 1, 0, 0, Entry::IntAsReal},
        {{"Max.", "Tryck", "Pa"}, kMaxTryck, 1, 0, 0, Entry::IntAsReal},
        {{"Fast", "Kvs", ""}, kKvs, 1, 0, 2, Entry::Real},
        {{"Min.", "Kv  ", "Injust"}, kMinKv, 1, 0, 2, Entry::Real},
        {{"Max.", "Kv  ", "Injust"}, kMaxKv, 1, 0, 2, Entry::Real},
        {{"Min.", "Flöde", " l/h "}, kMinFlode, 1000, 0, 0, Entry::Thousandths},
        {{"Max.", "Flöde", " l/h "}, kMaxFlode, 1000, 0, 0, Entry::Thousandths},
    };
    static const std::vector<NumberColumn> avst{
        dimColumn(),
        {{"Inv. Diam", "  mm   ", ""}, kInvDiam, 1000, 0, 1, Entry::Thousandths},
        {{"Stötmotst", "KSI", ""}, kKsi, 1, 0, 2, Entry::Real},
    };
    switch (kind) {
    case KindId::Stryp: return stryp;
    case KindId::Styr: return styr;
    case KindId::FastKv: return fastKv;
    case KindId::Diff: return diff;
    default: return avst;
    }
}

void ValveKind::afterRead(const NumberFile& file) {
    w.Edit2.setText(fixedCut(file.drivKvs, 5, 2, 10));
}

float ValveKind::drivKvsToWrite() {
    if (w.Edit2.text().empty()) w.Edit2.setText("0");
    w.Edit2.setText(w.DecimalFormat(w.Edit2.text()));
    return static_cast<float>(parseReal(w.Edit2.text(), w.localeSeparator()));
}

} // namespace belmora
