#include "gui/grid_view.h"

#include <algorithm>

#include <QApplication>
#include <QFocusEvent>
#include <QFont>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include "gui/grid_model.h"

namespace belmora {

namespace {

// The frame around the cell that has the focus.
constexpr int kFocusMarkWidth = 2;

// A row of the grid: the cell and its grid line below.
constexpr int kRowPitch = Grid::kDefaultRowHeight + Grid::kGridLineWidth;

// A plain line editor whose every change goes to the model at once. Closing it writes nothing
// more: the model already holds the last keystroke.
class CellEditDelegate : public QStyledItemDelegate {
public:
    CellEditDelegate(const Grid& grid, QObject* parent) : QStyledItemDelegate(parent), grid_(grid) {}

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
    // A required empty cell is red all over, also while selected. The cell that keys go to,
    // while its grid has the focus, is framed, whatever its colour.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        if (index.data(Qt::BackgroundRole).value<QColor>() == QColor(Qt::red))
            painter->fillRect(option.rect, QColor(Qt::red));
        else
            QStyledItemDelegate::paint(painter, option, index);
        if (option.state & QStyle::State_HasFocus) paintFocusMark(painter, option.rect, option.palette);
    }

    static void paintFocusMark(QPainter* painter, const QRect& cell, const QPalette& palette) {
        painter->save();
        painter->setPen(QPen(palette.color(QPalette::Active, QPalette::Text), kFocusMarkWidth));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(QRectF(cell).adjusted(1, 1, -1, -1));
        painter->restore();
    }

protected:
    // A cell shows its text whole, or a shorter form of its number that the logic gives: the
    // view would otherwise cut it to what fits and an ellipsis ("1.0000…", the exponent gone).
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (!option->features.testFlag(QStyleOptionViewItem::HasDisplay)) return;
        const QWidget* widget = option->widget;
        const QStyle* style = widget ? widget->style() : QApplication::style();
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        const int room = option->rect.width() - 2 * margin;
        const QFontMetrics metrics = option->fontMetrics;
        const TextFits fits = [&](const std::string& text) {
            return metrics.horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))) <= room;
        };
        const int gridRow = grid_.fixedRows() + index.row();
        const std::string shown = grid_.shownText(index.column(), gridRow, fits);
        option->text = QString::fromUtf8(shown.data(), static_cast<qsizetype>(shown.size()));
    }

    bool eventFilter(QObject* object, QEvent* event) override {
        // A message box of the logic takes the focus while a cell is typed into; the editor
        // stays open with its text, as the user will go on typing when the box is closed.
        if (event->type() == QEvent::FocusOut &&
            static_cast<QFocusEvent*>(event)->reason() == Qt::ActiveWindowFocusReason)
            return false;
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    const Grid& grid_;
};

// The fixed rows above the data as rows of cells, each column's header texts one per row.
class FixedRowsHeader : public QHeaderView {
public:
    explicit FixedRowsHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override {
        const QStringList lines =
            model()->headerData(logicalIndex, Qt::Horizontal, Qt::DisplayRole).toString().split(QLatin1Char('\n'));
        painter->save();
        for (int row = 0; row < lines.size(); ++row) {
            const QRect cell(rect.left(), rect.top() + row * kRowPitch, rect.width(), kRowPitch);
            painter->fillRect(cell, palette().button());
            painter->setPen(palette().color(QPalette::Mid));
            painter->drawLine(cell.topRight(), cell.bottomRight());
            painter->drawLine(cell.bottomLeft(), cell.bottomRight());
            painter->setPen(palette().color(QPalette::ButtonText));
            painter->drawText(cell.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter, lines[row]);
        }
        painter->restore();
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

GridView::GridView(Grid& grid, GridModel& model, const GridViewOptions& options, QWidget* parent)
    : QTableView(parent), grid_(grid), model_(model), options_(options) {
    if (options_.headerRowsAsCells) setHorizontalHeader(new FixedRowsHeader(this));
    setFont(options_.font);
    horizontalHeader()->setFont(options_.font);
    setItemDelegate(new CellEditDelegate(grid_, this));
    setModel(&model_);
    // A block of cells, as a spreadsheet selects them: by dragging, Shift+click or Shift+arrows.
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    EditTriggers triggers = DoubleClicked | EditKeyPressed | AnyKeyPressed;
    if (options_.editOnSelectedClick) triggers |= SelectedClicked;
    setEditTriggers(triggers);
    setTabKeyNavigation(true);
    setWordWrap(false);
    if (options_.plainFrame) {
        setFrameStyle(QFrame::Box | QFrame::Plain);
        setLineWidth(1);
    }
    if (!options_.scrollBars) {
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The minimum first: the default is held to the minimum, which Windows' style makes taller
    // than a row of the grid.
    verticalHeader()->setMinimumSectionSize(kRowPitch);
    verticalHeader()->setDefaultSectionSize(kRowPitch);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignTop);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setMinimumSectionSize(1);
    applyHeaderHeight();
    applyColumnWidths();
    if (options_.selectionFromTheStart) showLogicSelection();

    connect(&model_, &GridModel::columnWidthsChanged, this, &GridView::applyColumnWidths);
    connect(&model_, &GridModel::selectionMoved, this, &GridView::showLogicSelection);
    // A reset gives the header its default widths and the view no current cell.
    connect(&model_, &QAbstractItemModel::modelReset, this, [this] {
        applyHeaderHeight();
        applyColumnWidths();
        showLogicSelection();
    });
    verticalScrollBar()->installEventFilter(this);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int col, int, int newSize) { columnResizedByUser(col, newSize); });
}

void GridView::setColumnsMovable(std::function<void(int from, int to)> moved) {
    horizontalHeader()->setSectionsMovable(true);
    connect(horizontalHeader(), &QHeaderView::sectionMoved, this,
            [this, moved = std::move(moved)](int, int from, int to) {
                if (followingLogic_) return;
                // The logic moves the column in its grid; the header shows it in place.
                followingLogic_ = true;
                horizontalHeader()->moveSection(to, from);
                followingLogic_ = false;
                model_.run([&] { moved(from, to); });
            });
}

void GridView::applyHeaderHeight() {
    // The header rows keep their height as rows of the grid; with the two pixels more, the
    // vertical scroll bar appears exactly when the logic's column widths count on it.
    horizontalHeader()->setFixedHeight(model_.grid().fixedRows() * kRowPitch + (options_.scrollBars ? 2 : 0));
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
    if (options_.deleteKeyForTheWindow && event->key() == Qt::Key_Delete && state() != EditingState)
        emit deleteKeyPressed();
    QTableView::keyPressEvent(event);
}

bool GridView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == verticalScrollBar() && (event->type() == QEvent::Show || event->type() == QEvent::Hide))
        emit columnRoomChanged();
    return QTableView::eventFilter(watched, event);
}

bool GridView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    // Delete on the grid deletes a row; it must not also open a cell editor that empties a cell.
    if (options_.deleteKeyForTheWindow && trigger == AnyKeyPressed && event && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete)
        return false;
    return QTableView::edit(index, trigger, event);
}

bool GridView::focusNextPrevChild(bool next) {
    if (options_.tabLeavesAtTheEnds && tabKeyNavigation() && wrapsAround(next))
        return QWidget::focusNextPrevChild(next);
    return QTableView::focusNextPrevChild(next);
}

void GridView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    const bool next = hint == QAbstractItemDelegate::EditNextItem;
    const bool leaving = options_.tabLeavesAtTheEnds &&
                         (next || hint == QAbstractItemDelegate::EditPreviousItem) && wrapsAround(next);
    QTableView::closeEditor(editor, leaving ? QAbstractItemDelegate::NoHint : hint);
    if (leaving) QWidget::focusNextPrevChild(next);
}

bool GridView::wrapsAround(bool next) {
    const QModelIndex from = currentIndex();
    const QModelIndex to = moveCursor(next ? MoveNext : MovePrevious, Qt::NoModifier);
    if (!from.isValid() || !to.isValid()) return true;
    auto place = [this](const QModelIndex& i) { return std::pair(i.row(), horizontalHeader()->visualIndex(i.column())); };
    return next ? place(to) <= place(from) : place(to) >= place(from);
}

} // namespace belmora
