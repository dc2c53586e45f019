#pragma once
// The view of every grid of every window: header rows that stay visible while scrolling, rows
// of fixed height, column widths and the selected cell as the logic sets them, and the user's
// selection, keystrokes, column sizing and column moves handed to the logic through the model.
// The windows differ only in the options below.
#include <QFont>
#include <QTableView>
#include <functional>

#include "platform/widgets.h"
#include "workspace/cell_block.h"

namespace belmora {

class GridModel;

struct GridViewOptions {
    QFont font;
    // The fixed rows drawn as rows of cells (the tool windows' small grids) rather than as the
    // lines of one header (the editing grid).
    bool headerRowsAsCells = false;
    // Without scroll bars, which would cover a grid of one data row, a column past the edge is
    // reached by moving to it.
    bool scrollBars = true;
    // A frame of one pixel, so that the logic's column widths fill the grid's width exactly;
    // otherwise the desktop's own frame.
    bool plainFrame = true;
    // Tab after the last cell and Shift+Tab before the first go on to the window's other
    // controls instead of round the grid.
    bool tabLeavesAtTheEnds = false;
    // The logic's selected cell is shown from the start, not only once the logic sets the grid up.
    bool selectionFromTheStart = false;
    // A click on the selected cell opens its editor.
    bool editOnSelectedClick = false;
    // Delete on the grid itself (not in a cell editor) is the window's key (deleteKeyPressed)
    // and leaves the cell alone; otherwise it opens the cell's editor like any other key.
    bool deleteKeyForTheWindow = true;
};

class GridView : public QTableView {
    Q_OBJECT
public:
    GridView(Grid& grid, GridModel& model, const GridViewOptions& options, QWidget* parent = nullptr);

    // The font of the editing grid, in which the logic measures its column widths.
    static QFont gridFont();

    using QTableView::edit;

    // The user may drag columns into another order; the logic moves the column in its grid.
    void setColumnsMovable(std::function<void(int from, int to)> moved);

    // The selected block in grid rows; the current cell when nothing is selected.
    CellBlock selectedBlock() const;
    // Selects the block, its first cell current.
    void selectBlock(const CellBlock& block);

signals:
    // Delete pressed while the grid itself, not a cell editor, has the focus.
    void deleteKeyPressed();
    // The vertical scroll bar came or went: the room for the columns changed.
    void columnRoomChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    bool focusNextPrevChild(bool next) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    void applyColumnWidths();
    void applyHeaderHeight();
    void showLogicSelection();
    void columnResizedByUser(int col, int newSize);
    // Whether the next (or previous) cell, in the order of the columns as shown, lies back at
    // the other end of the grid.
    bool wrapsAround(bool next);

    Grid& grid_;
    GridModel& model_;
    GridViewOptions options_;
    bool followingLogic_ = false; // the view is being set from the logic, not by the user
};

} // namespace belmora
