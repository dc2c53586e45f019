#include "workspace/edit_history.h"

namespace belmora {

void EditHistory::start(EditState state) {
    states_.assign(1, std::move(state));
    index_ = 0;
    saved_ = 0;
    lastMerge_.reset();
}

void EditHistory::record(EditState state, std::optional<MergeKey> merge) {
    if (states_.empty()) {
        start(std::move(state));
        saved_.reset();
        return;
    }
    if (state.rows == states_[index_].rows) return;
    states_.resize(index_ + 1);
    if (saved_ && *saved_ > index_) saved_.reset();
    // Keystrokes in the same cell replace the entry they made, unless that entry was saved.
    const bool merges = merge && merge == lastMerge_ && index_ > 0 && saved_ != index_;
    if (merges) {
        states_[index_] = std::move(state);
    } else {
        states_.push_back(std::move(state));
        ++index_;
    }
    lastMerge_ = merge;
}

void EditHistory::saved(EditState state) {
    if (!states_.empty() && state.rows == states_[index_].rows)
        states_[index_].fields = std::move(state.fields);
    else
        record(std::move(state));
    saved_ = index_;
    lastMerge_.reset();
}

const EditState* EditHistory::undo() {
    if (!canUndo()) return nullptr;
    lastMerge_.reset();
    return &states_[--index_];
}

const EditState* EditHistory::redo() {
    if (!canRedo()) return nullptr;
    lastMerge_.reset();
    return &states_[++index_];
}

bool EditHistory::matchesSaved(const EditState& current) const {
    return saved_ && states_[*saved_] == current;
}

} // namespace belmora
