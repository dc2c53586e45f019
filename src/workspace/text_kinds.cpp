// Tap-water pipes, radiators, absorbents, ducts and duct bends: their rows are texts, held by
// the document and shown in the grid's data cells, and stored cell by cell as short strings.
#include "platform/long_work.h"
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
    {
        LongWork work(w.platform().work, "Läser " + baseNameOf(path) + extensionOf(path));
        w.doc.readFile(path, file.blockSize(), [&](std::string_view block) {
            file.feed(block);
            work.tick();
        });
    }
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

void TextKind::insertRow(int rad) {
    w.doc.insertTextRow(kind, rad - kind.fixedRows);
}

void TextKind::removeRow(int s) {
    w.doc.removeTextRow(kind, s - kind.fixedRows);
}

} // namespace belmora
