// Pasting, cutting, undo and redo in the main window's grid: each goes through the same cell
// entry as typing, and each is one edit of the document's history.
#include "platform/errors.h"
#include "platform/long_work.h"
#include "workspace/kind_branch.h"
#include "workspace/materialdata.h"

namespace belmora {

void TMaterialdata::writeRadiatorRows(const std::function<void()>& write) {
    LongWork work(platform_.work, "Skapar radiatorer");
    const Document::Change rows(doc);
    write();
}

void TMaterialdata::enterBlock(int col, int row, const TextRows& rows, LongWork& work) {
    {
        const Grid::Batch batch(StringGrid1);
        for (size_t r = 0; r < rows.size(); ++r) {
            for (size_t c = 0; c < rows[r].size(); ++c)
                StringGrid1.editCell(col + static_cast<int>(c), row + static_cast<int>(r), rows[r][c]);
            work.advance(r + 1, rows.size());
        }
    }
    // A typed cell is shown by its editor; these cells have none, so the grid is drawn again.
    if (onRepaint) onRepaint();
}

std::optional<CellBlock> TMaterialdata::pasteBlock(int col, int row, const std::string& text) {
    auto kind = selectedKind();
    const TextRows rows = parseTabSeparated(text);
    if (!kind || rows.empty() || row < firstDataRow()) return std::nullopt;
    size_t width = 0;
    for (const auto& r : rows) width = std::max(width, r.size());
    if (col + static_cast<int>(width) > StringGrid1.colCount()) {
        beep();
        ask(MessageKind::Information, MessageButtons::Ok, "Det inklistrade blocket har fler kolumner än tabellen");
        return std::nullopt;
    }
    const int missingRows = std::max(0, row + static_cast<int>(rows.size()) - StringGrid1.rowCount());
    const std::optional<int> limit = describe(*kind).rowLimit;
    if (limit && doc.rowCount() + missingRows > *limit) {
        beep();
        ask(MessageKind::Information, MessageButtons::Ok, "Max antal är " + std::to_string(*limit));
        return std::nullopt;
    }
    const int selectedCol = StringGrid1.col(), selectedRow = StringGrid1.row();
    try {
        LongWork work(platform_.work, "Klistrar in");
        // A block goes in whole or not at all: a refused cell takes back the cells before it.
        const Document::Change block(doc, std::nullopt, Document::OnFailure::Undo);
        for (int i = 0; i < missingRows; ++i) {
            LaegTillRad(StringGrid1.rowCount() - 1);
            work.tick();
        }
        enterBlock(col, row, rows, work);
    } catch (const BelmoraError&) {
        StringGrid1.setSelection(selectedCol, selectedRow);
        throw;
    }
    StringGrid1.setSelection(col, row);
    return CellBlock{col, row, col + static_cast<int>(width) - 1, row + static_cast<int>(rows.size()) - 1};
}

void TMaterialdata::clearBlock(const CellBlock& block) {
    if (!selectedKind()) return;
    const int first = std::max(block.firstRow, firstDataRow());
    if (first > block.lastRow) return;
    const TextRows empty(block.lastRow - first + 1, std::vector<std::string>(block.lastCol - block.firstCol + 1));
    const int selectedCol = StringGrid1.col(), selectedRow = StringGrid1.row();
    {
        LongWork work(platform_.work, "Tar bort");
        const Document::Change cut(doc);
        enterBlock(block.firstCol, first, empty, work);
    }
    StringGrid1.setSelection(selectedCol, selectedRow);
}

void TMaterialdata::undo() {
    doc.undo();
    KnappEnabled();
}

void TMaterialdata::redo() {
    doc.redo();
    KnappEnabled();
}

} // namespace belmora
