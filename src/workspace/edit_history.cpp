/*
 * Keeps the edits and a cursor into them: record drops the edits past the cursor, then appends the
 * new edit or merges it into the last one; undo and redo move the cursor and return the edit to
 * take back or make again; saved stores the cursor so atSaved can compare.
 */
#include "workspace/edit_history.h"

#include <algorithm>
#include <iterator>

namespace belmora {

// The first change of a field keeps its text from before, and later changes only replace its text
// after.
void addFieldChange(std::vector<FieldChanged>& fields, FieldChanged change) {
    auto known = std::find_if(fields.begin(), fields.end(), [&](const FieldChanged& c) { return c.field == change.field; });
    if (known == fields.end())
        fields.push_back(std::move(change));
    else
        known->after = std::move(change.after);
}

void Edit::append(Edit later) {
    rows.insert(rows.end(), std::make_move_iterator(later.rows.begin()), std::make_move_iterator(later.rows.end()));
    values.insert(values.end(), later.values.begin(), later.values.end());
    for (FieldChanged& change : later.fields) addFieldChange(fields, std::move(change));
}

void EditHistory::start() {
    edits_.clear();
    index_ = 0;
    saved_ = 0;
    lastMerge_.reset();
}

void EditHistory::record(Edit edit, std::optional<MergeKey> merge) {
    if (edit.empty()) return;
    // Drops the undone edits. A saved position among them can never be reached again, so it is
    // forgotten, and atSaved stays false until the next save.
    edits_.resize(index_);
    if (saved_ && *saved_ > index_) saved_.reset();
    // Keystrokes in the same cell join the edit they made, unless that edit was saved.
    const bool merges = merge && merge == lastMerge_ && index_ > 0 && saved_ != index_;
    if (merges) {
        edits_.back().append(std::move(edit));
    } else {
        edits_.push_back(std::move(edit));
        ++index_;
    }
    lastMerge_ = merge;
}

void EditHistory::saved() {
    saved_ = index_;
    lastMerge_.reset();
}

const Edit* EditHistory::undo() {
    if (!canUndo()) return nullptr;
    // Any step ends merging, so the next keystroke starts an edit of its own.
    lastMerge_.reset();
    return &edits_[--index_];
}

const Edit* EditHistory::redo() {
    if (!canRedo()) return nullptr;
    lastMerge_.reset();
    return &edits_[index_++];
}

} // namespace belmora
