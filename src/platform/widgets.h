#pragma once
// Widget states that the logic drives and the Qt views mirror. They keep the behaviours
// the logic relies on:
//  - a radio button checked by the program runs its click handler when it was not checked;
//  - picking an item of the combo box sets its text, then reports a click, then a change;
//    setting its text from the program reports nothing; clearing empties list and text;
//    its list is sorted;
//  - an edit box reports a change also when the program sets its text;
//  - the grid keeps the texts of cells outside its current column and row count.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/packed_row.h"
#include "platform/row_table.h"
#include "platform/text.h"

namespace belmora {

// Called by a widget state whenever something a view shows has changed.
using ViewUpdate = std::function<void()>;

struct Control {
    std::string caption;
    std::string hint;
    int left = 0, top = 0, width = 0, height = 0;
    bool visible = true;
    bool enabled = true;
    ViewUpdate onViewUpdate;

    void setVisible(bool v);
    void setEnabled(bool e);
    void setCaption(const std::string& c);
    void moveTo(int l, int t);
    void setBounds(int l, int t, int w, int h);
    void notifyView() const;
};

class RadioGroup;

class RadioButton : public Control {
public:
    std::function<void()> onClick;

    bool checked() const { return checked_; }
    // Checks the button (the user's click or a program step): when it was not checked,
    // the others of its group are cleared and the click handler runs.
    void check();
    // Clears the check mark without running any handler.
    void uncheck();
    // Checks the button without running its handler (to undo a refused switch).
    void restoreCheck();

private:
    friend class RadioGroup;
    RadioGroup* group_ = nullptr;
    bool checked_ = false;
};

class RadioGroup {
public:
    void add(RadioButton& button);
    void uncheckOthers(const RadioButton& keep);

private:
    std::vector<RadioButton*> buttons_;
};

class EditBox : public Control {
public:
    int maxLength = 0; // 0: no limit
    std::function<void()> onChange;
    std::function<void()> onExit;

    const std::string& text() const { return text_; }
    // Program and user alike: a change is reported every time.
    void setText(const std::string& t);
    // Shows a text kept elsewhere (a field of the document): the view follows, nothing is reported.
    void showText(const std::string& t);
    // The keyboard focus leaves the box.
    void leave();

private:
    std::string text_;
};

class ComboBox : public Control {
public:
    std::function<void()> onClick;
    std::function<void()> onChange;
    std::function<void()> onExit;
    std::function<void()> onFocusRequest;

    const std::string& text() const { return text_; }
    // The text the box had before the last pick, for a pick that is taken back.
    const std::string& textBeforePick() const { return textBeforePick_; }
    const std::vector<std::string>& items() const { return items_; }
    // Grows whenever the list changes, so that a view refills its list only then.
    unsigned itemsRevision() const { return itemsRevision_; }
    int maxLength() const { return maxLength_; }
    bool hasFocus() const { return focused_; }

    // Program side: no change is reported.
    void setText(const std::string& t);
    void setMaxLength(int n);
    void clear();
    // The whole list in one step, sorted without regard to case (equal names keep their order).
    void setItems(std::vector<std::string> items);

    // User side.
    void type(const std::string& t); // the text typed so far; reports a change
    void pick(const std::string& item); // sets the text, then click, then change
    void focusIn();
    void leave(); // runs the exit handler when the box had the focus
    void requestFocus();

private:
    std::string text_;
    std::string textBeforePick_;
    std::vector<std::string> items_;
    unsigned itemsRevision_ = 0;
    int maxLength_ = 10;
    bool focused_ = false;
};

// Observer of the grid's contents, implemented by the Qt model.
class GridListener {
public:
    virtual ~GridListener() = default;
    virtual void gridCellChanged(int col, int row) = 0;
    // Shape, many cells or the header rows changed: show everything again.
    virtual void gridReset() = 0;
    virtual void gridSelectionChanged() = 0;
    virtual void gridWidthsChanged() = 0;
};

// What shows a GridRows: told of every change as it is made.
class GridRowsView {
public:
    virtual ~GridRowsView() = default;
    virtual void gridRowChanged(int row, int col) = 0;
    // The count or many rows changed.
    virtual void gridRowsChanged() = 0;
};

// The rows a grid shows below its header rows when what it edits holds them (the main window's
// document). Row 0 is the first row below the header rows; there is always at least one.
class GridRows {
public:
    virtual ~GridRows() = default;
    virtual int shownRowCount() const = 0;
    virtual const PackedRow& shownRow(int r) const = 0;
    void setView(GridRowsView* view) { view_ = view; }

protected:
    void tellRowChanged(int row, int col) const {
        if (view_) view_->gridRowChanged(row, col);
    }
    void tellRowsChanged() const {
        if (view_) view_->gridRowsChanged();
    }

private:
    GridRowsView* view_ = nullptr;
};

class Grid : public Control, private GridRowsView {
public:
    static constexpr int kGridLineWidth = 1;
    static constexpr int kDefaultRowHeight = 17;

    std::function<void(int col, int row, const std::string& value)> onSetEditText;
    std::function<void(int col, int row)> onSelectCell;
    std::function<void()> onFocusRequest;
    // What a cell shows where its text does not fit: a shorter form of the same number; none
    // when there is none (the text is shown as it is).
    std::function<std::optional<std::string>(int col, int row, const TextFits& fits)> onShorterText;

    Grid();
    Grid(const Grid&) = delete;
    Grid& operator=(const Grid&) = delete;

    // The rows below the header rows are those of `rows` from now on: the grid shows them and
    // reports what is typed into them, and what holds them changes them. The grid's own setters
    // reach only its header rows then. Until then the grid holds every row and keeps what is typed.
    void showRows(GridRows& rows);

    int colCount() const { return colCount_; }
    int rowCount() const { return rows_ ? fixedRows_ + rows_->shownRowCount() : rowCount_; }
    int fixedRows() const { return fixedRows_; }
    void setColCount(int n);
    void setRowCount(int n);
    void setFixedRows(int n);

    // Valid until the row is changed.
    std::string_view cell(int col, int row) const;
    // The text a view shows in a cell, where `fits` says what fits.
    std::string shownText(int col, int row, const TextFits& fits) const;
    // All cells of a row at once.
    const PackedRow& packedRow(int row) const;
    void setCell(int col, int row, std::string_view text);
    // Empties columns [firstCol, lastCol] of rows [firstRow, lastRow] in one step.
    void clearCells(int firstCol, int lastCol, int firstRow, int lastRow);
    // Moves rows [from, to) of columns [0, cols) by delta rows in one step (delta = +1 or -1).
    void shiftRows(int from, int to, int delta, int cols);

    int row() const { return row_; }
    int col() const { return col_; }
    // Program side: moves the selection without asking the select handler.
    void setSelection(int col, int row);
    // User side: selecting a cell runs the select handler first.
    void selectCell(int col, int row);
    // The keyboard focus goes to the selected cell (after a message about it).
    void requestFocus() const {
        if (onFocusRequest) onFocusRequest();
    }
    // User side: the cell editor's text changed (each keystroke); reported to onSetEditText.
    void editCell(int col, int row, const std::string& text);

    int colWidth(int col) const;
    void setColWidth(int col, int width);
    int defaultColWidth() const { return defaultColWidth_; }
    void setDefaultColWidth(int w);
    bool showsVerticalScrollBar() const;

    // Holds the view's notifications while it lives; the view is reset once, when the last
    // batch ends, on every way out of the scope (a refused edit included).
    class [[nodiscard]] Batch {
    public:
        explicit Batch(Grid& grid) : grid_(grid) { ++grid_.updateDepth_; }
        ~Batch() { grid_.endUpdate(); }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        Grid& grid_;
    };

    void setListener(GridListener* l) { listener_ = l; }

    // Moves column `from` to position `to` with all its cells, header rows included, and its
    // width; the columns between shift by one. The selected column follows its cells.
    void moveColumn(int from, int to);

private:
    void endUpdate();
    void changed(int col, int row);
    void reset();
    // Whether the grid's own cells hold row `row` (its header rows, or every row without GridRows).
    bool owns(int row) const { return row >= 0 && (!rows_ || row < fixedRows_); }
    void gridRowChanged(int row, int col) override;
    void gridRowsChanged() override;

    RowTable cells_; // the grid's own rows
    GridRows* rows_ = nullptr;
    std::vector<int> colWidths_;
    int colCount_ = 5;
    int rowCount_ = 4;
    int fixedRows_ = 3;
    int row_ = 3;
    int col_ = 0;
    int defaultColWidth_ = 35;
    int updateDepth_ = 0;
    bool resetPending_ = false;
    GridListener* listener_ = nullptr;
};

} // namespace belmora
