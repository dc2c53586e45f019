// Tap-water pipes, radiators, absorbents, ducts and duct bends: their rows are texts, held by
// the document and shown in the grid's data cells, and stored cell by cell as short strings.
#include "platform/long_work.h"
#include "workspace/kind_branch.h"

namespace belmora {

void TextKind::prepareGrid() {
    Grid& g = context.grid;
    // Without its one row, the kind starts with as many empty rows as the grid showed.
    const int gridRows = g.rowCount();
    g.setColCount(columnCount());
    g.setFixedRows(kind.fixedRows);
    g.clearCells(0, columnCount() - 1, 0, kind.fixedRows - 1);
    if (kind.startsWithOneRow) {
        context.doc.setRowCount(1);
        context.doc.clearRows(columnCount(), 0, 1);
    } else {
        context.doc.setRowCount(gridRows - kind.fixedRows);
        context.doc.clearRows(columnCount(), 0, context.doc.rowCount() - 1);
    }
}

void TextKind::read() {
    if (context.fileNameBox.text().empty()) return;
    const std::string path = pathToRead();
    TextFileDecoder file(kind.layout);
    {
        LongWork work(context.platform.work, "Läser " + baseNameOf(path) + extensionOf(path));
        context.doc.readFile(path, file.blockSize(), [&](std::string_view block) {
            file.feed(block);
            work.tick();
        });
    }
    const FileHeader header = file.header(path);
    if (!versionAccepted(header.version)) return;
    context.doc.currentPath = path;
    {
        const Document::Reload reload(context.doc);
        context.doc.readFields(header);
        context.doc.loadTextRows(kind, std::move(file.rows()), file.lastKindName(), context.decimalMode);
    }
    context.refreshSaveCaption();
}

void TextKind::insertRow(int rad) {
    context.doc.insertTextRow(kind, rad - kind.fixedRows);
}

void TextKind::removeRow(int s) {
    context.doc.removeTextRow(kind, s - kind.fixedRows);
}

} // namespace belmora
