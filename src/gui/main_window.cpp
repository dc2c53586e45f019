#include "gui/main_window.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QStandardPaths>
#include <QLocale>
#include <QFileInfo>
#include <QDir>
#include <QFileDialog>
#include <QAbstractItemView>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QRadioButton>
#include <QScreen>
#include <QStringListModel>
#include <QTimer>
#include <QToolButton>

#include "gui/about_dialog.h"
#include "gui/control_view.h"
#include "gui/grid_model.h"
#include "gui/grid_view.h"
#include "gui/shared_mnemonics.h"
#include "gui/toolkit_pictures.h"
#include "workspace/materialdata.h"

namespace belmora {

namespace {

// Places a widget where the logic's control stands; a control without a size takes the size
// of its contents.
void place(QWidget* widget, const Control& control) {
    if (control.width > 0 && control.height > 0) {
        widget->setGeometry(control.left, control.top, control.width, control.height);
    } else {
        widget->move(control.left, control.top);
        widget->adjustSize();
    }
    widget->setToolTip(qs(control.hint));
    widget->setEnabled(control.enabled);
    widget->setVisible(control.visible);
}

// A kind button whose check mark is the logic's: a click only reports to it.
class KindRadioButton : public QRadioButton {
public:
    using QRadioButton::QRadioButton;

protected:
    void nextCheckState() override {}
};

// The focus leaves a control when the user moves it within the window, not when a list pops
// up or another window (a message box) comes to the front.
bool choosesFromList(const QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) return true;
    // The open list takes Return already as a shortcut, before the key press itself.
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// The closed box steps through its list with the arrow and page keys and the mouse wheel;
// Ctrl with an arrow and Alt+Down are the line's and the list's own keys.
bool stepsThroughList(const QEvent* event) {
    if (event->type() == QEvent::Wheel) return true;
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
    switch (key->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: return true;
    default: return false;
    }
}

// The file dialog of Importera… and Exportera…, in Qt's own form (its texts in Swedish with
// Qt's Swedish translations). A CSV table is offered in Excel's Swedish form first on Windows
// and under a Swedish locale, where Excel reads it so.
std::optional<MainWindow::ExchangeFile> askForExchangeFile(QWidget* parent, bool exporting, const QString& name) {
    const QString workbook = QStringLiteral("Excel-arbetsbok (*.xlsx)");
    const QString excelCsv = QStringLiteral("CSV för Excel, semikolon (*.csv)");
    const QString plainCsv = QStringLiteral("CSV, komma (*.csv)");
    const QString json = QStringLiteral("JSON (*.json)");
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!QFileInfo(documents).isDir()) documents = QDir::homePath();
    if (!exporting) {
        const QString path = QFileDialog::getOpenFileName(
            parent, QStringLiteral("Importera rader"), documents,
            QStringLiteral("Kalkylblad och tabeller (*.xlsx *.csv *.json);;") + workbook +
                QStringLiteral(";;CSV (*.csv);;") + json);
        if (path.isEmpty()) return std::nullopt;
        return MainWindow::ExchangeFile{path, false};
    }
    bool excelFirst = QLocale().language() == QLocale::Swedish;
#ifdef Q_OS_WIN
    excelFirst = true;
#endif
    QString filter = excelFirst ? excelCsv : plainCsv;
    QString path = QFileDialog::getSaveFileName(parent, QStringLiteral("Exportera rader"),
                                                documents + QLatin1Char('/') + name + QStringLiteral(".csv"),
                                                QStringList{workbook, excelCsv, plainCsv, json}.join(QStringLiteral(";;")),
                                                &filter);
    if (path.isEmpty()) return std::nullopt;
    // A name typed without its ending gets the one of the form chosen.
    const QString ending = filter == workbook ? QStringLiteral(".xlsx") : filter == json ? QStringLiteral(".json")
                                                                                        : QStringLiteral(".csv");
    if (QFileInfo(path).suffix().isEmpty()) path += ending;
    return MainWindow::ExchangeFile{path, filter == excelCsv};
}

// While it lives, the toolkit's default font is `font`. An edit control lays out its first,
// empty text in the default font before it takes its window's; with the window's own font as
// the default no other font file is opened and measured for that. Only the default is
// changed: the fonts the desktop gives to message boxes and other classes of window stay.
class DefaultFontWhileBuilding {
public:
    explicit DefaultFontWhileBuilding(const QFont& font) : systemFont_(QGuiApplication::font()) {
        QGuiApplication::setFont(font);
    }
    ~DefaultFontWhileBuilding() { QGuiApplication::setFont(systemFont_); }
    DefaultFontWhileBuilding(const DefaultFontWhileBuilding&) = delete;
    DefaultFontWhileBuilding& operator=(const DefaultFontWhileBuilding&) = delete;

private:
    const QFont systemFont_;
};

bool leavesControl(const QEvent* event) {
    const auto reason = static_cast<const QFocusEvent*>(event)->reason();
    return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
}

} // namespace

MainWindow::MainWindow(Platform platform, const std::string& programDir, std::vector<std::string> args,
                       QWidget* parent)
    : QWidget(parent), logic_(std::make_unique<TMaterialdata>(platform, programDir, std::move(args))) {
    setObjectName(QStringLiteral("Materialdata"));
    // The title bar's and the task switcher's sizes; a desktop takes larger pictures from the
    // installed program's icon.
    setWindowIcon(toolkitPicture(*style(), QStyle::SP_FileDialogDetailedView, {16, 32}));
    // One compact font for the whole window, the grid's, so that the captions fit their places.
    const QFont windowFont = GridView::gridFont();
    const DefaultFontWhileBuilding defaultFont(windowFont);
    setFont(windowFont);
    setMinimumSize(kClientWidth, kClientHeight);
    resize(kClientWidth, kClientHeight);
    createTopButtons();
    createFileNameBox();
    createDrivePressure();
    createKindButtons();
    createInformation();
    createGrid();
    createBottomRow();
    connectLogic();
    for (Control* c : mirrored_) c->notifyView();
    setWindowTitle(qs(logic_->Caption));
    centreOnScreen();
    new SharedMnemonics(this);
    chooseExchangeFile_ = [this](bool exporting) {
        return askForExchangeFile(this, exporting, qs(logic_->ComboBox1.text()));
    };
}

MainWindow::~MainWindow() {
    // The controls talk to the logic until they are gone, so they go first.
    for (auto& [watched, leave] : leaveHandlers_) watched->removeEventFilter(this);
    // The file-name box's list sends events while the box is destroyed, when the box can no
    // longer be asked for its list.
    fileNameBox_->view()->viewport()->removeEventFilter(this);
    fileNameBox_->view()->removeEventFilter(this);
    fileNameBox_ = nullptr;
    delete grid_;
    delete gridModel_;
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
}

void MainWindow::run(const std::function<void()>& event) {
    logic_->handleEvent(event);
}

void MainWindow::setAboutDialog(std::function<AboutDialog*()> make) {
    makeAbout_ = std::move(make);
}

void MainWindow::setBuilderWindow(std::function<QWidget*()> make) {
    makeBuilder_ = std::move(make);
}

// ---- Controls -------------------------------------------------------------------------------

void MainWindow::speedButton(Control& control, const char* name, std::optional<QStyle::StandardPixmap> picture,
                             QWidget* parent, std::function<void()> click) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    // Speed buttons never take the focus from the control being edited.
    button->setFocusPolicy(Qt::NoFocus);
    if (picture) {
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setIcon(toolkitPicture(*style(), *picture));
        button->setIconSize(QSize(14, 14));
    }
    control.onViewUpdate = [button, &control] {
        place(button, control);
        button->setText(qs(control.caption));
    };
    mirrored_.push_back(&control);
    connect(button, &QToolButton::clicked, this, [this, click = std::move(click)] { run(click); });
}

QGroupBox* MainWindow::groupBox(Control& control, const char* name, QWidget* parent) {
    auto* group = new QGroupBox(parent);
    group->setObjectName(QString::fromLatin1(name));
    control.onViewUpdate = [group, &control] {
        place(group, control);
        group->setTitle(qs(control.caption));
    };
    mirrored_.push_back(&control);
    return group;
}

void MainWindow::markCaption(QGroupBox* group) {
    QFont bold = group->font();
    bold.setBold(true);
    group->setFont(bold);
    for (QWidget* child : group->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        QFont own = child->font();
        own.setBold(false); // set explicitly, or the controls would inherit the bold caption
        child->setFont(own);
    }
    captionGroups_.push_back(group);
    colourCaption(group);
}

void MainWindow::colourCaption(QGroupBox* group) {
    const QColor normalText = palette().color(QPalette::WindowText);
    // Navy on a light window; on a dark one a light blue, which reads as well.
    const bool dark = palette().color(QPalette::Window).lightness() < 128;
    QPalette caption = group->palette();
    caption.setColor(QPalette::WindowText, dark ? QColor(140, 180, 255) : QColor(0, 0, 128));
    group->setPalette(caption);
    for (QWidget* child : group->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        QPalette p = child->palette();
        p.setColor(QPalette::WindowText, normalText);
        child->setPalette(p);
    }
}

void MainWindow::editBox(EditBox& control, const char* name, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    control.onViewUpdate = [edit, &control] {
        place(edit, control);
        if (control.maxLength > 0) edit->setMaxLength(control.maxLength);
        if (edit->text() != qs(control.text())) edit->setText(qs(control.text()));
    };
    mirrored_.push_back(&control);
    connect(edit, &QLineEdit::textEdited, this,
            [this, &control](const QString& text) { run([&] { control.setText(text.toStdString()); }); });
    leaveOnFocusOut(edit, [&control] { control.leave(); });
    fieldBoxes_.push_back(edit);
}

void MainWindow::label(Control& control, const char* name, QWidget* parent) {
    auto* text = new QLabel(parent);
    text->setObjectName(QString::fromLatin1(name));
    control.onViewUpdate = [text, &control] {
        text->setText(qs(control.caption));
        place(text, control);
    };
    mirrored_.push_back(&control);
}

void MainWindow::leaveOnFocusOut(QWidget* widget, std::function<void()> leave) {
    widget->installEventFilter(this);
    leaveHandlers_.emplace_back(widget, std::move(leave));
}

void MainWindow::createTopButtons() {
    TMaterialdata& m = *logic_;
    speedButton(m.Spara, "Spara", QStyle::SP_DialogSaveButton, this, [this, &m] {
        m.SparaClick();
        // Save moves the focus out of the file-name box, unless the name was refused and the
        // box took the focus back.
        if (!m.ComboBox1.hasFocus()) setFocus(Qt::OtherFocusReason);
    });
    speedButton(m.Radera, "Radera", QStyle::SP_TrashIcon, this, [&m] { m.RaderaClick(); });
    speedButton(m.TaBort, "TaBort", QStyle::SP_DialogDiscardButton, this, [&m] { m.TaBortClick(); });
    speedButton(m.LaegTill, "LaegTill", QStyle::SP_FileDialogNewFolder, this, [&m] { m.LaegTillClick(); });
    speedButton(m.Utskrift, "Utskrift", QStyle::SP_FileDialogContentsView, this, [&m] { m.UtskriftClick(); });
    // Closing by "&Avsluta" takes the same path as the window's close button.
    speedButton(m.Avsluta, "Avsluta", QStyle::SP_DialogCloseButton, this, [this] { close(); });
}

void MainWindow::createFileNameBox() {
    TMaterialdata& m = *logic_;
    QGroupBox* group = groupBox(m.GroupBox2, "GroupBox2", this);
    auto* box = new QComboBox(group);
    fileNameBox_ = box;
    box->setObjectName(QStringLiteral("ComboBox1"));
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setCompleter(nullptr);
    // The list is replaced as a whole, in one reset of its model, and only when it changed.
    auto* names = new QStringListModel(box);
    box->setModel(names);
    ComboBox& c = m.ComboBox1;
    c.onViewUpdate = [box, names, &c, shownRevision = ~0u]() mutable {
        place(box, c);
        if (shownRevision != c.itemsRevision()) {
            shownRevision = c.itemsRevision();
            QStringList items;
            items.reserve(static_cast<qsizetype>(c.items().size()));
            for (const std::string& item : c.items()) items << qs(item);
            names->setStringList(items);
        }
        // The limit holds for typing; a longer name set by the program is shown whole.
        box->lineEdit()->setMaxLength(std::max<int>(c.maxLength(), static_cast<int>(qs(c.text()).size())));
        // The list's current entry follows the text, so that stepping goes on from the name shown.
        const QString text = qs(c.text());
        // The box lists c.items(): the entry is found there, without a search through the model.
        const auto entry = std::find(c.items().begin(), c.items().end(), c.text());
        const int current = entry == c.items().end() ? -1 : static_cast<int>(entry - c.items().begin());
        if (box->currentIndex() != current) box->setCurrentIndex(current);
        if (box->currentText() != text) box->setEditText(text);
    };
    mirrored_.push_back(&c);
    c.onFocusRequest = [box] {
        // Given back after the focus change under way has finished.
        QMetaObject::invokeMethod(box, [box] { box->setFocus(Qt::OtherFocusReason); }, Qt::QueuedConnection);
    };
    connect(box->lineEdit(), &QLineEdit::textEdited, this,
            [this, &c](const QString& text) { run([&] { c.type(text.toStdString()); }); });
    // The box also reports a typed text that matches an item as chosen when editing ends; only
    // a choice made in the list, or a step through it in the closed box, is a pick.
    box->view()->installEventFilter(this);
    box->view()->viewport()->installEventFilter(this);
    connect(box, &QComboBox::textActivated, this, [this, &c](const QString& item) {
        if (!choosingFromList_) return;
        choosingFromList_ = false;
        run([&] { c.pick(item.toStdString()); });
    });
    leaveOnFocusOut(box, [&c] { c.leave(); });
    markCaption(group);
}

void MainWindow::createDrivePressure() {
    TMaterialdata& m = *logic_;
    QGroupBox* group = groupBox(m.KvTrycket, "KvTrycket", this);
    editBox(m.Edit2, "Edit2", group);
    label(m.Label1, "Label1", group);
    markCaption(group);
    speedButton(m.InmatnHlpButton, "InmatnHlpButton", QStyle::SP_FileDialogListView, this,
                [&m] { m.InmatnHlpButtonClick(); });
    // The builder's button is reached by Tab too (between the drive pressure and the kinds), as
    // the only way to the builder and the converter behind it; a click still leaves the focus
    // where it was.
    findChild<QToolButton*>(QStringLiteral("InmatnHlpButton"))->setFocusPolicy(Qt::TabFocus);
}

void MainWindow::createKindButtons() {
    TMaterialdata& m = *logic_;
    QGroupBox* group = groupBox(m.MtrlVal, "MtrlVal", this);
    for (const KindDescription& kind : kindTable()) {
        RadioButton& b = m.button(kind.id);
        auto* radio = new KindRadioButton(group);
        radio->setObjectName(QString::fromUtf8(kind.buttonName.data(), static_cast<int>(kind.buttonName.size())));
        radio->setAutoExclusive(false);
        b.onViewUpdate = [radio, &b] {
            place(radio, b);
            radio->setText(qs(b.caption));
            radio->setChecked(b.checked());
        };
        mirrored_.push_back(&b);
        connect(radio, &QRadioButton::clicked, this, [this, &b] { run([&b] { b.check(); }); });
    }
    markCaption(group);
    anchor(m.MtrlVal, AnchorTop | AnchorRight);
}

void MainWindow::createInformation() {
    TMaterialdata& m = *logic_;
    QGroupBox* group = groupBox(m.GroupBox1, "GroupBox1", this);
    editBox(m.Inform1, "Inform1", group);
    editBox(m.Inform2, "Inform2", group);
    markCaption(group);
    anchor(m.GroupBox1, AnchorLeft | AnchorTop | AnchorRight);
}

void MainWindow::createGrid() {
    TMaterialdata& m = *logic_;
    gridModel_ = new GridModel(
        m.StringGrid1, [&m](int col, int row) { return m.StringGrid1DrawCell(col, row); },
        [&m](const std::function<void()>& event) { m.handleEvent(event); }, this);
    GridViewOptions options;
    options.font = GridView::gridFont();
    grid_ = new GridView(m.StringGrid1, *gridModel_, options, this);
    grid_->setObjectName(QStringLiteral("StringGrid1"));
    m.StringGrid1.onViewUpdate = [this, &m] { place(grid_, m.StringGrid1); };
    m.StringGrid1.onFocusRequest = [this] {
        // Given after the message box that asked for it has given the focus back.
        QMetaObject::invokeMethod(grid_, [this] { grid_->setFocus(Qt::OtherFocusReason); }, Qt::QueuedConnection);
    };
    mirrored_.push_back(&m.StringGrid1);
    connect(grid_, &GridView::deleteKeyPressed, this, [this, &m] { run([&m] { m.GridDeleteKey(); }); });
    // A file of many rows brings the scroll bar without a resize of the window; the columns
    // are fitted again beside it.
    connect(grid_, &GridView::columnRoomChanged, this, [this, &m] { run([&m] { m.FormConstrainedResize(); }); });
    anchor(m.StringGrid1, AnchorLeft | AnchorTop | AnchorRight | AnchorBottom);
    createGridEditing();
}

void MainWindow::createGridEditing() {
    TMaterialdata& m = *logic_;
    auto action = [this](const char* text, QList<QKeySequence> keys, std::function<void()> triggered) {
        auto* a = new QAction(QString::fromUtf8(text), grid_);
        a->setShortcuts(keys);
        // The keys act on the grid; an open cell editor keeps its own.
        a->setShortcutContext(Qt::WidgetShortcut);
        connect(a, &QAction::triggered, this, std::move(triggered));
        grid_->addAction(a);
        return a;
    };
    undoAction_ = action("Ångra", {QKeySequence(Qt::CTRL | Qt::Key_Z)}, [this, &m] { run([&m] { m.undo(); }); });
    redoAction_ = action("Gör om", {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
                         [this, &m] { run([&m] { m.redo(); }); });
    action("Klipp ut", {QKeySequence(Qt::CTRL | Qt::Key_X)}, [this, &m] {
        copySelectedBlock();
        const CellBlock block = grid_->selectedBlock();
        run([&m, block] { m.clearBlock(block); });
    });
    action("Kopiera", {QKeySequence(Qt::CTRL | Qt::Key_C)}, [this] { copySelectedBlock(); });
    action("Klistra in", {QKeySequence(Qt::CTRL | Qt::Key_V)}, [this] { pasteAtCurrentCell(); });
    action("Markera alla", {QKeySequence(Qt::CTRL | Qt::Key_A)}, [this] { grid_->selectAll(); });
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid_, &QWidget::customContextMenuRequested, this, [this, &m](const QPoint& at) {
        undoAction_->setEnabled(m.canUndo());
        redoAction_->setEnabled(m.canRedo());
        QMenu menu(grid_);
        const QList<QAction*> actions = grid_->actions();
        for (int i = 0; i < actions.size(); ++i) {
            // Undo and redo, the clipboard, the selection.
            if (i == 2 || i == 5) menu.addSeparator();
            menu.addAction(actions[i]);
        }
        menu.exec(grid_->viewport()->mapToGlobal(at));
        undoAction_->setEnabled(true);
        redoAction_->setEnabled(true);
    });
}

void MainWindow::copySelectedBlock() {
    const CellBlock block = grid_->selectedBlock();
    std::string text, html;
    run([&] {
        text = logic_->copyBlock(block);
        html = logic_->copyBlockAsHtml(block);
    });
    auto* data = new QMimeData;
    data->setText(qs(text));
    data->setHtml(qs(html));
    QApplication::clipboard()->setMimeData(data);
}

void MainWindow::pasteAtCurrentCell() {
    const CellBlock at = grid_->selectedBlock();
    const std::string text = QApplication::clipboard()->text().toStdString();
    std::optional<CellBlock> pasted;
    run([&] { pasted = logic_->pasteBlock(at.firstCol, at.firstRow, text); });
    if (pasted) grid_->selectBlock(*pasted);
}

void MainWindow::createBottomRow() {
    TMaterialdata& m = *logic_;
    // "&Manual" and "&Om" are plain buttons without pictures.
    speedButton(m.SpeedButton2, "SpeedButton2", std::nullopt, this, [&m] { m.SpeedButton2Click(); });
    speedButton(m.SpeedButton1, "SpeedButton1", std::nullopt, this, [&m] { m.SpeedButton1Click(); });
    speedButton(m.Importera, "Importera", std::nullopt, this, [this, &m] {
        if (const auto file = chooseExchangeFile_(false)) m.ImporteraFrom(file->path.toStdString());
    });
    speedButton(m.Exportera, "Exportera", std::nullopt, this, [this, &m] {
        if (const auto file = chooseExchangeFile_(true)) m.ExporteraTo(file->path.toStdString(), file->excelCsv);
    });
    label(m.Path, "Path", this);
    for (Control* c : {&m.SpeedButton2, &m.SpeedButton1, &m.Importera, &m.Exportera, &m.Path})
        anchor(*c, AnchorLeft | AnchorBottom);
}

void MainWindow::showWhetherReadOnly() {
    // Nothing is typed into a file another BELMORA holds.
    const bool readOnly = logic_->readOnly();
    if (readOnly && grid_->editTriggers() != QAbstractItemView::NoEditTriggers) {
        gridEditTriggers_ = grid_->editTriggers();
        grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    } else if (!readOnly && grid_->editTriggers() == QAbstractItemView::NoEditTriggers) {
        grid_->setEditTriggers(gridEditTriggers_);
    }
    for (QObject* box : fieldBoxes_) static_cast<QLineEdit*>(box)->setReadOnly(readOnly);
}

void MainWindow::connectLogic() {
    TMaterialdata& m = *logic_;
    m.onCaptionChanged = [this] {
        setWindowTitle(qs(logic_->Caption));
        showWhetherReadOnly();
    };
    // A file shown read-only follows its holder's saves; not while a message or dialog waits.
    auto* followHeldFile = new QTimer(this);
    connect(followHeldFile, &QTimer::timeout, this, [this] {
        if (logic_->readOnly() && !QApplication::activeModalWidget()) run([this] { logic_->followHeldFile(); });
    });
    followHeldFile->start(kFollowHeldFileMs);
    m.onRepaint = [this] {
        update();
        grid_->viewport()->update();
    };
    m.onShowAbout = [this] {
        if (makeAbout_) makeAbout_()->showTexts(logic_->About);
    };
    m.onShowBuilder = [this] {
        if (!builder_ && makeBuilder_) builder_ = makeBuilder_();
        if (!builder_) return;
        builder_->show();
        builder_->raise();
        builder_->activateWindow();
    };
    m.onHideBuilder = [this] {
        if (builder_) builder_->hide();
    };
}

void MainWindow::centreOnScreen() {
    if (const QScreen* screen = QApplication::primaryScreen())
        setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), screen->availableGeometry()));
}

// ---- Anchors --------------------------------------------------------------------------------

void MainWindow::anchor(Control& control, int anchors) {
    anchored_.push_back({&control, QRect(control.left, control.top, control.width, control.height), anchors});
}

void MainWindow::applyAnchors() {
    const int dx = width() - kClientWidth;
    const int dy = height() - kClientHeight;
    for (const Anchored& a : anchored_) {
        QRect r = a.designed;
        if (a.anchors & AnchorRight) {
            if (a.anchors & AnchorLeft)
                r.setWidth(r.width() + dx);
            else
                r.moveLeft(r.left() + dx);
        }
        if (a.anchors & AnchorBottom) {
            if (a.anchors & AnchorTop)
                r.setHeight(r.height() + dy);
            else
                r.moveTop(r.top() + dy);
        }
        Control& c = *a.control;
        c.left = r.left();
        c.top = r.top();
        c.width = r.width();
        c.height = r.height();
        c.notifyView();
    }
}

// ---- Window events --------------------------------------------------------------------------

bool MainWindow::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) run([this] { logic_->FormActivate(); });
    return QWidget::event(event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    bool mayClose = false;
    run([&] { mayClose = logic_->FormClose(); });
    if (mayClose)
        event->accept();
    else
        event->ignore();
}

void MainWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The desktop's colours changed: the captions follow its light or dark palette.
    if (event->type() == QEvent::PaletteChange)
        for (QGroupBox* group : captionGroups_) colourCaption(group);
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    applyAnchors();
    run([this] { logic_->FormConstrainedResize(); });
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == fileNameBox_ && event->type() == QEvent::FocusIn) run([this] { logic_->ComboBox1.focusIn(); });
    const bool inList = fileNameBox_ && (watched == fileNameBox_->view() || watched == fileNameBox_->view()->viewport());
    if ((inList && choosesFromList(event)) || (watched == fileNameBox_ && stepsThroughList(event))) {
        choosingFromList_ = true;
        // The choice is reported while this event is handled; an event that chose nothing is forgotten.
        QMetaObject::invokeMethod(this, [this] { choosingFromList_ = false; }, Qt::QueuedConnection);
    }
    if (event->type() == QEvent::FocusOut && leavesControl(event)) {
        for (auto& [widget, leave] : leaveHandlers_)
            if (widget == watched) run(leave);
    }
    if (event->type() == QEvent::KeyPress &&
        std::find(fieldBoxes_.begin(), fieldBoxes_.end(), watched) != fieldBoxes_.end()) {
        const auto* key = static_cast<const QKeyEvent*>(event);
        const bool undo = key->matches(QKeySequence::Undo);
        const bool redo = key->matches(QKeySequence::Redo) || key->keyCombination() == QKeyCombination(Qt::CTRL, Qt::Key_Y);
        if (undo) run([this] { logic_->undo(); });
        if (redo) run([this] { logic_->redo(); });
        if (undo || redo) return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace belmora
