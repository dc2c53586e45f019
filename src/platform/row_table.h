#pragma once
// Rows of cell texts, as a grid shows them: the storage only ever grows, so rows outside the
// count shown keep their texts (and their values, below). Each change can be told to a journal
// as it is made, so that it can be taken back.
#include <string_view>
#include <vector>

#include "platform/packed_row.h"

namespace belmora {

class RowTable {
public:
    class Journal {
    public:
        virtual ~Journal() = default;
        virtual void rowReplaced(int row, const PackedRow& before, const PackedRow& after) = 0;
        // shiftRows(from, to, delta, cols) ran; `overwritten` is the row it wrote over outside
        // [from, to), as it was.
        virtual void rowsShifted(int from, int to, int delta, int cols, const PackedRow& overwritten) = 0;
    };
    void setJournal(Journal* journal) { journal_ = journal; }

    // Empty beyond the rows stored.
    const PackedRow& row(int r) const;
    std::string_view cell(int col, int r) const { return col < 0 ? std::string_view() : row(r).cell(col); }
    int stored() const { return static_cast<int>(rows_.size()); }
    const std::vector<PackedRow>& rows() const { return rows_; }

    // Each returns whether a text changed.
    bool setCell(int col, int r, std::string_view text);
    // Rows [firstRow, firstRow + rows.size()) take columns [0, cols) of `rows`; their other
    // cells stay as they are.
    bool putRows(int firstRow, int cols, std::vector<PackedRow> rows);
    // Empties columns [firstCol, lastCol] of rows [firstRow, lastRow].
    bool clearCells(int firstCol, int lastCol, int firstRow, int lastRow);
    // Moves rows [from, to) of columns [0, cols) by delta rows (+1 or -1).
    bool shiftRows(int from, int to, int delta, int cols);
    // Gives a row back the texts it had (undo and redo); the journal is not told.
    void restoreRow(int r, const PackedRow& texts);

private:
    void ensureStorage(int r);
    void replaceRow(int r, PackedRow texts);

    std::vector<PackedRow> rows_;
    Journal* journal_ = nullptr;
};

// Rows of texts, each with the values of type `Values` its texts show (a number row shown
// formatted): one row number reaches both, and the journal hears of every change of either.
// Values are stored only up to the last row given some, so rows of texts alone cost nothing
// more. A shift moves texts only; the values stay with their row number.
template <typename Values>
class RowTableWithValues : public RowTable {
public:
    class Journal : public RowTable::Journal {
    public:
        virtual void valuesReplaced(int row, const Values& before, const Values& after) = 0;
    };
    void setJournal(Journal* journal) {
        RowTable::setJournal(journal);
        valuesJournal_ = journal;
    }

    // Zero beyond the rows given values.
    const Values& values(int r) const {
        static const Values zero{};
        return r < 0 || r >= static_cast<int>(values_.size()) ? zero : values_[r];
    }
    // Returns whether a value changed.
    bool setValues(int r, const Values& values) {
        if (r < 0 || this->values(r) == values) return false;
        ensureValues(r);
        if (valuesJournal_) valuesJournal_->valuesReplaced(r, values_[r], values);
        values_[r] = values;
        return true;
    }
    // Gives a row back the values it had (undo and redo); the journal is not told.
    void restoreValues(int r, const Values& values) {
        if (r < 0) return;
        ensureValues(r);
        values_[r] = values;
    }

private:
    void ensureValues(int r) {
        if (r >= static_cast<int>(values_.size())) values_.resize(r + 1);
    }

    std::vector<Values> values_;
    Journal* valuesJournal_ = nullptr;
};

} // namespace belmora
