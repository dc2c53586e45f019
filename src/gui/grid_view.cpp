#include "gui/grid_view.h"

#include <algorithm>

#include <QFocusEvent>
#include <QFont>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include "gui/grid_model.h"

namespace belmora {

namespace {

// A row of the grid: the cell and its grid line below.
constexpr int kRowPitch = Grid::kDefaultRowHeight + Grid::kGridLineWidth;

// A plain line editor whose every change goes to the model at once. Closing it writes nothing
// more: the model already holds the last keystroke.
class CellEditDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override {
        auto* editor = new QLineEdit(parent);
        editor->setFrame(false);
        QPersistentModelIndex cell(index);
        auto* model = const_cast<QAbstractItemModel*>(index.model());
        connect(editor, &QLineEdit::textEdited, editor, [model, cell](const QString& text) {
            if (cell.isValid()) model->setData(cell, text, Qt::EditRole);
        });
        return editor;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        auto* line = static_cast<QLineEdit*>(editor);
        const QString text = index.data(Qt::EditRole).toString();
        // Setting the same text again would move the cursor while the user types.
        if (line->text() != text) line->setText(text);
    }

    void setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const override {}

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        // A message box of the logic takes the focus while a cell is typed into; the editor
        // stays open with its text, as the user will go on typing when the box is closed.
        if (event->type() == QEvent::FocusOut &&
            static_cast<QFocusEvent*>(event)->reason() == Qt::ActiveWindowFocusReason)
            return false;
        return QStyledItemDelegate::eventFilter(object, event);
    }
};

} // namespace

QFont GridView::gridFont() {
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                      QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    font.setPointSize(8);
    return font;
}

GridView::GridView(Grid& grid, GridModel& model, QWidget* parent)
    : QTableView(parent), grid_(grid), model_(model) {
    setFont(gridFont());
    horizontalHeader()->setFont(gridFont());
    setItemDelegate(new CellEditDelegate(this));
    setModel(&model_);
    // A block of cells, as a spreadsheet selects them: by dragging, Shift+click or Shift+arrows.
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setTabKeyNavigation(true);
    setWordWrap(false);
    // A frame of one pixel: the logic's column widths fill the grid's width exactly.
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(kRowPitch);
    verticalHeader()->setMinimumSectionSize(kRowPitch);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignTop);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setMinimumSectionSize(1);
    applyHeaderHeight();
    applyColumnWidths();

    connect(&model_, &GridModel::columnWidthsChanged, this, &GridView::applyColumnWidths);
    connect(&model_, &GridModel::selectionMoved, this, &GridView::showLogicSelection);
    connect(&model_, &QAbstractItemModel::modelReset, this, [this] {
        applyHeaderHeight();
        applyColumnWidths();
        showLogicSelection();
    });
    verticalScrollBar()->installEventFilter(this);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int col, int, int newSize) { columnResizedByUser(col, newSize); });
}

void GridView::applyHeaderHeight() {
    // The header rows keep their height as rows of the grid; with the two pixels more, the
    // vertical scroll bar appears exactly when the logic's column widths count on it.
    horizontalHeader()->setFixedHeight(model_.grid().fixedRows() * kRowPitch + 2);
}

void GridView::applyColumnWidths() {
    followingLogic_ = true;
    const Grid& g = model_.grid();
    // A Qt section includes the grid line right of the cell.
    for (int c = 0; c < g.colCount(); ++c) horizontalHeader()->resizeSection(c, g.colWidth(c) + Grid::kGridLineWidth);
    followingLogic_ = false;
}

void GridView::columnResizedByUser(int col, int newSize) {
    if (followingLogic_) return;
    model_.run([&] { grid_.setColWidth(col, newSize - Grid::kGridLineWidth); });
}

void GridView::showLogicSelection() {
    const Grid& g = model_.grid();
    const QModelIndex cell = model_.indexOfCell(g.col(), g.row());
    if (!cell.isValid() || cell == currentIndex()) return;
    followingLogic_ = true;
    setCurrentIndex(cell);
    followingLogic_ = false;
}

void GridView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    if (followingLogic_ || !current.isValid()) return;
    const int col = current.column();
    const int row = model_.gridRow(current);
    model_.run([&] { grid_.selectCell(col, row); });
}

CellBlock GridView::selectedBlock() const {
    const QModelIndexList cells = selectionModel()->selectedIndexes();
    if (cells.isEmpty()) {
        const QModelIndex current = currentIndex();
        const int row = current.isValid() ? model_.gridRow(current) : grid_.row();
        const int col = current.isValid() ? current.column() : grid_.col();
        return {col, row, col, row};
    }
    int firstCol = cells.front().column(), lastCol = firstCol;
    int firstRow = cells.front().row(), lastRow = firstRow;
    for (const QModelIndex& cell : cells) {
        firstCol = std::min(firstCol, cell.column());
        lastCol = std::max(lastCol, cell.column());
        firstRow = std::min(firstRow, cell.row());
        lastRow = std::max(lastRow, cell.row());
    }
    const int fixed = model_.grid().fixedRows();
    return {firstCol, fixed + firstRow, lastCol, fixed + lastRow};
}

void GridView::selectBlock(const CellBlock& block) {
    const QModelIndex first = model_.indexOfCell(block.firstCol, block.firstRow);
    const QModelIndex last = model_.indexOfCell(block.lastCol, block.lastRow);
    if (!first.isValid() || !last.isValid()) return;
    selectionModel()->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
    selectionModel()->select(QItemSelection(first, last), QItemSelectionModel::ClearAndSelect);
}

void GridView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Delete && state() != QAbstractItemView::EditingState) emit deleteKeyPressed();
    QTableView::keyPressEvent(event);
}

bool GridView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == verticalScrollBar() && (event->type() == QEvent::Show || event->type() == QEvent::Hide))
        emit columnRoomChanged();
    return QTableView::eventFilter(watched, event);
}

bool GridView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    // Delete on the grid deletes a row; it must not also open a cell editor that empties a cell.
    if (trigger == AnyKeyPressed && event && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete)
        return false;
    return QTableView::edit(index, trigger, event);
}

} // namespace belmora
