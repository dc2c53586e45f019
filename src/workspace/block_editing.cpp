// Pasting, cutting, undo and redo in the main window's grid: each goes through the same cell
// entry as typing, and each edit leaves the rows' state in the edit history.
#include "platform/errors.h"
#include "workspace/kind_branch.h"
#include "workspace/materialdata.h"

namespace belmora {

EditState TMaterialdata::editState() const {
    return {doc.snapshot(firstDataRow()), doc.fields()};
}

void TMaterialdata::startEditHistory() {
    history_.start(editState());
}

void TMaterialdata::editsSaved() {
    history_.saved(editState());
}

void TMaterialdata::recordEdit(std::optional<EditHistory::MergeKey> cell) {
    if (enteringBlock_) return;
    history_.record(editState(), cell);
}

void TMaterialdata::enterBlock(int col, int row, const TextRows& rows) {
    // The block is one edit, not one per cell.
    enteringBlock_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{enteringBlock_};
    {
        const Grid::Batch batch(StringGrid1);
        for (size_t r = 0; r < rows.size(); ++r)
            for (size_t c = 0; c < rows[r].size(); ++c)
                StringGrid1.editCell(col + static_cast<int>(c), row + static_cast<int>(r), rows[r][c]);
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
    const Document::Snapshot before = doc.snapshot(firstDataRow());
    const bool wasUnsaved = doc.unsavedChanges();
    const int selectedCol = StringGrid1.col(), selectedRow = StringGrid1.row();
    try {
        for (int i = 0; i < missingRows; ++i) LaegTillRad(StringGrid1.rowCount() - 1);
        enterBlock(col, row, rows);
    } catch (const BelmoraError&) {
        // The cells entered until then go again: a block goes in whole or not at all.
        doc.restore(before, firstDataRow());
        if (!wasUnsaved) doc.forgetChanges();
        StringGrid1.setSelection(selectedCol, selectedRow);
        throw;
    }
    StringGrid1.setSelection(col, row);
    doc.markChanged();
    recordEdit();
    return CellBlock{col, row, col + static_cast<int>(width) - 1, row + static_cast<int>(rows.size()) - 1};
}

void TMaterialdata::clearBlock(const CellBlock& block) {
    if (!selectedKind()) return;
    const int first = std::max(block.firstRow, firstDataRow());
    if (first > block.lastRow) return;
    const TextRows empty(block.lastRow - first + 1, std::vector<std::string>(block.lastCol - block.firstCol + 1));
    const int selectedCol = StringGrid1.col(), selectedRow = StringGrid1.row();
    enterBlock(block.firstCol, first, empty);
    StringGrid1.setSelection(selectedCol, selectedRow);
    doc.markChanged();
    recordEdit();
}

void TMaterialdata::showEditState(const EditState* state) {
    if (!state) return;
    doc.restore(state->rows, firstDataRow());
    // Back at the rows of the file, nothing is left to save.
    if (history_.matchesSaved(editState()))
        doc.forgetChanges();
    else
        doc.markChanged();
    KnappEnabled();
}

void TMaterialdata::undo() {
    showEditState(history_.undo());
}

void TMaterialdata::redo() {
    showEditState(history_.redo());
}

} // namespace belmora
