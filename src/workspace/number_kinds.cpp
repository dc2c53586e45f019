// The pipe and valve kinds: their rows live in the row store of twenty numeric rows and are
// shown formatted in the grid.
#include "materials/catalogue.h"
#include "workspace/kind_branch.h"

namespace belmora {

void NumberKind::prepareGrid() {
    Grid& g = w.StringGrid1;
    g.setColCount(static_cast<int>(kind.columns.size()));
    g.setFixedRows(kind.fixedRows);
    g.clearCells(0, 8, 0, kind.fixedRows - 1);
    w.doc.setShownRowCount(1);
    w.doc.clearRows(9, 0, 1);
    // The store holds what the grid shows, one empty row: rows left from another kind or file
    // would otherwise be checked and saved without the user ever seeing them.
    w.doc.resetNumberRows();
}

void NumberKind::read() {
    if (w.ComboBox1.text().empty()) return;
    const std::string path = pathToRead();
    Catalogue file;
    try {
        // More than twenty rows are refused: reading only twenty and saving later would drop the others.
        file = catalogueFromBytes(kind.layout, w.doc.readFile(path), path);
    } catch (const FormatVersionError& e) {
        return refuseVersion(e.what());
    }
    w.doc.currentPath = path;
    {
        const Document::Reload reload(w.doc);
        if (kind.layout.drivKvsOffset) showDrivePressure(file.drivKvs);
        w.doc.readFields(file.header);
        w.doc.loadNumberRows(file.numberRows);
        w.doc.setShownRowCount(w.doc.rowCount());
        show();
    }
    w.CaptionSparaKnapp();
    w.KnappEnabled();
}

void NumberKind::show() {
    w.doc.showNumberRows(kind);
}

void NumberKind::enterCell(int col, int row, const std::string& converted) {
    if (col < 0 || col >= static_cast<int>(kind.columns.size())) return;
    w.doc.enterNumberCell(kind.columns[col], row - kind.fixedRows + 1, converted, w.localeSeparator());
}

std::optional<std::string> NumberKind::shorterText(int col, int row, const TextFits& fits) const {
    const int storeRow = row - kind.fixedRows + 1;
    if (col < 0 || col >= static_cast<int>(kind.columns.size()) || storeRow < 1 || storeRow > w.doc.rowCount())
        return std::nullopt;
    const GridColumn& column = kind.columns[col];
    const NumberRow& values = w.doc.rows()[storeRow];
    // A text being typed is shown as typed; only what the store's number was shown as has a
    // shorter form.
    if (w.doc.cell(col, row - kind.fixedRows) != cellText(column, values)) return std::nullopt;
    return cellTextWithin(column, values, fits);
}

void NumberKind::insertRow(int rad) {
    // The new row is the store row of grid row rad + 1.
    w.doc.insertNumberRow(kind, rad + 1 - kind.fixedRows + 1);
    show();
}

void NumberKind::removeRow(int s) {
    w.doc.removeNumberRow(kind, s - kind.fixedRows + 1);
    w.doc.setShownRowCount(w.doc.shownRowCount() - 1);
    show();
}

} // namespace belmora
