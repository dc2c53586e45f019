// Tap-water pipes, radiators, absorbents, ducts and duct bends: their rows are the texts of
// the grid cells, stored cell by cell as short strings.
#include "platform/errors.h"
#include "workspace/kind_branch.h"

namespace belmora {

namespace {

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
    g.setFixedRows(kind.fixedRows);
    if (kind.startsWithOneRow) {
        g.setRowCount(kind.fixedRows + 1);
        g.clearCells(0, columnCount() - 1, 0, kind.fixedRows + 1);
    } else {
        g.clearCells(0, columnCount() - 1, 0, g.rowCount() - 1);
    }
}

void TextKind::read() {
    if (w.ComboBox1.text().empty()) return;
    const std::string path = pathToRead();
    TextFile file = decodeTextFile(kind.layout, w.readMaterialFile(path), path);
    if (!versionAccepted(file.header.version)) return;
    w.doc.currentPath = path;
    w.doc.readFields(file.header);
    w.doc.loadTextRows(kind, file, w.state.decimalMode);
    w.doc.forgetChanges();
    w.startEditHistory();
    w.CaptionSparaKnapp();
}

bool TextKind::check() {
    w.state.checkFailed = false;
    if (!kind.checkTexts) return true;
    auto rows = w.doc.textRows(kind.fixedRows, columnCount());
    auto refusal = kind.checkTexts(rows, w.state.decimalMode);
    w.doc.putTextRows(kind.fixedRows, rows);
    return passOrRefuse(refusal, false);
}

void TextKind::sort() {
    if (!kind.sortTexts) return;
    auto rows = w.doc.textRows(kind.fixedRows, columnCount());
    try {
        kind.sortTexts(rows, w.localeSeparator());
    } catch (const ConversionError&) {
        w.doc.putTextRows(kind.fixedRows, rows); // rows exchanged until then stay exchanged
        throw;
    }
    w.doc.putTextRows(kind.fixedRows, rows);
}

void TextKind::write() {
    const std::string path = w.boxFilePath(std::string(kind.layout.extension));
    GridRows rows(w.doc.cells(), kind.fixedRows);
    w.writeMaterialFile(path, encodeTextFile(kind.layout, rows, w.doc.fields().info1, w.doc.fields().info2, w.doc.kindName));
    w.doc.markSaved(path);
    w.editsSaved();
    w.KnappEnabled();
}

void TextKind::insertRow(int rad) {
    w.doc.insertTextRow(kind, rad);
}

void TextKind::removeRow(int s) {
    w.doc.removeTextRow(kind, s);
}

} // namespace belmora
