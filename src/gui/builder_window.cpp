#include "gui/builder_window.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>

#include <algorithm>
#include <functional>
#include <utility>

#include "gui/converter_window.h"
#include "gui/grid_model.h"
#include "gui/radio_group_box.h"
#include "gui/tool_window_font.h"

namespace belmora {

namespace {

// Rows are 17 pixels high, plus the grid line.
constexpr int kRowStep = Grid::kDefaultRowHeight + Grid::kGridLineWidth;
const QColor kRequiredRed(255, 0, 0);

QRect geometryOf(const Control& c) {
    return QRect(c.left, c.top, c.width, c.height);
}

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

// The builder's grids mark a required empty cell red.
GridModel::Painter redWhere(std::function<bool(int col, int row)> required) {
    return [required = std::move(required)](int col, int row) {
        return required(col, row) ? CellPaint::EmptyRed : CellPaint::Standard;
    };
}

// The fixed rows above the data: one cell per row and column, like the grid's other cells.
class FixedRowsHeader : public QHeaderView {
public:
    FixedRowsHeader(int rows, QWidget* parent) : QHeaderView(Qt::Horizontal, parent), rows_(rows) {}

    QSize sizeHint() const override { return QSize(QHeaderView::sizeHint().width(), rows_ * kRowStep); }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override {
        const QStringList lines =
            model()->headerData(logicalIndex, Qt::Horizontal, Qt::DisplayRole).toString().split(QLatin1Char('\n'));
        painter->save();
        for (int row = 0; row < rows_; ++row) {
            const QRect cell(rect.left(), rect.top() + row * kRowStep, rect.width(), kRowStep);
            painter->fillRect(cell, palette().button());
            painter->setPen(palette().color(QPalette::Mid));
            painter->drawLine(cell.topRight(), cell.bottomRight());
            painter->drawLine(cell.bottomLeft(), cell.bottomRight());
            painter->setPen(palette().color(QPalette::ButtonText));
            painter->drawText(cell.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter, lines.value(row));
        }
        painter->restore();
    }

private:
    int rows_;
};

// Hands every keystroke of the cell editor to the grid state, as the grid reports each change
// of the edited text.
class KeystrokeDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            connect(line, &QLineEdit::textEdited, this, [this, line] {
                emit const_cast<KeystrokeDelegate*>(this)->commitData(line);
            });
        }
        return editor;
    }
    // A required empty cell is red all over, also while selected.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        if (index.data(Qt::BackgroundRole).value<QColor>() == kRequiredRed) {
            painter->fillRect(option.rect, kRequiredRed);
            return;
        }
        QStyledItemDelegate::paint(painter, option, index);
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        auto* line = qobject_cast<QLineEdit*>(editor);
        if (line && line->text() == index.data(Qt::EditRole).toString()) return;
        QStyledItemDelegate::setEditorData(editor, index);
    }
};

// A grid state shown as a table: fixed rows as the header, the data rows below.
class ToolGridView : public QTableView {
public:
    ToolGridView(Grid& grid, GridModel::Painter paint, GridModel::EventRunner run, QWidget* parent)
        : QTableView(parent), grid_(grid) {
        auto* header = new FixedRowsHeader(grid.fixedRows(), this);
        header->setSectionsClickable(false);
        header->setMinimumSectionSize(4);
        setHorizontalHeader(header);
        model_ = new GridModel(grid, std::move(paint), std::move(run), this);
        setModel(model_);
        setItemDelegate(new KeystrokeDelegate(this));
        verticalHeader()->hide();
        verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        verticalHeader()->setDefaultSectionSize(kRowStep);
        // No scroll bars: one would cover the data row. A column widened past the edge is
        // scrolled to by moving to it.
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setSelectionMode(QAbstractItemView::ContiguousSelection);
        setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                       QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
        setTabKeyNavigation(true);

        connect(model_, &GridModel::columnWidthsChanged, this, [this] { applyWidths(); });
        connect(model_, &GridModel::selectionMoved, this, [this] { applySelection(); });
        // A reset gives the header its default widths and the view no current cell.
        connect(model_, &QAbstractItemModel::modelReset, this, [this] {
            applyWidths();
            applySelection();
        });
        connect(header, &QHeaderView::sectionResized, this, [this](int col, int, int width) {
            if (!applying_) model_->run([&] { grid_.setColWidth(col, width - Grid::kGridLineWidth); });
        });
        applyWidths();
        applySelection();
    }

    void setColumnsMovable(const std::function<void(int from, int to)>& moved) {
        horizontalHeader()->setSectionsMovable(true);
        connect(horizontalHeader(), &QHeaderView::sectionMoved, this, [this, moved](int, int from, int to) {
            if (applying_) return;
            // The grid state moves the column itself; the header shows it in place.
            applying_ = true;
            horizontalHeader()->moveSection(to, from);
            applying_ = false;
            model_->run([&] { moved(from, to); });
        });
    }

protected:
    // Tab after the last cell and Shift+Tab before the first leave the grid, so that the
    // controls after it can be reached with the keyboard.
    bool focusNextPrevChild(bool next) override {
        if (tabKeyNavigation() && wrapsAround(next)) return QWidget::focusNextPrevChild(next);
        return QTableView::focusNextPrevChild(next);
    }
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override {
        const bool next = hint == QAbstractItemDelegate::EditNextItem;
        const bool leaving = (next || hint == QAbstractItemDelegate::EditPreviousItem) && wrapsAround(next);
        QTableView::closeEditor(editor, leaving ? QAbstractItemDelegate::NoHint : hint);
        if (leaving) QWidget::focusNextPrevChild(next);
    }
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override {
        QTableView::currentChanged(current, previous);
        if (!applying_ && current.isValid())
            model_->run([&] { grid_.selectCell(current.column(), current.row() + grid_.fixedRows()); });
    }

private:
    // Whether the next (or previous) cell in the order of the columns as shown lies back at
    // the other end of the grid.
    bool wrapsAround(bool next) {
        const QModelIndex from = currentIndex();
        const QModelIndex to = moveCursor(next ? MoveNext : MovePrevious, Qt::NoModifier);
        if (!from.isValid() || !to.isValid()) return true;
        auto place = [this](const QModelIndex& i) {
            return std::pair(i.row(), horizontalHeader()->visualIndex(i.column()));
        };
        return next ? place(to) <= place(from) : place(to) >= place(from);
    }
    void applyWidths() {
        applying_ = true;
        // A section holds the column and its grid line.
        for (int col = 0; col < grid_.colCount(); ++col)
            horizontalHeader()->resizeSection(col, grid_.colWidth(col) + Grid::kGridLineWidth);
        applying_ = false;
    }
    void applySelection() {
        applying_ = true;
        setCurrentIndex(model_->index(grid_.row() - grid_.fixedRows(), grid_.col()));
        applying_ = false;
    }

    Grid& grid_;
    GridModel* model_ = nullptr;
    bool applying_ = false;
};

} // namespace

BuilderWindow::BuilderWindow(TInmatnHlp& logic, ConverterWindow& converter, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), logic_(logic), converter_(converter) {
    setWindowTitle(qs(logic_.Caption));
    setFont(toolWindowFont());
    designGroupWidth_ = logic_.GroupBox1.width;
    designGridWidth_ = logic_.StringGrid1.width;
    buildControls();
    bindStates();
    // Wide enough for every column of the designation grid in the font the desktop gives.
    const int width = TInmatnHlp::kClientWidth + std::max(0, logic_.designationGridWidthNeeded() - designGridWidth_);
    setMinimumSize(width, TInmatnHlp::kClientHeight);
    resize(width, TInmatnHlp::kClientHeight);
}

void BuilderWindow::buildControls() {
    groupBox_ = new QGroupBox(qs(logic_.GroupBox1.caption), this);
    groupBox_->setGeometry(geometryOf(logic_.GroupBox1));
    label3_ = new QLabel(qs(logic_.Label3.caption), groupBox_);
    label3_->setGeometry(geometryOf(logic_.Label3));
    label4_ = new QLabel(qs(logic_.Label4.caption), groupBox_);
    label4_->setGeometry(geometryOf(logic_.Label4));
    granska_ = new QLabel(groupBox_);
    granska_->setObjectName(QStringLiteral("Granska"));
    granska_->move(logic_.Granska.left, logic_.Granska.top);
    granska_->installEventFilter(this);

    const GridModel::EventRunner run = [this](const std::function<void()>& event) { logic_.handleEvent(event); };
    auto* designation = new ToolGridView(logic_.StringGrid1, redWhere([this](int col, int row) {
                                             return logic_.StringGrid1DrawCell(col, row);
                                         }), run, groupBox_);
    designation->setColumnsMovable([this](int from, int to) { logic_.StringGrid1ColumnMoved(from, to); });
    designation_ = designation;
    designation_->setObjectName(QStringLiteral("StringGrid1"));
    designation_->setGeometry(geometryOf(logic_.StringGrid1));
    designation_->viewport()->installEventFilter(this);
    designation_->horizontalHeader()->viewport()->installEventFilter(this);

    parameters_ = new ToolGridView(logic_.StringGrid2, redWhere([this](int col, int row) {
                                       return logic_.StringGrid2DrawCell(col, row);
                                   }), run, groupBox_);
    parameters_->setObjectName(QStringLiteral("StringGrid2"));
    parameters_->setGeometry(geometryOf(logic_.StringGrid2));

    skapa_ = new QPushButton(qs(logic_.SkapaButton.caption), groupBox_);
    skapa_->setObjectName(QStringLiteral("SkapaButton"));
    skapa_->setFlat(true);
    skapa_->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    skapa_->setGeometry(geometryOf(logic_.SkapaButton));
    connect(skapa_, &QPushButton::clicked, this, [this] { logic_.handleEvent([this] { logic_.SkapaButtonClick(); }); });

    nfaktor_ = new QPushButton(qs(logic_.NfaktorButton.caption), groupBox_);
    nfaktor_->setObjectName(QStringLiteral("NfaktorButton"));
    nfaktor_->setFlat(true);
    nfaktor_->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    nfaktor_->setGeometry(geometryOf(logic_.NfaktorButton));
    connect(nfaktor_, &QPushButton::clicked, this,
            [this] { logic_.handleEvent([this] { logic_.NfaktorButtonClick(); }); });

    visaHojd_ = new QCheckBox(qs(logic_.VisaHojdCheckBox.caption), groupBox_);
    visaHojd_->setObjectName(QStringLiteral("VisaHojdCheckBox"));
    visaHojd_->setGeometry(geometryOf(logic_.VisaHojdCheckBox));
    connect(visaHojd_, &QCheckBox::clicked, this, [this](bool checked) {
        logic_.handleEvent([this, checked] { logic_.VisaHojdCheckBox.setChecked(checked); });
    });

    QGroupBox* styles = radioGroupBox(logic_.RadiatorBredd, "RadiatorBredd", groupBox_, [this](int i) {
        logic_.handleEvent([this, i] { logic_.RadiatorBredd.choose(i); });
    });

    // With the keyboard: the model's data, then the choices, then the buttons; Enter or
    // Space presses the focused button.
    for (QPushButton* button : {skapa_, nfaktor_}) button->setAutoDefault(true);
    QList<QWidget*> order{designation_, visaHojd_, parameters_};
    for (QRadioButton* style : styles->findChildren<QRadioButton*>()) order << style;
    order << skapa_ << nfaktor_;
    for (qsizetype i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}

void BuilderWindow::bindStates() {
    logic_.Granska.onViewUpdate = [this] {
        granska_->setText(qs(logic_.Granska.caption));
        granska_->adjustSize();
    };
    logic_.Granska.notifyView();
    logic_.StringGrid1.onViewUpdate = [this] { designation_->viewport()->update(); };
    logic_.VisaHojdCheckBox.onViewUpdate = [this] { visaHojd_->setChecked(logic_.VisaHojdCheckBox.checked()); };
    logic_.VisaHojdCheckBox.notifyView();
    logic_.onShowConverter = [this] { showConverter(); };
}

void BuilderWindow::showConverter() {
    // Placed before it is shown: on its first show the window manager frames it at that
    // corner, where a move after showing would place its inside there.
    converter_.move(pos());
    converter_.show();
    converter_.raise();
    converter_.activateWindow();
}

void BuilderWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The group box and the designation grid are anchored to the right edge.
    const int grown = width() - TInmatnHlp::kClientWidth;
    logic_.GroupBox1.width = designGroupWidth_ + grown;
    logic_.StringGrid1.width = designGridWidth_ + grown;
    groupBox_->setGeometry(geometryOf(logic_.GroupBox1));
    designation_->setGeometry(geometryOf(logic_.StringGrid1));
    logic_.handleEvent([this] { logic_.FormConstrainedResize(); });
}

bool BuilderWindow::eventFilter(QObject* watched, QEvent* event) {
    const bool press = event->type() == QEvent::MouseButtonPress;
    const bool doubleClick = event->type() == QEvent::MouseButtonDblClick;
    if (watched == granska_ && press) {
        logic_.handleEvent([this] { logic_.GranskaClick(); });
    } else if (watched == designation_->viewport() || watched == designation_->horizontalHeader()->viewport()) {
        if (press) logic_.handleEvent([this] { logic_.StringGrid1MouseDown(); });
        if (doubleClick) logic_.handleEvent([this] { logic_.StringGrid1DblClick(); });
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace belmora
