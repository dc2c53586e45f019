#pragma once
// A grid of the logic as a Qt table model, for every grid of every window: the grid's data
// rows are the model's rows, its fixed rows make the horizontal header. It follows the grid
// store of the logic and hands every keystroke of the cell editor to the logic, through the
// window's event boundary.
#include <QAbstractTableModel>
#include <functional>

#include "materials/kinds.h"
#include "platform/widgets.h"

namespace belmora {

class GridModel : public QAbstractTableModel, public GridListener {
    Q_OBJECT
public:
    using Painter = std::function<CellPaint(int col, int row)>;
    using EventRunner = std::function<void(const std::function<void()>& event)>;

    GridModel(Grid& grid, Painter paint, EventRunner run, QObject* parent = nullptr);
    ~GridModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // The cell editor's text after a keystroke.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    const Grid& grid() const { return grid_; }
    // Runs a user event on the grid through the window's boundary.
    void run(const std::function<void()>& event) const { run_(event); }
    int gridRow(const QModelIndex& index) const;
    QModelIndex indexOfCell(int col, int gridRow) const;

    void gridCellChanged(int col, int row) override;
    void gridReset() override;
    void gridSelectionChanged() override;
    void gridWidthsChanged() override;

signals:
    void columnWidthsChanged();
    // The logic moved the selected cell.
    void selectionMoved();

private:
    // Painting of a row depends on other cells of the row (headings, missing values).
    void rowPaintChanged(int modelRow);

    Grid& grid_;
    Painter paint_;
    EventRunner run_;
};

} // namespace belmora
