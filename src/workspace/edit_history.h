#pragma once
// The list of edits that Ctrl+Z and Ctrl+Y walk: the state of the rows after each edit, from
// the state the file was read in. Catalogues are small, so each entry is the whole state; the
// entry that was last saved tells whether the rows differ from the file.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "workspace/document.h"

namespace belmora {

// The rows as the grid and the row store hold them, and the texts of the fields that are
// saved with them (these count for the unsaved-changes flag but are not undone).
struct EditState {
    Document::Snapshot rows;
    Document::Fields fields;
    bool operator==(const EditState&) const = default;
};

class EditHistory {
public:
    // Typing in one cell makes one entry, however many keystrokes it takes.
    using MergeKey = std::pair<int, int>;

    // A new history, from the state of a file just read (or of a new, empty catalogue).
    void start(EditState state);
    // The state after an edit; nothing is recorded when the edit changed nothing.
    void record(EditState state, std::optional<MergeKey> merge = std::nullopt);
    // The state just written to the file.
    void saved(EditState state);

    bool canUndo() const { return index_ > 0; }
    bool canRedo() const { return index_ + 1 < states_.size(); }
    // The state to show after the step; none when there is no step.
    const EditState* undo();
    const EditState* redo();
    // `current` is the state of the file as last read or saved.
    bool matchesSaved(const EditState& current) const;

private:
    std::vector<EditState> states_;
    size_t index_ = 0;
    std::optional<size_t> saved_;
    std::optional<MergeKey> lastMerge_;
};

} // namespace belmora
