#pragma once
// The editing grid as a Qt table model: the grid's data rows are the model's rows, its fixed
// rows make the horizontal header. It follows the grid store of the logic and hands every
// keystroke of the cell editor to the logic.
#include <QAbstractTableModel>

#include "platform/widgets.h"

namespace belmora {

class TMaterialdata;

class GridModel : public QAbstractTableModel, public GridListener {
    Q_OBJECT
public:
    explicit GridModel(TMaterialdata& logic, QObject* parent = nullptr);
    ~GridModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // The cell editor's text after a keystroke.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    const Grid& grid() const;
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

    TMaterialdata& logic_;
};

} // namespace belmora
