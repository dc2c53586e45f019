/*
 * Holds the state of each widget that the program logic drives, and each setter that changes what
 * a view shows calls notifyView, which runs onViewUpdate when one is set. Radio buttons share a
 * RadioGroup, which clears the other buttons when one is checked. A Grid keeps its header rows
 * (and every row when no GridRows is shown) in a RowTable, reads the rows below the header from a
 * GridRows that tells it of changes as a GridRowsView, and reports to a GridListener. A Batch
 * raises updateDepth_; meanwhile cell changes and resets only set resetPending_, and the last
 * endUpdate sends one reset, widths and selection.
 */
#include "platform/widgets.h"

#include <algorithm>
#include <utility>

#include "platform/text.h"

namespace belmora {

// The view is told only when the value really changes.
void Control::setVisible(bool v) {
    if (visible != v) {
        visible = v;
        notifyView();
    }
}

void Control::setEnabled(bool e) {
    if (enabled != e) {
        enabled = e;
        notifyView();
    }
}

void Control::setCaption(const std::string& c) {
    if (caption != c) {
        caption = c;
        notifyView();
    }
}

void Control::moveTo(int l, int t) {
    left = l;
    top = t;
    notifyView();
}

// Unlike moveTo, this tells no view.
void Control::setBounds(int l, int t, int w, int h) {
    left = l;
    top = t;
    width = w;
    height = h;
}

void Control::notifyView() const {
    if (onViewUpdate) onViewUpdate();
}

void RadioButton::check() {
    if (checked_) return;
    // Others are cleared first; uncheck runs no handler, so only this button's onClick runs, after
    // its view is told.
    if (group_) group_->uncheckOthers(*this);
    checked_ = true;
    notifyView();
    if (onClick) onClick();
}

void RadioButton::uncheck() {
    if (!checked_) return;
    checked_ = false;
    notifyView();
}

// Unlike check, it tells the view even when already checked and never runs onClick.
void RadioButton::restoreCheck() {
    if (group_) group_->uncheckOthers(*this);
    checked_ = true;
    notifyView();
}

void RadioGroup::add(RadioButton& button) {
    // Only the pointer is kept, and buttons are never removed; adding a button twice lists it
    // twice.
    button.group_ = this;
    buttons_.push_back(&button);
}

void RadioGroup::uncheckOthers(const RadioButton& keep) {
    for (RadioButton* b : buttons_)
        if (b != &keep) b->uncheck();
}

void EditBox::setText(const std::string& t) {
    // A limit above 0 cuts the text to that many code points; onChange runs even when the text is
    // the same.
    text_ = maxLength > 0 ? utf8Left(t, maxLength) : t;
    notifyView();
    if (onChange) onChange();
}

void EditBox::showText(const std::string& t) {
    text_ = t;
    notifyView();
}

void EditBox::leave() {
    if (onExit) onExit();
}

void ComboBox::setText(const std::string& t) {
    text_ = t; // the length limit holds for typing only
    notifyView();
}

void ComboBox::setMaxLength(int n) {
    // Only later typing is cut; the current text stays.
    maxLength_ = n;
}

void ComboBox::clear() {
    items_.clear();
    ++itemsRevision_;
    text_.clear();
    notifyView();
}

void ComboBox::setItems(std::vector<std::string> items) {
    // Each name is lowered once, not at every comparison.
    std::vector<std::pair<std::string, size_t>> keys;
    keys.reserve(items.size());
    // Keys pair each lowered name with its index, so names equal apart from case sort by index:
    // "b", "A", "a" give "A", "a", "b".
    for (size_t i = 0; i < items.size(); ++i) keys.emplace_back(utf8Lower(items[i]), i);
    // A directory's names usually come in this order already.
    if (!std::is_sorted(keys.begin(), keys.end())) std::sort(keys.begin(), keys.end());
    items_.clear();
    items_.reserve(items.size());
    // Strings are moved out by the index their key carries.
    for (auto& key : keys) items_.push_back(std::move(items[key.second]));
    ++itemsRevision_;
    notifyView();
}

void ComboBox::type(const std::string& t) {
    // Cut to maxLength_ code points, 10 unless set; a negative limit keeps the whole text.
    text_ = utf8Left(t, maxLength_);
    notifyView();
    if (onChange) onChange();
}

void ComboBox::pick(const std::string& item) {
    // The old text is saved and the new one set before the handlers run, so they can read both.
    textBeforePick_ = std::exchange(text_, item);
    notifyView();
    if (onClick) onClick();
    if (onChange) onChange();
}

void ComboBox::focusIn() {
    focused_ = true;
}

void ComboBox::leave() {
    // Without the focus nothing happens, so onExit runs once for each time the box gains focus.
    if (!focused_) return;
    focused_ = false;
    if (onExit) onExit();
}

void ComboBox::requestFocus() {
    focused_ = true;
    if (onFocusRequest) onFocusRequest();
}

namespace {
const PackedRow kEmptyRow;
}

Grid::Grid() {
    // One width for each column of the starting count.
    colWidths_.assign(colCount_, defaultColWidth_);
}

void Grid::setColCount(int n) {
    if (n == colCount_) return;
    colCount_ = n;
    colWidths_.resize(n, defaultColWidth_);
    col_ = std::min(col_, n - 1);
    reset();
}

void Grid::setRowCount(int n) {
    // With GridRows, rowCount() comes from the holder, so this count is not used.
    if (rows_) return; // the rows' holder counts them
    // At least one row below the header: 3 header rows and n = 2 give 4.
    n = std::max(n, fixedRows_ + 1);
    if (n == rowCount_) return;
    rowCount_ = n;
    // The selection is kept in a row below the header.
    row_ = std::clamp(row_, fixedRows_, n - 1);
    reset();
}

void Grid::setFixedRows(int n) {
    if (n == fixedRows_) return;
    fixedRows_ = n;
    if (rowCount_ <= n) rowCount_ = n + 1;
    row_ = std::clamp(row_, fixedRows_, rowCount() - 1);
    reset();
}

void Grid::showRows(GridRows& rows) {
    rows_ = &rows;
    // The grid registers as the rows' view, then clamps its selection and resets.
    rows.setView(this);
    gridRowsChanged();
}

void Grid::gridRowChanged(int row, int col) {
    // GridRows counts from the first row below the header, so the header rows are added.
    changed(col, fixedRows_ + row);
}

void Grid::gridRowsChanged() {
    row_ = std::clamp(row_, fixedRows_, rowCount() - 1);
    reset();
}

std::string_view Grid::cell(int col, int row) const {
    return col < 0 ? std::string_view() : packedRow(row).cell(col);
}

std::string Grid::shownText(int col, int row, const TextFits& fits) const {
    std::string text(cell(col, row));
    // onShorterText is asked only when the text does not fit; nullopt keeps the text.
    if (fits(text) || !onShorterText) return text;
    return onShorterText(col, row, fits).value_or(text);
}

const PackedRow& Grid::packedRow(int row) const {
    if (!rows_ || row < fixedRows_) return cells_.row(row);
    // Rows beyond those the holder shows are empty.
    return row - fixedRows_ < rows_->shownRowCount() ? rows_->shownRow(row - fixedRows_) : kEmptyRow;
}

void Grid::changed(int col, int row) {
    // Inside a batch, even one changed cell becomes a pending full reset.
    if (updateDepth_ > 0) {
        resetPending_ = true;
    } else if (listener_) {
        listener_->gridCellChanged(col, row);
    }
}

void Grid::setCell(int col, int row, std::string_view text) {
    // Rows that GridRows holds are ignored; the listener hears only of a text that changed.
    if (owns(row) && cells_.setCell(col, row, text)) changed(col, row);
}

void Grid::clearCells(int firstCol, int lastCol, int firstRow, int lastRow) {
    // With GridRows only the header rows are the grid's to clear.
    if (rows_) lastRow = std::min(lastRow, fixedRows_ - 1);
    if (cells_.clearCells(firstCol, lastCol, firstRow, lastRow)) reset();
}

void Grid::shiftRows(int from, int to, int delta, int cols) {
    if (!rows_ && cells_.shiftRows(from, to, delta, cols)) reset();
}

void Grid::setSelection(int col, int row) {
    col_ = std::clamp(col, 0, colCount_ - 1);
    row_ = std::clamp(row, fixedRows_, rowCount() - 1);
    // onSelectCell is not run; inside a batch the listener hears of the selection only if a reset
    // is pending when the batch ends.
    if (listener_ && updateDepth_ == 0) listener_->gridSelectionChanged();
}

void Grid::selectCell(int col, int row) {
    // The handler runs before the move, so it still sees the old row() and col().
    if (onSelectCell) onSelectCell(col, row);
    setSelection(col, row);
}

void Grid::editCell(int col, int row, const std::string& text) {
    // Without GridRows the typed text is stored directly, and the listener is not told; the
    // selection is set without clamping.
    if (!rows_) cells_.setCell(col, row, text);
    col_ = col;
    row_ = row;
    if (onSetEditText) onSetEditText(col, row, text);
}

int Grid::colWidth(int col) const {
    // Columns outside the list get the default width.
    return col >= 0 && col < static_cast<int>(colWidths_.size()) ? colWidths_[col] : defaultColWidth_;
}

void Grid::setColWidth(int col, int width) {
    if (col < 0 || col >= colCount_) return;
    colWidths_[col] = width;
    if (listener_ && updateDepth_ == 0) listener_->gridWidthsChanged();
}

void Grid::setDefaultColWidth(int w) {
    defaultColWidth_ = w;
    std::fill(colWidths_.begin(), colWidths_.end(), w);
    // Every column takes the new width, widths set one by one included.
    if (listener_ && updateDepth_ == 0) listener_->gridWidthsChanged();
}

bool Grid::showsVerticalScrollBar() const {
    // Rows of 17 pixels plus the grid line, inside a border of 2 pixels on each side.
    long long rowsHeight = static_cast<long long>(rowCount()) * (kDefaultRowHeight + kGridLineWidth);
    // Four rows take 4 × 18 = 72 pixels, so the bar shows when height is below 76.
    return rowsHeight > height - 4;
}

void Grid::endUpdate() {
    // Only the outermost batch ending with a reset pending reports, and only in this order.
    if (updateDepth_ > 0 && --updateDepth_ == 0 && resetPending_) {
        resetPending_ = false;
        if (listener_) {
            listener_->gridReset();
            listener_->gridWidthsChanged();
            listener_->gridSelectionChanged();
        }
    }
}

void Grid::reset() {
    if (updateDepth_ > 0) {
        resetPending_ = true;
    } else if (listener_) {
        listener_->gridReset();
    }
}

void Grid::moveColumn(int from, int to) {
    if (from == to || from < 0 || to < 0 || from >= colCount_ || to >= colCount_) return;
    // Rotation moves one element and shifts the rest by one: from 1 to 3 turns a, b, c, d into a,
    // c, d, b.
    auto move = [from, to](auto& v) {
        if (from < to)
            std::rotate(v.begin() + from, v.begin() + from + 1, v.begin() + to + 1);
        else
            std::rotate(v.begin() + to, v.begin() + from, v.begin() + from + 1);
    };
    const int needed = std::max(from, to) + 1;
    // Only the grid's own rows are rewritten; with GridRows those are the header rows.
    for (int r = 0; r < cells_.stored(); ++r) {
        const PackedRow& row = cells_.row(r);
        const int count = row.cellCount();
        // A row with no cell at the lower position has only empty cells in the moved range.
        if (count <= std::min(from, to)) continue;
        // Padded to the moved range so that every position exists; the views point into the old
        // row until it is replaced.
        std::vector<std::string_view> texts(std::max(needed, count));
        for (int c = 0; c < static_cast<int>(texts.size()); ++c) texts[c] = row.cell(c);
        std::vector<std::string_view> moved(texts.begin(), texts.begin() + needed);
        move(moved);
        std::copy(moved.begin(), moved.end(), texts.begin());
        RowBuilder rebuilt;
        for (std::string_view text : texts) rebuilt.add(text);
        // restoreRow writes the row without a journal entry.
        cells_.restoreRow(r, rebuilt.take());
    }
    move(colWidths_);
    // The selected column follows its cells: with from 1 and to 3 a selected column 2 becomes 1.
    if (col_ == from)
        col_ = to;
    else if (from < col_ && col_ <= to)
        --col_;
    else if (to <= col_ && col_ < from)
        ++col_;
    reset();
    if (listener_ && updateDepth_ == 0) listener_->gridWidthsChanged();
}

} // namespace belmora
