// The pipe and valve kinds: each of their rows (at most twenty) holds its numbers, shown
// formatted in the grid.
#include "materials/catalogue.h"
#include "workspace/kind_branch.h"

namespace belmora {

void NumberKind::prepareGrid() {
    Grid& g = context.grid;
    g.setColCount(static_cast<int>(kind.columns.size()));
    g.setFixedRows(kind.fixedRows);
    g.clearCells(0, 8, 0, kind.fixedRows - 1);
    context.doc.clearRows(9, 0, 1);
    // One row of zeros, what the grid shows: rows left from another kind or file would otherwise
    // be checked and saved without the user ever seeing them.
    context.doc.resetNumberRows();
}

void NumberKind::read() {
    if (context.fileNameBox.text().empty()) return;
    const std::string path = pathToRead();
    Catalogue file;
    try {
        // More than twenty rows are refused: reading only twenty and saving later would drop the others.
        file = catalogueFromBytes(kind.layout, context.doc.readFile(path), path);
    } catch (const FormatVersionError& e) {
        return refuseVersion(e.what());
    }
    context.doc.currentPath = path;
    {
        const Document::Reload reload(context.doc);
        if (kind.layout.drivKvsOffset) showDrivePressure(file.drivKvs);
        context.doc.readFields(file.header);
        context.doc.loadNumberRows(file.numberRows);
        show();
    }
    context.refreshSaveCaption();
    context.refreshButtons();
}

void NumberKind::show() {
    context.doc.showNumberRows(kind);
}

void NumberKind::enterCell(int col, int row, const std::string& converted) {
    if (col < 0 || col >= static_cast<int>(kind.columns.size())) return;
    context.doc.enterNumberCell(kind.columns[col], row - kind.fixedRows, converted, localeSeparator());
}

std::optional<std::string> NumberKind::shorterText(int col, int row, const TextFits& fits) const {
    const int docRow = row - kind.fixedRows;
    if (col < 0 || col >= static_cast<int>(kind.columns.size()) || docRow < 0 || docRow >= context.doc.rowCount())
        return std::nullopt;
    const GridColumn& column = kind.columns[col];
    const NumberRow& values = context.doc.numbers(docRow);
    // A text being typed is shown as typed; only what the row's number was shown as has a
    // shorter form.
    if (context.doc.cell(col, docRow) != cellText(column, values)) return std::nullopt;
    return cellTextWithin(column, values, fits);
}

void NumberKind::insertRow(int rad) {
    // The new row is grid row rad + 1.
    context.doc.insertNumberRow(kind, rad + 1 - kind.fixedRows);
    show();
}

void NumberKind::removeRow(int s) {
    context.doc.removeNumberRow(kind, s - kind.fixedRows);
    show();
}

} // namespace belmora
