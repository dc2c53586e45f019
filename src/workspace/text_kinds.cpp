// Tap-water pipes, radiators, absorbents, ducts and duct bends: their rows are texts, held by
// the document and shown in the grid's data cells, and stored cell by cell as short strings.
#include "platform/errors.h"
#include "workspace/kind_branch.h"

namespace belmora {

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

bool TextKind::write() {
    const std::string path = w.boxFilePath(std::string(kind.layout.extension));
    RecordEncoder records(kind.layout, w.doc.fields().info1, w.doc.fields().info2, w.doc.kindName);
    // Record after record into the file: a row without its first cell is no record.
    const Grid& rows = w.doc.cells();
    const bool written = w.writeMaterialFile(path, [&](ByteSink& out) {
        for (int r = kind.fixedRows; r < rows.rowCount(); ++r)
            if (!rows.cell(0, r).empty()) out.write(records.text(rows.packedRow(r)));
    });
    if (!written) return false;
    w.doc.markSaved(path);
    w.KnappEnabled();
    return true;
}

void TextKind::insertRow(int rad) {
    w.doc.insertTextRow(kind, rad);
}

void TextKind::removeRow(int s) {
    w.doc.removeTextRow(kind, s);
}

} // namespace belmora
