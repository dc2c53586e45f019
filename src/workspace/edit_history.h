#pragma once
// The list of edits that Ctrl+Z and Ctrl+Y walk. Each edit holds what it changed, as the
// document's row table told it: the rows it replaced (texts, and a number row's values, before
// and after), the rows it moved, the row count, and the fields saved with the rows. An edit costs
// what it changed, whatever the size of the catalogue. The position last saved tells whether the
// rows differ from the file.
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "materials/records.h"
#include "platform/packed_row.h"

namespace belmora {

struct RowReplaced {
    int row;
    PackedRow before, after;
};
// RowTable::shiftRows(from, to, delta, cols); `overwritten` is the row it wrote over, as it was.
struct RowsShifted {
    int from, to, delta, cols;
    PackedRow overwritten;
};
struct RowCountChanged {
    int before, after;
};
using RowsChange = std::variant<RowReplaced, RowsShifted, RowCountChanged>;

// A number row's values, kept apart from the texts' changes: they touch nothing the texts do,
// and a catalogue of texts alone pays nothing for them.
struct ValuesReplaced {
    int row;
    NumberRow before, after;
};

// A field saved with the rows (an information line, the drive pressure), by its number.
struct FieldChanged {
    int field;
    std::string before, after;
};

// Adds a field's change to the changes of an edit: a field already changed keeps its first text
// before and takes the new one after.
void addFieldChange(std::vector<FieldChanged>& fields, FieldChanged change);

struct Edit {
    std::vector<RowsChange> rows;       // in the order they were made
    std::vector<ValuesReplaced> values; // in the order they were made
    std::vector<FieldChanged> fields;   // one per field, in the order they were first changed
    bool empty() const { return rows.empty() && values.empty() && fields.empty(); }
    // `later` made after this one: one edit with the changes of both.
    void append(Edit later);
};

class EditHistory {
public:
    // Typing in one cell makes one edit, however many keystrokes it takes.
    using MergeKey = std::pair<int, int>;

    // A new history, at the rows of a file just read (or of a new, empty catalogue).
    void start();
    // An edit just made; nothing is recorded when it changed nothing.
    void record(Edit edit, std::optional<MergeKey> merge = std::nullopt);
    // The rows as they are now are those of the file.
    void saved();

    bool canUndo() const { return index_ > 0; }
    bool canRedo() const { return index_ < edits_.size(); }
    // The edit to take back or to make again; none when there is no step.
    const Edit* undo();
    const Edit* redo();
    bool atSaved() const { return saved_ == index_; }

private:
    std::vector<Edit> edits_;
    size_t index_ = 0; // edits_[0, index_) are made
    std::optional<size_t> saved_ = 0;
    std::optional<MergeKey> lastMerge_;
};

} // namespace belmora
