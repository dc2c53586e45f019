#include "workspace/document.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "platform/errors.h"
#include "platform/text.h"

namespace belmora {

Document::Document() {
    shown_.setJournal(this);
}

void Document::markSaved(const std::string& path) {
    currentPath = path;
    savedFile = true;
    // What the edit under way has changed so far is what was written.
    record(std::nullopt);
    history_.saved();
}

// ---- The shown rows -----------------------------------------------------------------------

Document::Hold::~Hold() {
    if (--doc_.holding_ > 0) return;
    const Pending pending = std::exchange(doc_.pending_, Pending::Nothing);
    if (pending == Pending::OneCell) doc_.tellRowChanged(doc_.pendingRow_, doc_.pendingCol_);
    if (pending == Pending::AllRows) doc_.tellRowsChanged();
}

void Document::shownRowChanged(int row, int col) {
    if (holding_ == 0) return tellRowChanged(row, col);
    const bool sameCell = pending_ == Pending::OneCell && pendingRow_ == row && pendingCol_ == col;
    if (pending_ == Pending::Nothing) {
        pending_ = Pending::OneCell;
        pendingRow_ = row;
        pendingCol_ = col;
    } else if (!sameCell) {
        pending_ = Pending::AllRows;
    }
}

void Document::shownRowsChanged() {
    if (holding_ == 0) return tellRowsChanged();
    pending_ = Pending::AllRows;
}

void Document::setShownRowCount(int n) {
    const Change edit(*this);
    changeShownRowCount(n);
}

void Document::changeShownRowCount(int n) {
    n = std::max(n, 1);
    if (n == shownCount_) return;
    if (tracking()) shownChanges_.emplace_back(ShownRowCountChanged{shownCount_, n});
    shownCount_ = n;
    shownRowsChanged();
}

void Document::setRowCount(int n) {
    const Change edit(*this);
    rowCount_ = n;
}

void Document::clearRows(int columns, int firstRow, int lastRow) {
    const Change edit(*this);
    if (shown_.clearCells(0, columns - 1, firstRow, lastRow)) shownRowsChanged();
}

void Document::writeCell(int col, int row, std::string_view text) {
    const Change edit(*this);
    if (shown_.setCell(col, row, text)) shownRowChanged(row, col);
}

// ---- The edit history -------------------------------------------------------------------------

Document::Change::Change(Document& doc, std::optional<MergeKey> merge, OnFailure onFailure)
    : doc_(doc), merge_(merge), exceptions_(std::uncaught_exceptions()), hold_(doc) {
    if (doc_.readOnly_ && doc_.reloading_ == 0) throw BelmoraError(kReadOnlyRefusal);
    ++doc_.changeDepth_;
    if (onFailure == OnFailure::Undo) {
        before_.emplace(Before{doc.shownChanges_.size(), doc.fieldChanges_.size(), doc.rows_, doc.rowCount_});
        // What it may take back must stay apart from the changes before it.
        doc_.joinsFrom_ = before_->firstShownChange;
    }
}

Document::Change::~Change() {
    const bool takenBack = before_ && std::uncaught_exceptions() > exceptions_;
    if (takenBack) {
        doc_.revertShownChanges(before_->firstShownChange);
        doc_.revertFieldChanges(before_->firstFieldChange);
        doc_.rows_ = before_->rows;
        doc_.rowCount_ = before_->rowCount;
    }
    if (--doc_.changeDepth_ == 0 && !takenBack) doc_.record(merge_);
}

Document::Reload::~Reload() {
    if (--doc_.reloading_ == 0) doc_.startHistory();
}

void Document::startHistory() {
    shownChanges_.clear();
    fieldChanges_.clear();
    joinsFrom_ = 0;
    recordedRows_ = rows_;
    recordedRowCount_ = rowCount_;
    history_.start();
}

void Document::rowReplaced(int row, const PackedRow& before, const PackedRow& after) {
    if (!tracking()) return;
    // Keystrokes in one cell replace its row again and again: the first text before counts.
    if (shownChanges_.size() > joinsFrom_)
        if (auto* last = std::get_if<RowReplaced>(&shownChanges_.back()); last && last->row == row) {
            last->after = after;
            return;
        }
    shownChanges_.emplace_back(RowReplaced{row, before, after});
}

void Document::rowsShifted(int from, int to, int delta, int cols, const PackedRow& overwritten) {
    if (tracking()) shownChanges_.emplace_back(RowsShifted{from, to, delta, cols, overwritten});
}

Edit Document::takeChanges() {
    Edit edit;
    edit.shown = std::move(shownChanges_);
    shownChanges_.clear();
    for (FieldChanged& change : fieldChanges_) addFieldChange(edit.fields, std::move(change));
    fieldChanges_.clear();
    joinsFrom_ = 0;
    for (int i = 1; i <= kMaxStoreRows; ++i)
        if (rows_[i] != recordedRows_[i]) edit.store.push_back({i, recordedRows_[i], rows_[i]});
    edit.rowCountBefore = recordedRowCount_;
    edit.rowCountAfter = rowCount_;
    recordedRows_ = rows_;
    recordedRowCount_ = rowCount_;
    return edit;
}

void Document::record(std::optional<MergeKey> merge) {
    if (reloading_ == 0) history_.record(takeChanges(), merge);
}

void Document::revertShownChanges(size_t first) {
    replaying_ = true;
    const Hold hold(*this);
    for (size_t i = shownChanges_.size(); i-- > first;) {
        std::visit(
            [this](const auto& change) {
                using T = std::decay_t<decltype(change)>;
                if constexpr (std::is_same_v<T, RowReplaced>) {
                    shown_.restoreRow(change.row, change.before);
                } else if constexpr (std::is_same_v<T, RowsShifted>) {
                    // Every moved row goes back; the row written over gets its texts again.
                    shown_.shiftRows(change.from + change.delta, change.to + change.delta, -change.delta, change.cols);
                    shown_.restoreRow(change.delta > 0 ? change.to : change.from + change.delta, change.overwritten);
                } else {
                    changeShownRowCount(change.before);
                }
            },
            shownChanges_[i]);
    }
    shownChanges_.erase(shownChanges_.begin() + static_cast<std::ptrdiff_t>(first), shownChanges_.end());
    joinsFrom_ = std::min(joinsFrom_, first);
    replaying_ = false;
    shownRowsChanged();
}

void Document::revertFieldChanges(size_t first) {
    for (size_t i = fieldChanges_.size(); i-- > first;) putField(fieldChanges_[i].field, fieldChanges_[i].before);
    fieldChanges_.erase(fieldChanges_.begin() + static_cast<std::ptrdiff_t>(first), fieldChanges_.end());
}

void Document::revert(const Edit& edit) {
    shownChanges_ = edit.shown;
    revertShownChanges(0);
    for (const StoreRowChanged& change : edit.store) rows_[change.row] = change.before;
    rowCount_ = edit.rowCountBefore;
    for (auto change = edit.fields.rbegin(); change != edit.fields.rend(); ++change)
        putField(change->field, change->before);
    recordedRows_ = rows_;
    recordedRowCount_ = rowCount_;
}

void Document::apply(const Edit& edit) {
    replaying_ = true;
    {
        const Hold hold(*this);
        for (const ShownRowsChange& change : edit.shown)
            std::visit(
                [this](const auto& c) {
                    using T = std::decay_t<decltype(c)>;
                    if constexpr (std::is_same_v<T, RowReplaced>)
                        shown_.restoreRow(c.row, c.after);
                    else if constexpr (std::is_same_v<T, RowsShifted>)
                        shown_.shiftRows(c.from, c.to, c.delta, c.cols);
                    else
                        changeShownRowCount(c.after);
                },
                change);
        shownRowsChanged();
    }
    replaying_ = false;
    for (const StoreRowChanged& change : edit.store) rows_[change.row] = change.after;
    rowCount_ = edit.rowCountAfter;
    for (const FieldChanged& change : edit.fields) putField(change.field, change.after);
    recordedRows_ = rows_;
    recordedRowCount_ = rowCount_;
}

void Document::undo() {
    if (const Edit* edit = history_.undo()) revert(*edit);
}

void Document::redo() {
    if (const Edit* edit = history_.redo()) apply(*edit);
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
    const Change edit(*this, MergeKey{-1, static_cast<int>(f)});
    std::string value = f == Field::DrivePressure ? text : utf8Left(text, kInfoCapacity);
    std::string& current = fieldText(f);
    if (value != current && tracking()) fieldChanges_.push_back({static_cast<int>(f), current, value});
    current = std::move(value);
    if (onFieldChanged) onFieldChanged(f);
}

void Document::putField(int field, const std::string& text) {
    const auto f = static_cast<Field>(field);
    fieldText(f) = text;
    if (onFieldChanged) onFieldChanged(f);
}

void Document::readFields(const FileHeader& header) {
    const Change edit(*this);
    setField(Field::Info1, header.info1);
    setField(Field::Info2, header.info2);
}

// ---- Number kinds -------------------------------------------------------------------------

void Document::resetNumberRows() {
    const Change edit(*this);
    rowCount_ = 1;
    rows_[1] = NumberRow{};
}

void Document::showNumberRows(const KindDescription& kind) {
    const Change edit(*this);
    const int columns = static_cast<int>(kind.columns.size());
    clearRows(columns, 0, kMaxStoreRows);
    for (int i = 1; i <= rowCount_; ++i)
        for (int c = 0; c < columns; ++c) writeCell(c, i - 1, cellText(kind.columns[c], rows_[i]));
}

void Document::loadNumberRows(const std::vector<NumberRow>& rows) {
    const Change edit(*this);
    rowCount_ = static_cast<int>(rows.size());
    std::copy(rows.begin(), rows.end(), rows_.begin() + 1);
}

void Document::enterNumberCell(const GridColumn& column, int storeRow, const std::string& converted, char separator) {
    if (storeRow < 1 || storeRow > kMaxStoreRows) return;
    const Change edit(*this);
    enterCellText(column, rows_[storeRow], converted, separator);
}

void Document::insertNumberRow(const KindDescription& kind, int newRow) {
    const Change edit(*this);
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
    const Change edit(*this);
    const int count = rowCount_;
    for (int i = std::max(storeRow, 1); i < count; ++i) {
        rows_[i].dim = rows_[i + 1].dim;
        for (int c : kind.carried) rows_[i].v[c] = rows_[i + 1].v[c];
    }
    rows_[count].dim = 0;
    rows_[count].v[kInvDiam] = 0;
    rowCount_ = count - 1;
}

// ---- Text kinds -------------------------------------------------------------------------------

std::span<const PackedRow> Document::textRows() const {
    // Rows never stored are empty: no record.
    return {shown_.rows().data(), static_cast<size_t>(std::min(shownCount_, shown_.stored()))};
}

void Document::loadTextRows(const KindDescription& kind, std::vector<PackedRow> rows, const std::string& lastKindName,
                            DecimalMode mode) {
    const Reload reload(*this);
    putTextRows(kind, std::move(rows), lastKindName, mode);
}

void Document::importRows(const KindDescription& kind, const Catalogue& catalogue, DecimalMode mode) {
    const Change edit(*this);
    readFields(catalogue.header);
    if (kind.numeric()) {
        loadNumberRows(catalogue.numberRows);
        setShownRowCount(rowCount_);
        showNumberRows(kind);
        return;
    }
    putTextRows(kind, catalogue.textRows, catalogue.kindName, mode);
}

void Document::putTextRows(const KindDescription& kind, std::vector<PackedRow> rows, const std::string& lastKindName,
                           DecimalMode mode) {
    const int n = static_cast<int>(rows.size());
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
    changeShownRowCount(n + (kind.emptyRowAfterRows ? 1 : 0));
    shown_.putRows(0, columns, std::move(rows));
    if (kind.emptyRowAfterRows) shown_.clearCells(0, columns - 1, n, n);
    shownRowsChanged();
    switch (kind.rowCountAfterRead) {
    case RowCountAfterRead::RowsPlusOne: rowCount_ = n + 1; break;
    case RowCountAfterRead::One: rowCount_ = 1; break;
    case RowCountAfterRead::Kept: break;
    }
    if (kind.kindNameRule == KindNameRule::LastRecordRead && n > 0) kindName = lastKindName;
}

void Document::insertTextRow(const KindDescription& kind, int after) {
    // Counted as the grid counts its rows, header rows included.
    const Change edit(*this);
    rowCount_ = kind.fixedRows + shownCount_;
    const int cols = static_cast<int>(kind.columns.size());
    const int newRow = after + 1;
    shown_.shiftRows(newRow, shownCount_ - 1, +1, cols);
    shown_.clearCells(0, cols - 1, newRow, newRow);
    // From the third row on, a new row starts with the cells of the row above from that column.
    if (kind.insertCopiesFromColumn && newRow > 2)
        for (int c = *kind.insertCopiesFromColumn; c < cols; ++c) shown_.setCell(c, newRow, shown_.cell(c, after));
    shownRowsChanged();
}

void Document::removeTextRow(const KindDescription& kind, int row) {
    const Change edit(*this);
    shown_.shiftRows(row + 1, shownCount_, -1, static_cast<int>(kind.columns.size()));
    changeShownRowCount(shownCount_ - 1);
    shownRowsChanged();
}

bool Document::hasRows() const {
    for (int r = 0; r < shownCount_; ++r)
        if (shown_.row(r).cellCount() > 0) return true;
    return false;
}

std::vector<RerateRefusal> Document::rerateRadiatorRows(const TemperatureSystem& target, const RowProgress& progress) {
    std::vector<PackedRow> rows(shown_.rows().begin(), shown_.rows().begin() + std::min(shownCount_, shown_.stored()));
    const RerateOutcome outcome = belmora::rerateRadiatorRows(rows, target, progress);
    const std::string info1 = reratedInfoLine(1, fields_.info1, outcome, target);
    const std::string info2 = reratedInfoLine(2, fields_.info2, outcome, target);
    const Change rerating(*this);
    const int columns = static_cast<int>(describe(KindId::Radiator).columns.size());
    if (shown_.putRows(0, columns, std::move(rows))) shownRowsChanged();
    if (info1 != fields_.info1) setField(Field::Info1, info1);
    if (info2 != fields_.info2) setField(Field::Info2, info2);
    return outcome.refused;
}

// ---- The rows as a catalogue ------------------------------------------------------------------

Catalogue Document::catalogue(const KindDescription& kind, bool withTextRows) const {
    Catalogue c;
    c.layout = &kind.layout;
    c.header.version = kind.layout.version;
    c.header.info1 = fields_.info1;
    c.header.info2 = fields_.info2;
    c.kindName = kindName;
    if (kind.numeric()) c.numberRows.assign(rows_.begin() + 1, rows_.begin() + 1 + rowCount_);
    if (!kind.numeric() && withTextRows) c.textRows.assign(textRows().begin(), textRows().end());
    return c;
}

void Document::takeRows(const KindDescription& kind, const Catalogue& c) {
    const Change edit(*this);
    if (kind.numeric()) {
        std::copy(c.numberRows.begin(), c.numberRows.end(), rows_.begin() + 1);
        return;
    }
    if (shown_.putRows(0, static_cast<int>(kind.columns.size()), c.textRows)) shownRowsChanged();
}

// ---- Whole states ---------------------------------------------------------------------------

Document::Snapshot Document::snapshot() const {
    Snapshot state{rows_, rowCount_, shownCount_, {}};
    for (int r = 0; r < shownCount_; ++r) state.cells.push_back(shown_.row(r));
    return state;
}

} // namespace belmora
