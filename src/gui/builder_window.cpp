/*
 * A Qt window that shows TInmatnHlp's controls at the places its Control records give and passes
 * every user action back through logic_.handleEvent. Two GridViews edit the logic's StringGrid1
 * and StringGrid2 through GridModels. The logic calls back through onViewUpdate when a label, grid
 * or check box must be redrawn. The contents lie in a scroll area: resizeEvent widens the group
 * box and the designation grid with the window, and placeOnScreen sizes and places the window
 * beside a caller-given area whenever the program shows it.
 */
#include "gui/builder_window.h"

#include <QCheckBox>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <functional>
#include <utility>

#include "gui/control_view.h"
#include "gui/converter_window.h"
#include "gui/grid_model.h"
#include "gui/grid_view.h"
#include "gui/radio_group_box.h"
#include "gui/tool_window_font.h"

namespace belmora {

namespace {

// The builder's grids mark a required empty cell red.
GridModel::Painter redWhere(std::function<bool(int col, int row)> required) {
    // Moves the predicate into the painter, so it lives as long as the model does.
    return [required = std::move(required)](int col, int row) {
        return required(col, row) ? CellPaint::EmptyRed : CellPaint::Standard;
    };
}

} // namespace

BuilderWindow::BuilderWindow(TInmatnHlp& logic, ConverterWindow& converter, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), logic_(logic), converter_(converter) {
    setWindowTitle(qs(logic_.Caption));
    setFont(toolWindowFont());
    // Read before any resize, because resizeEvent adds the window's growth to these design widths
    // and never to widths it has already grown.
    designGroupWidth_ = logic_.GroupBox1.width;
    designGridWidth_ = logic_.StringGrid1.width;
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    // Tab goes through the controls, not the area around them.
    scroll_->setFocusPolicy(Qt::NoFocus);
    contents_ = new QWidget;
    scroll_->setWidget(contents_);
    buildControls();
    bindStates();
    // Wide enough for every column of the designation grid in the font the desktop gives.
    const int width = TInmatnHlp::kClientWidth + std::max(0, logic_.designationGridWidthNeeded() - designGridWidth_);
    // If the designation grid needs 50 more pixels than its design width, the window is
    // kClientWidth + 50 wide; if it needs less, kClientWidth is kept.
    contentSize_ = QSize(width, TInmatnHlp::kClientHeight);
    setMinimumSize(contentSize_);
    resize(contentSize_);
}

QPoint placeBeside(const QRect& screen, const QRect& avoided, const QSize& size) {
    const auto inside = [&](QPoint p) {
        // Clamps a corner so the window lies inside the screen; a window larger than the screen
        // goes to the screen's left or top edge.
        p.setX(std::max(screen.left(), std::min(p.x(), screen.right() + 1 - size.width())));
        p.setY(std::max(screen.top(), std::min(p.y(), screen.bottom() + 1 - size.height())));
        return p;
    };
    // The places right of, left of, below and above the avoided area, each moved inside the
    // screen.
    const QPoint places[] = {inside({avoided.right() + 1, avoided.top()}),
                             inside({avoided.left() - size.width(), avoided.top()}),
                             inside({avoided.left(), avoided.bottom() + 1}),
                             inside({avoided.left(), avoided.top() - size.height()})};
    const auto covered = [&](const QPoint& p) {
        const QRect overlap = QRect(p, size).intersected(avoided);
        return overlap.isEmpty() ? 0LL : static_cast<long long>(overlap.width()) * overlap.height();
    };
    // min_element keeps the first of equal places, so right wins when several cover nothing. With
    // a 1920 by 1080 screen, the avoided area at (100, 100) sized 800 by 600 and a 400 by 300
    // window, the right place (900, 100) covers nothing and is taken.
    return *std::min_element(std::begin(places), std::end(places),
                             [&](const QPoint& a, const QPoint& b) { return covered(a) < covered(b); });
}

void BuilderWindow::placeOnScreen() {
    // Without an avoided area, or when its centre lies on no screen, the window's own screen is
    // used.
    const QRect avoided = avoided_ ? avoided_() : QRect();
    QScreen* onScreen = avoided.isValid() ? QGuiApplication::screenAt(avoided.center()) : nullptr;
    if (!onScreen) onScreen = screen();
    const QRect free = onScreen->availableGeometry();
    // The window manager's frame, once the window has one.
    const QSize frame = frameGeometry().size() - size();
    // The frame measured just above is zero before the window has been framed; the room left is
    // the free area less that frame.
    const QSize room = free.size() - frame;
    QSize wanted = contentSize_;
    // A screen narrower than the contents adds a scroll bar below them.
    if (wanted.width() > room.width()) wanted.rheight() += scroll_->horizontalScrollBar()->sizeHint().height();
    // Lowering the minimum to the room lets a small screen hold the window while the contents
    // scroll.
    setMinimumSize(contentSize_.boundedTo(room));
    resize(wanted.boundedTo(room));
    // The placement counts the frame, so the framed window stays inside the free area.
    move(placeBeside(free, avoided, size() + frame));
}

void BuilderWindow::focusFirstInput() {
    designation_->setFocus(Qt::OtherFocusReason);
    // logicalIndex(0) is the column shown leftmost after columns have been moved.
    const int firstShown = designation_->horizontalHeader()->logicalIndex(0);
    designation_->setCurrentIndex(designation_->model()->index(0, firstShown));
}

void BuilderWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Only shows the program asks for place the window and move the focus. Shows from the window
    // system, such as a restore, leave both as they are.
    if (event->spontaneous()) return;
    placeOnScreen();
    focusFirstInput();
}

void BuilderWindow::keyPressEvent(QKeyEvent* event) {
    // Reaches the window only when no control took it: an open cell editor takes it first.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void BuilderWindow::buildControls() {
    groupBox_ = new QGroupBox(qs(logic_.GroupBox1.caption), contents_);
    groupBox_->setGeometry(geometryOf(logic_.GroupBox1));
    label3_ = new QLabel(qs(logic_.Label3.caption), groupBox_);
    label3_->setGeometry(geometryOf(logic_.Label3));
    label4_ = new QLabel(qs(logic_.Label4.caption), groupBox_);
    label4_->setGeometry(geometryOf(logic_.Label4));
    granska_ = new QLabel(groupBox_);
    granska_->setObjectName(QStringLiteral("Granska"));
    granska_->move(logic_.Granska.left, logic_.Granska.top);
    granska_->installEventFilter(this);

    // Model edits reach the logic through the same handleEvent as the buttons and the check box.
    const GridModel::EventRunner run = [this](const std::function<void()>& event) { logic_.handleEvent(event); };
    // Small grids of one data row in the window's font; Tab walks through their cells and on
    // to the other controls.
    GridViewOptions options;
    options.font = toolWindowFont();
    options.headerRowsAsCells = true;
    options.scrollBars = false;
    options.plainFrame = false;
    options.selectionFromTheStart = true;
    options.tabLeavesAtTheEnds = true;
    options.editOnSelectedClick = true;
    options.deleteKeyForTheWindow = false;
    auto* designationModel = new GridModel(
        logic_.StringGrid1, redWhere([this](int col, int row) { return logic_.StringGrid1DrawCell(col, row); }), run,
        this);
    designation_ = new GridView(logic_.StringGrid1, *designationModel, options, groupBox_);
    // A moved column is reported to the logic with its old and new index.
    designation_->setColumnsMovable([this](int from, int to) { logic_.StringGrid1ColumnMoved(from, to); });
    designation_->setObjectName(QStringLiteral("StringGrid1"));
    designation_->setGeometry(geometryOf(logic_.StringGrid1));
    // Clicks on cells and on the header row both reach the logic as clicks on the grid.
    designation_->viewport()->installEventFilter(this);
    designation_->horizontalHeader()->viewport()->installEventFilter(this);

    auto* parametersModel = new GridModel(
        logic_.StringGrid2, redWhere([this](int col, int row) { return logic_.StringGrid2DrawCell(col, row); }), run,
        this);
    parameters_ = new GridView(logic_.StringGrid2, *parametersModel, options, groupBox_);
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
    skapa_->installEventFilter(this);
    nfaktor_->installEventFilter(this);

    visaHojd_ = new QCheckBox(qs(logic_.VisaHojdCheckBox.caption), groupBox_);
    visaHojd_->setObjectName(QStringLiteral("VisaHojdCheckBox"));
    visaHojd_->setGeometry(geometryOf(logic_.VisaHojdCheckBox));
    connect(visaHojd_, &QCheckBox::clicked, this, [this](bool checked) {
        logic_.handleEvent([this, checked] { logic_.VisaHojdCheckBox.setChecked(checked); });
    });

    // A choice is passed to RadiatorBredd.choose by its index.
    QGroupBox* styles = radioGroupBox(logic_.RadiatorBredd, "RadiatorBredd", groupBox_, [this](int i) {
        logic_.handleEvent([this, i] { logic_.RadiatorBredd.choose(i); });
    });

    // With the keyboard: the model's data, then the choices, then the buttons; Enter or
    // Space presses the focused button.
    for (QPushButton* button : {skapa_, nfaktor_}) button->setAutoDefault(true);
    QList<QWidget*> order{designation_, visaHojd_, parameters_};
    for (QRadioButton* style : styles->findChildren<QRadioButton*>()) order << style;
    order << skapa_ << nfaktor_;
    // Chains the list pairwise, so Tab on each widget leads to the next.
    for (qsizetype i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}

void BuilderWindow::bindStates() {
    // Each onViewUpdate is set before notifyView, so the label and the check box show the logic's
    // state from the start.
    logic_.Granska.onViewUpdate = [this] {
        granska_->setText(qs(logic_.Granska.caption));
        granska_->adjustSize();
    };
    logic_.Granska.notifyView();
    logic_.StringGrid1.onViewUpdate = [this] { designation_->viewport()->update(); };
    logic_.VisaHojdCheckBox.onViewUpdate = [this] { visaHojd_->setChecked(logic_.VisaHojdCheckBox.checked()); };
    logic_.VisaHojdCheckBox.notifyView();
    // The logic decides when the converter appears; the window only shows it.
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
    scroll_->setGeometry(rect());
    // The contents never shrink below the size they need, so a smaller window scrolls them.
    const QSize contents = contentSize_.expandedTo(size());
    contents_->resize(contents);
    // The group box and the designation grid are anchored to the right edge.
    const int grown = contents.width() - TInmatnHlp::kClientWidth;
    // The growth is never below zero, as contentSize_ is at least kClientWidth wide. A window 60
    // pixels wider than that widens the group box and the grid by 60.
    logic_.GroupBox1.width = designGroupWidth_ + grown;
    logic_.StringGrid1.width = designGridWidth_ + grown;
    groupBox_->setGeometry(geometryOf(logic_.GroupBox1));
    designation_->setGeometry(geometryOf(logic_.StringGrid1));
    // The logic hears of the resize after the new widths are set.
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
    // The flat buttons show their frame while they have the focus, so that Tab shows where
    // Return and Space will act.
    if ((watched == skapa_ || watched == nfaktor_) &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        static_cast<QPushButton*>(watched)->setFlat(event->type() == QEvent::FocusOut);
    // The base filter is always reached, so the watched widgets still get their events.
    return QWidget::eventFilter(watched, event);
}

} // namespace belmora
