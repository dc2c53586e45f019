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
#include <string>
#include <string_view>
#include <vector>

#include "platform/packed_row.h"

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

// The texts of a grid's cells, row by row (header rows included).
using GridCells = std::vector<PackedRow>;

// Told of every change of a grid's cells and row count, as it is made, so that it can be
// taken back (the main window's edit history).
class GridJournal {
public:
    virtual ~GridJournal() = default;
    virtual void rowReplaced(int row, const PackedRow& before, const PackedRow& after) = 0;
    // shiftRows(from, to, delta, cols) ran; `overwritten` is the row it wrote over outside
    // [from, to), as it was.
    virtual void rowsShifted(int from, int to, int delta, int cols, const PackedRow& overwritten) = 0;
    virtual void rowCountChanged(int before, int after) = 0;
};

class Grid : public Control {
public:
    static constexpr int kGridLineWidth = 1;
    static constexpr int kDefaultRowHeight = 17;

    std::function<void(int col, int row, const std::string& value)> onSetEditText;
    std::function<void(int col, int row)> onSelectCell;

    Grid();
    Grid(const Grid&) = delete;
    Grid& operator=(const Grid&) = delete;

    // The cells from now on are `cells`, owned by what the grid edits (the main window's
    // document), which also enters what is typed: the grid only reports it. Until then the grid
    // holds its own cells and keeps what is typed in them.
    void showCells(GridCells& cells);

    int colCount() const { return colCount_; }
    int rowCount() const { return rowCount_; }
    int fixedRows() const { return fixedRows_; }
    void setColCount(int n);
    void setRowCount(int n);
    void setFixedRows(int n);

    // Valid until the row is changed.
    std::string_view cell(int col, int row) const;
    void setCell(int col, int row, std::string_view text);
    // All cells of a row at once.
    const PackedRow& packedRow(int row) const;
    // Rows [firstRow, firstRow + rows.size()) take columns [0, cols) of `rows`; their other
    // cells stay as they are.
    void putRows(int firstRow, int cols, std::vector<PackedRow> rows);
    // Empties columns [firstCol, lastCol] of rows [firstRow, lastRow] in one step.
    void clearCells(int firstCol, int lastCol, int firstRow, int lastRow);
    // Moves rows [from, to) of columns [0, cols) by delta rows in one step (delta = +1 or -1).
    void shiftRows(int from, int to, int delta, int cols);
    // Gives a row back the texts it had (undo and redo); the journal is not told.
    void restoreRow(int row, const PackedRow& texts);

    int row() const { return row_; }
    int col() const { return col_; }
    // Program side: moves the selection without asking the select handler.
    void setSelection(int col, int row);
    // User side: selecting a cell runs the select handler first.
    void selectCell(int col, int row);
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
    void setJournal(GridJournal* j) { journal_ = j; }

    // Moves column `from` to position `to` with all its cells, header rows included, and its
    // width; the columns between shift by one. The selected column follows its cells.
    void moveColumn(int from, int to);

private:
    void endUpdate();
    void ensureStorage(int row);
    void changed(int col, int row);
    void reset();
    // Row `row` gets `texts`; the journal is told.
    void replaceRow(int row, PackedRow texts);
    void countChanged(int before);

    GridCells own_;
    GridCells* cells_ = &own_; // [row], only ever grows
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
    GridJournal* journal_ = nullptr;
};

} // namespace belmora
