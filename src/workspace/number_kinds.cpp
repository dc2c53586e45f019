// The pipe and valve kinds: their rows live in the row store of twenty numeric rows and are
// shown formatted in the grid.
#include "platform/errors.h"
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
    NumberFile file = decodeNumberFile(kind.layout, w.doc.readFile(path), path);
    if (!versionAccepted(file.header.version)) return;
    // Reading only the first twenty rows and saving later would silently drop the others.
    if (file.rows.size() > static_cast<size_t>(*kind.rowLimit))
        throw BelmoraError("Filen " + path + "\rhar " + std::to_string(file.rows.size()) +
                           " rader. Högst 20 rader kan visas,\rså filen öppnas inte.");
    w.doc.currentPath = path;
    {
        const Document::Reload reload(w.doc);
        if (kind.layout.drivKvsOffset)
            w.doc.setField(Document::Field::DrivePressure, fixedCut(file.drivKvs, 5, 2, 10));
        w.doc.readFields(file.header);
        w.doc.loadNumberRows(file.rows);
        w.doc.setShownRowCount(w.doc.rowCount());
        show();
    }
    w.CaptionSparaKnapp();
    w.KnappEnabled();
}

bool NumberKind::check() {
    return passOrRefuse(w.doc.checkNumberRows(kind), true);
}

void NumberKind::sort() {
    w.doc.sortNumberRows(kind);
}

bool NumberKind::write() {
    const std::string path = w.boxFilePath(std::string(kind.layout.extension));
    NumberFileContent content = w.doc.numberContent();
    if (kind.layout.drivKvsOffset) {
        constexpr auto drive = Document::Field::DrivePressure;
        if (w.doc.field(drive).empty()) w.doc.setField(drive, "0");
        w.doc.setField(drive, w.DecimalFormat(w.doc.field(drive)));
        const std::string& typed = w.doc.field(drive);
        content.drivKvs = parseSingle(typed, w.localeSeparator());
    }
    const std::string bytes = encodeNumberFile(kind.layout, content);
    if (!w.writeMaterialFile(path, [&bytes](ByteSink& out) { out.write(bytes); })) return false;
    w.doc.markSaved(path);
    w.KnappEnabled();
    return true;
}

void NumberKind::show() {
    w.doc.showNumberRows(kind);
}

void NumberKind::enterCell(int col, int row, const std::string& converted) {
    if (col < 0 || col >= static_cast<int>(kind.columns.size())) return;
    w.doc.enterNumberCell(kind.columns[col], row - kind.fixedRows + 1, converted, w.localeSeparator());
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
