#include "workspace/document.h"

#include <algorithm>

#include "platform/text.h"

namespace belmora {

void Document::markSaved(const std::string& path) {
    currentPath = path;
    unsaved_ = false;
    savedFile = true;
}

void Document::writeCell(int col, int row, std::string_view text) {
    if (grid_.cell(col, row) == text) return;
    grid_.setCell(col, row, text);
    unsaved_ = true;
}

// ---- Fields ---------------------------------------------------------------------------------

std::string& Document::fieldText(Field f) {
    switch (f) {
    case Field::Info1: return fields_.info1;
    case Field::Info2: return fields_.info2;
    case Field::DrivePressure: return fields_.drivePressure;
    }
    return fields_.drivePressure;
}

const std::string& Document::field(Field f) const {
    return const_cast<Document*>(this)->fieldText(f);
}

void Document::setField(Field f, const std::string& text) {
    fieldText(f) = f == Field::DrivePressure ? text : utf8Left(text, kInfoCapacity);
    unsaved_ = true;
    if (onFieldChanged) onFieldChanged(f);
}

void Document::readFields(const FileHeader& header) {
    setField(Field::Info1, header.info1);
    setField(Field::Info2, header.info2);
}

// ---- Number kinds -------------------------------------------------------------------------

void Document::resetNumberRows() {
    rowCount_ = 1;
    rows_[1] = NumberRow{};
}

void Document::loadNumberRows(const std::vector<NumberRow>& rows) {
    rowCount_ = static_cast<int>(rows.size());
    std::copy(rows.begin(), rows.end(), rows_.begin() + 1);
}

void Document::enterNumberCell(const GridColumn& column, int storeRow, const std::string& converted, char separator) {
    if (storeRow < 1 || storeRow > kMaxStoreRows) return;
    unsaved_ = true;
    enterCellText(column, rows_[storeRow], converted, separator);
}

void Document::insertNumberRow(const KindDescription& kind, int newRow) {
    const int last = std::min(rowCount_, kMaxStoreRows);
    for (int i = last; i > newRow && i >= 2; --i) {
        rows_[i].dim = rows_[i - 1].dim;
        for (int c : kind.carried) rows_[i].v[c] = rows_[i - 1].v[c];
    }
    if (newRow >= 1 && newRow <= kMaxStoreRows) {
        rows_[newRow].dim = 0;
        for (int c : kind.zeroedOnInsert) rows_[newRow].v[c] = 0;
    }
}

void Document::removeNumberRow(const KindDescription& kind, int storeRow) {
    const int count = rowCount_;
    for (int i = std::max(storeRow, 1); i < count; ++i) {
        rows_[i].dim = rows_[i + 1].dim;
        for (int c : kind.carried) rows_[i].v[c] = rows_[i + 1].v[c];
    }
    rows_[count].dim = 0;
    rows_[count].v[kInvDiam] = 0;
    rowCount_ = count - 1;
}

std::optional<std::string> Document::checkNumberRows(const KindDescription& kind) const {
    return kind.checkNumbers(kind.id, &rows_[1], rowCount_);
}

void Document::sortNumberRows(const KindDescription& kind) {
    kind.sortNumbers(kind.id, &rows_[1], rowCount_);
}

NumberFileContent Document::numberContent() const {
    NumberFileContent content;
    content.kindName = kindName;
    content.info1 = fields_.info1;
    content.info2 = fields_.info2;
    content.rows = &rows_[1];
    content.rowCount = rowCount_;
    return content;
}

// ---- Text kinds -------------------------------------------------------------------------------

TextRows Document::textRows(int firstRow, int columns) const {
    TextRows rows;
    for (int r = firstRow; r < grid_.rowCount(); ++r) {
        std::vector<std::string> row;
        for (int c = 0; c < columns; ++c) row.emplace_back(grid_.cell(c, r));
        rows.push_back(std::move(row));
    }
    return rows;
}

void Document::putTextRows(int firstRow, const TextRows& rows) {
    const Grid::Batch batch(grid_);
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c)
            grid_.setCell(static_cast<int>(c), firstRow + static_cast<int>(r), rows[r][c]);
}

void Document::loadTextRows(const KindDescription& kind, std::vector<PackedRow> rows, const std::string& lastKindName,
                            DecimalMode mode) {
    const int n = static_cast<int>(rows.size());
    const int first = kind.fixedRows;
    const int columns = static_cast<int>(kind.columns.size());
    const bool decimalTexts = std::any_of(kind.columns.begin(), kind.columns.end(),
                                          [](const GridColumn& c) { return c.entry == Entry::DecimalText; });
    if (decimalTexts) {
        RowBuilder converted;
        for (PackedRow& row : rows) {
            for (int c = 0; c < columns; ++c) {
                std::string text(row.cell(c));
                converted.add(kind.columns[c].entry == Entry::DecimalText ? DecimalFormat(text, mode) : text);
            }
            row = converted.take();
        }
    }
    const Grid::Batch batch(grid_);
    grid_.setRowCount(first + n + (kind.emptyRowAfterRows ? 1 : 0));
    grid_.putRows(first, columns, std::move(rows));
    if (kind.emptyRowAfterRows) grid_.clearCells(0, columns - 1, first + n, first + n);
    switch (kind.rowCountAfterRead) {
    case RowCountAfterRead::RowsPlusOne: rowCount_ = n + 1; break;
    case RowCountAfterRead::One: rowCount_ = 1; break;
    case RowCountAfterRead::Kept: break;
    }
    if (kind.kindNameRule == KindNameRule::LastRecordRead && n > 0) kindName = lastKindName;
}

void Document::insertTextRow(const KindDescription& kind, int rad) {
    rowCount_ = grid_.rowCount();
    const int cols = static_cast<int>(kind.columns.size());
    const Grid::Batch batch(grid_);
    grid_.shiftRows(rad + 1, grid_.rowCount() - 1, +1, cols);
    grid_.clearCells(0, cols - 1, rad + 1, rad + 1);
    if (kind.insertCopiesFromColumn && rad > kind.fixedRows + 1)
        for (int c = *kind.insertCopiesFromColumn; c < cols; ++c) grid_.setCell(c, rad + 1, grid_.cell(c, rad));
}

void Document::removeTextRow(const KindDescription& kind, int gridRow) {
    const Grid::Batch batch(grid_);
    grid_.shiftRows(gridRow + 1, grid_.rowCount(), -1, static_cast<int>(kind.columns.size()));
    grid_.setRowCount(grid_.rowCount() - 1);
}

// ---- Whole states ---------------------------------------------------------------------------

Document::Snapshot Document::snapshot(int firstRow) const {
    Snapshot state{rows_, rowCount_, grid_.rowCount(), {}};
    for (int r = firstRow; r < grid_.rowCount(); ++r) state.cells.push_back(grid_.packedRow(r));
    return state;
}

void Document::restore(const Snapshot& state, int firstRow) {
    rows_ = state.rows;
    rowCount_ = state.rowCount;
    const Grid::Batch batch(grid_);
    grid_.setRowCount(state.gridRows);
    grid_.putRows(firstRow, grid_.colCount(), state.cells);
}

} // namespace belmora
