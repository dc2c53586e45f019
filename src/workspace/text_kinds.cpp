// Tap-water pipes, radiators, absorbents, ducts and duct bends: their rows are texts, held by
// the document and shown in the grid's data cells, and stored cell by cell as short strings.
#include "platform/errors.h"
#include "workspace/kind_branch.h"

namespace belmora {

void TextKind::prepareGrid() {
    Grid& g = w.StringGrid1;
    // Without its one row, the kind starts with as many empty rows as the grid showed.
    const int gridRows = g.rowCount();
    g.setColCount(columnCount());
    g.setFixedRows(kind.fixedRows);
    g.clearCells(0, columnCount() - 1, 0, kind.fixedRows - 1);
    if (kind.startsWithOneRow) {
        w.doc.setShownRowCount(1);
        w.doc.clearRows(columnCount(), 0, 1);
    } else {
        w.doc.setShownRowCount(gridRows - kind.fixedRows);
        w.doc.clearRows(columnCount(), 0, w.doc.shownRowCount() - 1);
    }
}

void TextKind::read() {
    if (w.ComboBox1.text().empty()) return;
    const std::string path = pathToRead();
    TextFileDecoder file(kind.layout);
    w.doc.readFile(path, file.blockSize(), [&file](std::string_view block) { file.feed(block); });
    const FileHeader header = file.header(path);
    if (!versionAccepted(header.version)) return;
    w.doc.currentPath = path;
    {
        const Document::Reload reload(w.doc);
        w.doc.readFields(header);
        w.doc.loadTextRows(kind, std::move(file.rows()), file.lastKindName(), w.state.decimalMode);
    }
    w.CaptionSparaKnapp();
}

bool TextKind::check() {
    w.state.checkFailed = false;
    if (!kind.checkTexts) return true;
    auto rows = w.doc.textRows(columnCount());
    auto refusal = kind.checkTexts(rows, w.state.decimalMode);
    w.doc.putTextRows(rows);
    return passOrRefuse(refusal, false);
}

void TextKind::sort() {
    if (!kind.sortTexts) return;
    auto rows = w.doc.textRows(columnCount());
    try {
        kind.sortTexts(rows, w.localeSeparator());
    } catch (const ConversionError&) {
        w.doc.putTextRows(rows); // rows exchanged until then stay exchanged
        throw;
    }
    w.doc.putTextRows(rows);
}

bool TextKind::write() {
    const std::string path = w.boxFilePath(std::string(kind.layout.extension));
    RecordEncoder records(kind.layout, w.doc.fields().info1, w.doc.fields().info2, w.doc.kindName);
    // Record after record into the file: a row without its first cell is no record.
    const Document& rows = w.doc;
    const bool written = w.writeMaterialFile(path, [&](ByteSink& out) {
        for (int r = 0; r < rows.shownRowCount(); ++r)
            if (!rows.cell(0, r).empty()) out.write(records.text(rows.shownRow(r)));
    });
    if (!written) return false;
    w.doc.markSaved(path);
    w.KnappEnabled();
    return true;
}

void TextKind::insertRow(int rad) {
    w.doc.insertTextRow(kind, rad - kind.fixedRows);
}

void TextKind::removeRow(int s) {
    w.doc.removeTextRow(kind, s - kind.fixedRows);
}

} // namespace belmora
