/*
 * Presents a logic grid as a Qt table model: model row r is grid row fixedRows() + r, and each
 * column's fixed rows, joined by newlines, form its horizontal header text. Colours and alignment
 * are asked of the painter callback for each role, not stored. Edits reach the grid only through
 * the event runner. The grid reports its own changes through the listener methods, which turn them
 * into the matching Qt signals.
 */
#include "gui/grid_model.h"

#include <QColor>
#include <QGuiApplication>
#include <QPalette>
#include <QStringList>


namespace belmora {

namespace {

const QColor kHeadingGreen(0, 128, 0);

QString qText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

GridModel::GridModel(Grid& grid, Painter paint, EventRunner run, QObject* parent)
    : QAbstractTableModel(parent), grid_(grid), paint_(std::move(paint)), run_(std::move(run)) {
    // Cleared again in the destructor, so the grid never keeps a listener pointer to a destroyed
    // model.
    grid_.setListener(this);
}

GridModel::~GridModel() {
    grid_.setListener(nullptr);
}

int GridModel::rowCount(const QModelIndex& parent) const {
    // Only data rows count: a grid of 5 rows with 2 fixed gives 3 model rows. A valid parent gets
    // 0, as a table has no children.
    return parent.isValid() ? 0 : grid().rowCount() - grid().fixedRows();
}

int GridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : grid().colCount();
}

int GridModel::gridRow(const QModelIndex& index) const {
    return grid().fixedRows() + index.row();
}

// Inverse of gridRow: with 2 fixed rows, grid row 2 is model row 0. A fixed row gives a negative
// row, for which index() returns an invalid index.
QModelIndex GridModel::indexOfCell(int col, int gridRow) const {
    return index(gridRow - grid().fixedRows(), col);
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid)) return {};
    const int col = index.column();
    const int row = gridRow(index);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return qText(grid().cell(col, row));
    case Qt::BackgroundRole:
        switch (paint_(col, row)) {
        // The window colour of a cell is its ordinary (white) background, not the dialog grey.
        case CellPaint::HeadingGreenCentred: return QGuiApplication::palette().color(QPalette::Base);
        case CellPaint::EmptyRed: return QColor(Qt::red);
        case CellPaint::Standard: return {};
        }
        return {};
    case Qt::ForegroundRole:
        if (paint_(col, row) == CellPaint::HeadingGreenCentred) return kHeadingGreen;
        return {};
    case Qt::TextAlignmentRole:
        if (paint_(col, row) == CellPaint::HeadingGreenCentred)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
        return {};
    default:
        return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columnCount())
        return {};
    QStringList lines;
    // One line per fixed row, top row first; FixedRowsHeader splits them again.
    for (int r = 0; r < grid().fixedRows(); ++r) lines << qText(grid().cell(section, r));
    return lines.join(QLatin1Char('\n'));
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !checkIndex(index, CheckIndexOption::IndexIsValid)) return false;
    const int col = index.column();
    const int row = gridRow(index);
    const std::string text = value.toString().toStdString();
    run_([&] { grid_.editCell(col, row, text); });
    // The edit may change how the other cells of the row are painted, so the whole row's paint
    // roles are refreshed.
    rowPaintChanged(index.row());
    return true;
}

void GridModel::rowPaintChanged(int modelRow) {
    // Out-of-range rows are dropped so that dataChanged never gets invalid indexes.
    if (modelRow < 0 || modelRow >= rowCount()) return;
    emit dataChanged(index(modelRow, 0), index(modelRow, columnCount() - 1),
                     {Qt::BackgroundRole, Qt::ForegroundRole, Qt::TextAlignmentRole});
}

void GridModel::gridCellChanged(int col, int row) {
    if (col < 0 || col >= columnCount() || row < 0 || row >= grid().rowCount()) return;
    // A fixed row lives in the header, so only that column's section is refreshed.
    if (row < grid().fixedRows()) {
        emit headerDataChanged(Qt::Horizontal, col, col);
        return;
    }
    const QModelIndex changed = indexOfCell(col, row);
    emit dataChanged(changed, changed, {Qt::DisplayRole, Qt::EditRole});
    rowPaintChanged(changed.row());
}

void GridModel::gridReset() {
    // The model keeps no copy of the grid, so an empty reset pair makes views ask for everything
    // again.
    beginResetModel();
    endResetModel();
}

void GridModel::gridSelectionChanged() {
    emit selectionMoved();
}

void GridModel::gridWidthsChanged() {
    emit columnWidthsChanged();
}

} // namespace belmora
