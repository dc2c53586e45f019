/*
 * Keeps a grid's rows as PackedRow values in a vector that only grows, and tells an attached
 * journal of each edit so it can be undone. Reads beyond the stored rows give a shared empty row
 * and never grow storage, while writes call ensureStorage first. setCell, putRows and clearCells
 * go through replaceRow, which drops edits that change nothing. shiftRows reports itself to the
 * journal once, before it moves anything, and restoreRow writes without telling the journal.
 */
#include "platform/row_table.h"

#include <algorithm>

namespace belmora {

namespace {
// One shared empty row, so that row() can return a reference for any index without adding storage.
const PackedRow kEmptyRow;
}

const PackedRow& RowTable::row(int r) const {
    return r < 0 || r >= stored() ? kEmptyRow : rows_[r];
}

void RowTable::ensureStorage(int r) {
    // Grows to hold index r, for example 3 stored rows and r = 5 give 6 rows with rows 3 to 5
    // empty; it never shrinks.
    if (r >= stored()) rows_.resize(r + 1);
}

void RowTable::replaceRow(int r, PackedRow texts) {
    PackedRow& now = rows_[r];
    // An unchanged row returns before the journal hears of it, so no empty undo steps are
    // recorded.
    if (now == texts) return;
    // Told before the move, while `now` still holds the old texts.
    if (journal_) journal_->rowReplaced(r, now, texts);
    now = std::move(texts);
}

void RowTable::restoreRow(int r, const PackedRow& texts) {
    if (r < 0) return;
    ensureStorage(r);
    rows_[r] = texts;
}

bool RowTable::setCell(int col, int r, std::string_view text) {
    // cell() is empty beyond the stored rows, so setting an empty text there returns false without
    // growing storage.
    if (col < 0 || r < 0 || cell(col, r) == text) return false;
    ensureStorage(r);
    replaceRow(r, rows_[r].with(col, text));
    return true;
}

bool RowTable::putRows(int firstRow, int cols, std::vector<PackedRow> rows) {
    if (rows.empty() || firstRow < 0) return false;
    ensureStorage(firstRow + static_cast<int>(rows.size()) - 1);
    bool any = false;
    for (size_t i = 0; i < rows.size(); ++i) {
        const int at = firstRow + static_cast<int>(i);
        PackedRow next = PackedRow::merged(rows[i], rows_[at], cols);
        // Rows whose merge changes nothing are skipped, so the journal and the result see only
        // real changes.
        if (next == rows_[at]) continue;
        replaceRow(at, std::move(next));
        any = true;
    }
    return any;
}

bool RowTable::clearCells(int firstCol, int lastCol, int firstRow, int lastRow) {
    // Rows beyond storage are already empty, so the range is clamped to what is stored.
    lastRow = std::min(lastRow, stored() - 1);
    firstCol = std::max(firstCol, 0);
    bool any = false;
    for (int r = std::max(firstRow, 0); r <= lastRow; ++r) {
        const PackedRow& row = rows_[r];
        const int count = row.cellCount();
        if (count == 0 || firstCol >= count) continue;
        any = true;
        if (firstCol == 0 && lastCol >= count - 1) {
            replaceRow(r, PackedRow());
        } else {
            RowBuilder cleared;
            for (int c = 0; c < count; ++c) cleared.add(c >= firstCol && c <= lastCol ? std::string_view() : row.cell(c));
            replaceRow(r, cleared.take());
        }
    }
    return any;
}

bool RowTable::shiftRows(int from, int to, int delta, int cols) {
    if (from >= to) return false;
    // Grows storage to the lowest row written: row `to` when moving down, row to - 1 when moving
    // up.
    ensureStorage(to - 1 + std::max(delta, 0));
    // The row outside [from, to) that is written over: row `to` for +1, row from - 1 for -1.
    if (journal_) journal_->rowsShifted(from, to, delta, cols, rows_[delta > 0 ? to : from + delta]);
    auto moveRow = [&](int r) {
        PackedRow& dst = rows_[r + delta];
        dst = PackedRow::merged(rows_[r], dst, cols);
    };
    // Moving down runs from the bottom so each source is read before it is written over: from 2,
    // to 5, delta +1 copies 4 to 5, then 3 to 4, then 2 to 3.
    if (delta > 0) {
        for (int r = to - 1; r >= from; --r) moveRow(r);
    } else {
        for (int r = from; r < to; ++r) moveRow(r);
    }
    return true;
}

} // namespace belmora
