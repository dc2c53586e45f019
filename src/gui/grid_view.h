#pragma once
// The editing grid's view: header rows that stay visible while scrolling, rows of fixed height,
// column widths and the selected cell as the logic sets them, and the user's selection,
// keystrokes and column sizing handed to the logic.
#include <QTableView>

#include "platform/widgets.h"
#include "workspace/cell_block.h"

namespace belmora {

class GridModel;

class GridView : public QTableView {
    Q_OBJECT
public:
    GridView(Grid& grid, GridModel& model, QWidget* parent = nullptr);

    // The font of the grid, in which the logic measures its column widths.
    static QFont gridFont();

    using QTableView::edit;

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

private:
    void applyColumnWidths();
    void applyHeaderHeight();
    void showLogicSelection();
    void columnResizedByUser(int col, int newSize);

    Grid& grid_;
    GridModel& model_;
    bool followingLogic_ = false; // the view is being set from the logic, not by the user
};

} // namespace belmora
