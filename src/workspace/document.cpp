/*
 * Holds the rows, number values and header fields of the open catalogue, with an undo history of
 * every edit. Each method that changes data opens a Change; nested Changes share one depth count,
 * and only the outermost records the collected changes into history_ as one edit, or, when opened
 * with OnFailure::Undo and left by an exception, takes them back. The row store reports its
 * changes through rowReplaced, rowsShifted and valuesReplaced, which gather them into unrecorded_.
 * Every Change holds a Hold, which delays change notices until the outermost Hold ends and folds
 * several of them into one.
 */
#include "workspace/document.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "platform/errors.h"
#include "platform/text.h"

namespace belmora {

Document::Document() {
    // Makes this document the row store's journal, the receiver of the change reports handled
    // below.
    rows_.setJournal(this);
}

void Document::markSaved(const std::string& path) {
    currentPath = path;
    savedFile = true;
    // What the edit under way has changed so far is what was written.
    record(std::nullopt);
    history_.saved();
}

// ---- The rows -------------------------------------------------------------------------------

Document::Hold::~Hold() {
    // Only the outermost Hold sends the notice; nested Holds only count down.
    if (--doc_.holding_ > 0) return;
    // The pending state is reset before the notice goes out, so a handler that edits again starts
    // from a clean state.
    const Pending pending = std::exchange(doc_.pending_, Pending::Nothing);
    if (pending == Pending::OneCell) doc_.tellRowChanged(doc_.pendingRow_, doc_.pendingCol_);
    if (pending == Pending::AllRows) doc_.tellRowsChanged();
}

void Document::shownRowChanged(int row, int col) {
    if (holding_ == 0) return tellRowChanged(row, col);
    // Inside a Hold, changes to one cell stay a notice for that cell; a change to a second,
    // different cell widens the notice to all rows, and AllRows is never narrowed again.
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

void Document::setRowCount(int n) {
    const Change edit(*this);
    changeRowCount(n);
}

void Document::changeRowCount(int n) {
    // The count never goes below 1: removing the only row still leaves one.
    n = std::max(n, 1);
    if (n == rowCount_) return;
    // Both the old and the new count are kept, so revert and apply can each set their side.
    if (tracking()) unrecorded_.rows.emplace_back(RowCountChanged{rowCount_, n});
    rowCount_ = n;
    shownRowsChanged();
}

void Document::clearRows(int columns, int firstRow, int lastRow) {
    const Change edit(*this);
    // A notice is sent only when the clear actually changed a cell.
    if (rows_.clearCells(0, columns - 1, firstRow, lastRow)) shownRowsChanged();
}

void Document::writeCell(int col, int row, std::string_view text) {
    const Change edit(*this);
    if (rows_.setCell(col, row, text)) shownRowChanged(row, col);
}

// ---- The edit history -------------------------------------------------------------------------

Document::Change::Change(Document& doc, std::optional<MergeKey> merge, OnFailure onFailure)
    : doc_(doc), merge_(merge), exceptions_(std::uncaught_exceptions()), hold_(doc) {
    // The check comes before the depth count rises; a throwing constructor runs no destructor
    // here, while the already built hold_ is released. A Reload in progress may still write a
    // read-only document.
    if (doc_.readOnly_ && doc_.reloading_ == 0) throw BelmoraError(kReadOnlyRefusal);
    ++doc_.changeDepth_;
    if (onFailure == OnFailure::Undo) {
        // Marks where this Change's own changes begin; joinsFrom_ keeps later keystrokes from
        // merging into changes before that mark.
        before_ = doc_.mark();
        // What it may take back must stay apart from the changes before it.
        doc_.joinsFrom_ = *before_;
    }
}

Document::Change::~Change() {
    // When std::uncaught_exceptions is above the count taken at construction, this scope is being
    // left by an exception thrown since the Change began; only then, and only for OnFailure::Undo,
    // are its changes reverted.
    const bool takenBack = before_ && std::uncaught_exceptions() > exceptions_;
    if (takenBack) doc_.takeBackSince(*before_);
    // A taken-back outermost Change records nothing, so a failed edit leaves no entry in the
    // history.
    if (--doc_.changeDepth_ == 0 && !takenBack) doc_.record(merge_);
}

Document::Reload::~Reload() {
    // When the last Reload ends, the history starts anew, so the changes made while reloading
    // cannot be undone.
    if (--doc_.reloading_ == 0) doc_.startHistory();
}

void Document::startHistory() {
    unrecorded_ = {};
    joinsFrom_ = {};
    history_.start();
}

void Document::rowReplaced(int row, const PackedRow& before, const PackedRow& after) {
    if (!tracking()) return;
    // Keystrokes in one cell replace its row again and again: the first text before counts.
    std::vector<RowsChange>& changes = unrecorded_.rows;
    // Merging stops at joinsFrom_, so a mark set by an OnFailure::Undo Change is never crossed;
    // otherwise taking back would lose the text the cell had before the earlier keystrokes.
    if (changes.size() > joinsFrom_.rows)
        if (auto* last = std::get_if<RowReplaced>(&changes.back()); last && last->row == row) {
            // Keeps the first before and the latest after: typing "a", "b" and "c" into one cell
            // leaves a single change from the old text to "abc".
            last->after = after;
            return;
        }
    changes.emplace_back(RowReplaced{row, before, after});
}

void Document::rowsShifted(int from, int to, int delta, int cols, const PackedRow& overwritten) {
    if (tracking()) unrecorded_.rows.emplace_back(RowsShifted{from, to, delta, cols, overwritten});
}

void Document::valuesReplaced(int row, const NumberRow& before, const NumberRow& after) {
    if (!tracking()) return;
    // As for the texts: the numbers before the first keystroke in the row count.
    std::vector<ValuesReplaced>& changes = unrecorded_.values;
    // Same merge rule as for texts, keyed by the row only.
    if (changes.size() > joinsFrom_.values && changes.back().row == row) {
        changes.back().after = after;
        return;
    }
    changes.push_back({row, before, after});
}

Edit Document::takeChanges() {
    // Takes everything pending and leaves an empty collection in its place.
    Edit edit = std::exchange(unrecorded_, {});
    std::vector<FieldChanged> fields = std::move(edit.fields);
    edit.fields.clear();
    for (FieldChanged& change : fields) addFieldChange(edit.fields, std::move(change));
    // Nothing is pending any more, so merging may start again from the front.
    joinsFrom_ = {};
    return edit;
}

void Document::record(std::optional<MergeKey> merge) {
    // While reloading nothing is recorded; the changes stay pending until startHistory discards
    // them.
    if (reloading_ == 0) history_.record(takeChanges(), merge);
}

void Document::takeBackSince(const Mark& first) {
    auto tail = [](auto& changes, size_t from) {
        // Moves the changes from index `from` onward out of the list and returns them, leaving the
        // earlier ones in place.
        const auto begin = changes.begin() + static_cast<std::ptrdiff_t>(from);
        std::remove_reference_t<decltype(changes)> taken(std::make_move_iterator(begin),
                                                         std::make_move_iterator(changes.end()));
        changes.erase(begin, changes.end());
        return taken;
    };
    Edit taken;
    taken.rows = tail(unrecorded_.rows, first.rows);
    taken.values = tail(unrecorded_.values, first.values);
    taken.fields = tail(unrecorded_.fields, first.fields);
    revert(taken);
    // joinsFrom_ must not point past the shortened lists; field changes get 0, because setField
    // never consults that position.
    joinsFrom_ = {std::min(joinsFrom_.rows, first.rows), std::min(joinsFrom_.values, first.values), 0};
}

void Document::revert(const Edit& edit) {
    replaying_ = true;
    {
        const Hold hold(*this);
        // Changes are undone newest first, so each one is reversed against the state it left
        // behind.
        for (auto change = edit.rows.rbegin(); change != edit.rows.rend(); ++change)
            std::visit(
                [this](const auto& c) {
                    using T = std::decay_t<decltype(c)>;
                    if constexpr (std::is_same_v<T, RowReplaced>) {
                        rows_.restoreRow(c.row, c.before);
                    } else if constexpr (std::is_same_v<T, RowsShifted>) {
                        // Every moved row goes back; the row written over gets its texts again.
                        rows_.shiftRows(c.from + c.delta, c.to + c.delta, -c.delta, c.cols);
                        rows_.restoreRow(c.delta > 0 ? c.to : c.from + c.delta, c.overwritten);
                    } else {
                        changeRowCount(c.before);
                    }
                },
                *change);
        for (auto change = edit.values.rbegin(); change != edit.values.rend(); ++change)
            rows_.restoreValues(change->row, change->before);
        // One notice for all rows, sent when the Hold ends.
        shownRowsChanged();
    }
    replaying_ = false;
    // Fields are put back after replaying_ is cleared and outside the Hold, newest first; putField
    // notifies at once and records nothing.
    for (auto change = edit.fields.rbegin(); change != edit.fields.rend(); ++change)
        putField(change->field, change->before);
}

void Document::apply(const Edit& edit) {
    replaying_ = true;
    {
        const Hold hold(*this);
        // Redo replays the changes oldest first, the reverse order of revert.
        for (const RowsChange& change : edit.rows)
            std::visit(
                [this](const auto& c) {
                    using T = std::decay_t<decltype(c)>;
                    if constexpr (std::is_same_v<T, RowReplaced>)
                        rows_.restoreRow(c.row, c.after);
                    else if constexpr (std::is_same_v<T, RowsShifted>)
                        rows_.shiftRows(c.from, c.to, c.delta, c.cols);
                    else
                        changeRowCount(c.after);
                },
                change);
        for (const ValuesReplaced& change : edit.values) rows_.restoreValues(change.row, change.after);
        shownRowsChanged();
    }
    replaying_ = false;
    for (const FieldChanged& change : edit.fields) putField(change.field, change.after);
}

void Document::undo() {
    // Does nothing when history_ has no edit to undo.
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
    // Reached only for a value outside the enum, such as an int cast by putField; it then yields
    // the drive pressure text.
    return fields_.drivePressure;
}

const std::string& Document::field(Field f) const {
    // The const overload reuses the non-const lookup and only reads through its result.
    return const_cast<Document*>(this)->fieldText(f);
}

void Document::setField(Field f, const std::string& text) {
    // The merge key names this field; history_.record receives it when this Change is the
    // outermost.
    const Change edit(*this, MergeKey{-1, static_cast<int>(f)});
    // Info lines are cut to kInfoCapacity UTF-8 characters; the drive pressure text is kept whole.
    std::string value = f == Field::DrivePressure ? text : utf8Left(text, kInfoCapacity);
    std::string& current = fieldText(f);
    // Only an actual change is recorded, the old text before the new one.
    if (value != current && tracking()) unrecorded_.fields.push_back({static_cast<int>(f), current, value});
    current = std::move(value);
    if (onFieldChanged) onFieldChanged(f);
}

void Document::putField(int field, const std::string& text) {
    const auto f = static_cast<Field>(field);
    // Bypasses Change and the history; revert and apply use it to put back recorded texts.
    fieldText(f) = text;
    if (onFieldChanged) onFieldChanged(f);
}

void Document::readFields(const FileHeader& header) {
    // Both fields are set under one Change, so, when it is the outermost, reading a header is a
    // single undo step.
    const Change edit(*this);
    setField(Field::Info1, header.info1);
    setField(Field::Info2, header.info2);
}

// ---- Number kinds -------------------------------------------------------------------------

void Document::resetNumberRows() {
    const Change edit(*this);
    changeRowCount(1);
    rows_.setValues(0, NumberRow{});
}

void Document::showNumberRows(const KindDescription& kind) {
    const Change edit(*this);
    const int columns = static_cast<int>(kind.columns.size());
    // Clears every stored row up to kMaxStoreRows, not only the counted ones, so texts from a
    // longer earlier state cannot remain visible.
    clearRows(columns, 0, kMaxStoreRows);
    for (int r = 0; r < rowCount_; ++r)
        for (int c = 0; c < columns; ++c) writeCell(c, r, cellText(kind.columns[c], rows_.values(r)));
}

void Document::loadNumberRows(const std::vector<NumberRow>& rows) {
    // An empty list resets the document to one default row rather than leaving zero rows.
    if (rows.empty()) return resetNumberRows();
    const Change edit(*this);
    changeRowCount(static_cast<int>(rows.size()));
    for (size_t r = 0; r < rows.size(); ++r) rows_.setValues(static_cast<int>(r), rows[r]);
}

void Document::enterNumberCell(const GridColumn& column, int row, const std::string& converted, char separator) {
    // A row outside the store is ignored without an error.
    if (row < 0 || row >= kMaxStoreRows) return;
    const Change edit(*this);
    NumberRow values = rows_.values(row);
    enterCellText(column, values, converted, separator);
    rows_.setValues(row, values);
}

namespace {
// `row` with the values a new or removed row moves of `from`: Dim and the kind's carried values.
NumberRow withMovedValues(const KindDescription& kind, NumberRow row, const NumberRow& from) {
    row.dim = from.dim;
    for (int c : kind.carried) row.v[c] = from.v[c];
    return row;
}
} // namespace

void Document::insertNumberRow(const KindDescription& kind, int newRow) {
    const Change edit(*this);
    // The last stored row's values are overwritten by the row above it; the row count itself is
    // not changed here.
    const int last = std::min(rowCount_, kMaxStoreRows) - 1;
    for (int r = last; r > newRow && r >= 1; --r)
        rows_.setValues(r, withMovedValues(kind, rows_.values(r), rows_.values(r - 1)));
    if (newRow >= 0 && newRow < kMaxStoreRows) {
        NumberRow emptied = rows_.values(newRow);
        emptied.dim = 0;
        // The new row keeps its other values; Dim and the kind's zeroedOnInsert values become 0.
        for (int c : kind.zeroedOnInsert) emptied.v[c] = 0;
        rows_.setValues(newRow, emptied);
    }
}

void Document::removeNumberRow(const KindDescription& kind, int row) {
    const Change edit(*this);
    const int last = rowCount_ - 1;
    // Dim and the carried values move up from the row below; a negative `row` is treated as 0.
    for (int r = std::max(row, 0); r < last; ++r)
        rows_.setValues(r, withMovedValues(kind, rows_.values(r), rows_.values(r + 1)));
    NumberRow fallen = rows_.values(last);
    fallen.dim = 0;
    fallen.v[kInvDiam] = 0;
    rows_.setValues(last, fallen);
    // The last row drops out of the count; with a single row the count stays at 1.
    changeRowCount(last);
}

// ---- Text kinds -------------------------------------------------------------------------------

std::span<const PackedRow> Document::textRows() const {
    // Rows never stored are empty: no record.
    return {rows_.rows().data(), static_cast<size_t>(std::min(rowCount_, rows_.stored()))};
}

void Document::loadTextRows(const KindDescription& kind, std::vector<PackedRow> rows, const std::string& lastKindName,
                            DecimalMode mode) {
    // Under a Reload the rows go in without being recorded, and the history starts anew when the
    // Reload ends.
    const Reload reload(*this);
    putTextRows(kind, std::move(rows), lastKindName, mode);
}

void Document::importRows(const KindDescription& kind, const Catalogue& catalogue, DecimalMode mode) {
    const Change edit(*this);
    readFields(catalogue.header);
    // Number kinds store the values and then write them as texts into the cells.
    if (kind.numeric()) {
        loadNumberRows(catalogue.numberRows);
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
    // Cells of decimal-text columns are rewritten in `mode`'s decimal format; all other cells are
    // copied as they are.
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
    // Kinds with emptyRowAfterRows get a blank row after the data: 3 rows read give a count of 4,
    // with row 3 cleared.
    changeRowCount(n + (kind.emptyRowAfterRows ? 1 : 0));
    rows_.putRows(0, columns, std::move(rows));
    if (kind.emptyRowAfterRows) rows_.clearCells(0, columns - 1, n, n);
    shownRowsChanged();
    // The kind name is taken from the last record read only when at least one row was read.
    if (kind.kindNameRule == KindNameRule::LastRecordRead && n > 0) kindName = lastKindName;
}

void Document::insertTextRow(const KindDescription& kind, int after) {
    const Change edit(*this);
    const int cols = static_cast<int>(kind.columns.size());
    const int newRow = after + 1;
    // The rows from newRow to the last move down by one before the new row is cleared; e.g. after
    // row 2 of 5 rows, rows 3 and 4 move to 4 and 5.
    rows_.shiftRows(newRow, rowCount_ - 1, +1, cols);
    rows_.clearCells(0, cols - 1, newRow, newRow);
    // From the third row on, a new row starts with the cells of the row above from that column.
    if (kind.insertCopiesFromColumn && newRow > 2)
        for (int c = *kind.insertCopiesFromColumn; c < cols; ++c) rows_.setCell(c, newRow, rows_.cell(c, after));
    shownRowsChanged();
}

void Document::removeTextRow(const KindDescription& kind, int row) {
    const Change edit(*this);
    // The rows below move up by one over the removed row; the count then drops by one, but never
    // below 1.
    rows_.shiftRows(row + 1, rowCount_, -1, static_cast<int>(kind.columns.size()));
    changeRowCount(rowCount_ - 1);
    shownRowsChanged();
}

bool Document::hasRows() const {
    // True as soon as any counted row has a cell; a document of empty rows only has none.
    for (int r = 0; r < rowCount_; ++r)
        if (rows_.row(r).cellCount() > 0) return true;
    return false;
}

std::vector<RerateRefusal> Document::rerateRadiatorRows(const TemperatureSystem& target, const RowProgress& progress) {
    // Works on a copy: the rows and both info lines are worked out first, so a refusal from
    // reratedInfoLine leaves the document untouched.
    std::vector<PackedRow> rows(textRows().begin(), textRows().end());
    const RerateOutcome outcome = belmora::rerateRadiatorRows(rows, target, progress);
    const std::string info1 = reratedInfoLine(1, fields_.info1, outcome, target);
    const std::string info2 = reratedInfoLine(2, fields_.info2, outcome, target);
    // The Change opens only after every step that can throw, so the rows and info lines are stored
    // as one edit.
    const Change rerating(*this);
    const int columns = static_cast<int>(describe(KindId::Radiator).columns.size());
    // Refused rows come back unchanged in `rows`; a notice goes out only when putRows reports a
    // change.
    if (rows_.putRows(0, columns, std::move(rows))) shownRowsChanged();
    if (info1 != fields_.info1) setField(Field::Info1, info1);
    if (info2 != fields_.info2) setField(Field::Info2, info2);
    return outcome.refused;
}

// ---- The rows as a catalogue ------------------------------------------------------------------

Catalogue Document::catalogue(const KindDescription& kind, bool withTextRows) const {
    Catalogue c;
    // The catalogue points at the kind's layout, so it must not outlive `kind`.
    c.layout = &kind.layout;
    c.header.version = kind.layout.version;
    c.header.info1 = fields_.info1;
    c.header.info2 = fields_.info2;
    c.kindName = kindName;
    if (kind.numeric())
        for (int r = 0; r < rowCount_; ++r) c.numberRows.push_back(rows_.values(r));
    // Text rows are copied only when the caller asks for them.
    if (!kind.numeric() && withTextRows) c.textRows.assign(textRows().begin(), textRows().end());
    return c;
}

void Document::takeRows(const KindDescription& kind, const Catalogue& c) {
    const Change edit(*this);
    if (kind.numeric()) {
        // The number values are written over the first rows without changing the row count.
        for (size_t r = 0; r < c.numberRows.size(); ++r) rows_.setValues(static_cast<int>(r), c.numberRows[r]);
        return;
    }
    if (rows_.putRows(0, static_cast<int>(kind.columns.size()), c.textRows)) shownRowsChanged();
}

// ---- Whole states ---------------------------------------------------------------------------

Document::Snapshot Document::snapshot() const {
    Snapshot state{rowCount_, {}, {}};
    // Cells are taken for the counted rows only, numbers for every stored row.
    for (int r = 0; r < rowCount_; ++r) state.cells.push_back(rows_.row(r));
    for (int r = 0; r < kMaxStoreRows; ++r) state.numbers.push_back(rows_.values(r));
    return state;
}

} // namespace belmora
