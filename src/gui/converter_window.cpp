/*
 * A fixed-size Qt window over TNfaktor. It builds a line edit for each ColouredEdit field, plus
 * buttons, labels and a radio group, at the logic's places, and sends every edit, click and key
 * through logic_.handleEvent. The logic updates the window through each control's onViewUpdate,
 * which copies text, enabled state and colour into the widget. One event filter, on the window and
 * on every child made here, turns Enter into FormKeyDown and Copy on a read-only field into a
 * clipboard copy.
 */
#include "gui/converter_window.h"

#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QToolButton>

#include "gui/control_view.h"
#include "gui/radio_group_box.h"
#include "gui/tool_window_font.h"

namespace belmora {

namespace {

QColor colourOf(FieldColour colour, const QPalette& standard) {
    switch (colour) {
    case FieldColour::Red: return QColor(255, 0, 0);
    case FieldColour::ButtonFace: return standard.color(QPalette::Active, QPalette::Button);
    case FieldColour::Window: return standard.color(QPalette::Active, QPalette::Base);
    }
    // Reached only for a value outside the three cases.
    return standard.color(QPalette::Active, QPalette::Base);
}

// The selected text, or the whole value when nothing is selected.
void copyValue(const QLineEdit& edit) {
    QGuiApplication::clipboard()->setText(edit.hasSelectedText() ? edit.selectedText() : edit.text());
}

void addLabel(const Control& state, QWidget* parent) {
    auto* label = new QLabel(qs(state.caption), parent);
    label->setGeometry(geometryOf(state));
}

} // namespace

ConverterWindow::ConverterWindow(TNfaktor& logic, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), logic_(logic) {
    setWindowTitle(qs(logic_.Caption));
    setFont(toolWindowFont());
    setFixedSize(TNfaktor::kClientWidth, TNfaktor::kClientHeight);

    radioGroupBox(logic_.RadioGroup1, "RadioGroup1", this,
                  [this](int i) { logic_.handleEvent([this, i] { logic_.RadioGroup1.choose(i); }); });

    auto* compute = new QToolButton(this);
    compute->setObjectName(QStringLiteral("SpeedButton1"));
    compute->setAutoRaise(true);
    compute->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    compute->setGeometry(geometryOf(logic_.SpeedButton1));
    connect(compute, &QToolButton::clicked, this, [this] { logic_.handleEvent([this] { logic_.SpeedButton1Click(); }); });

    addField(logic_.Edit5, this, "Edit5");

    auto* rerate = new QPushButton(qs(logic_.RerateButton.caption), this);
    rerate->setObjectName(QStringLiteral("RerateButton"));
    rerate->setGeometry(geometryOf(logic_.RerateButton));
    rerate->setToolTip(qs(logic_.RerateButton.hint));
    rerate->setAutoDefault(false);
    connect(rerate, &QPushButton::clicked, this, [this] { logic_.handleEvent([this] { logic_.RerateButtonClick(); }); });
    logic_.RerateButton.onViewUpdate = [rerate, this] { rerate->setEnabled(logic_.RerateButton.enabled); };
    logic_.RerateButton.notifyView();

    // The existing and the new temperature system: four fields and their labels in a group.
    auto addSystem = [this](const Control& box, std::initializer_list<std::pair<ColouredEdit*, const char*>> fields,
                            std::initializer_list<const Control*> labels) {
        auto* group = new QGroupBox(qs(box.caption), this);
        group->setGeometry(geometryOf(box));
        for (const auto& [field, name] : fields) addField(*field, group, name);
        for (const Control* label : labels) addLabel(*label, group);
    };
    addSystem(logic_.GroupBox1,
              {{&logic_.Edit2, "Edit2"}, {&logic_.Edit3, "Edit3"}, {&logic_.Edit4, "Edit4"}, {&logic_.Edit1, "Edit1"}},
              {&logic_.Label1, &logic_.Label2, &logic_.Label3, &logic_.Label4});
    // Found by name, so it must follow the addSystem that creates Edit2; showEvent focuses it.
    firstField_ = findChild<QLineEdit*>(QStringLiteral("Edit2"));
    addSystem(logic_.GroupBox2,
              {{&logic_.Edit6, "Edit6"}, {&logic_.Edit7, "Edit7"}, {&logic_.Edit8, "Edit8"}, {&logic_.Edit9, "Edit9"}},
              {&logic_.Label5, &logic_.Label6, &logic_.Label7, &logic_.Label8});

    // Enter anywhere in the window computes, before the focused control sees the key.
    installEventFilter(this);
    // Children added after this line get no filter.
    for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
}

QLineEdit* ConverterWindow::addField(ColouredEdit& state, QWidget* parent, const char* name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setGeometry(geometryOf(state));
    edit->setToolTip(qs(state.hint));
    // textEdited fires only for the user's typing and not for setText, so the view update below
    // does not feed back into the logic. The lambda keeps a reference to `state`, which must
    // outlive the window.
    connect(edit, &QLineEdit::textEdited, this, [this, &state](const QString& text) {
        logic_.handleEvent([&state, &text] { state.setText(text.toStdString()); });
    });
    state.onViewUpdate = [edit, &state] {
        // Setting the text only when it differs keeps the cursor and selection where the user left
        // them.
        if (edit->text() != qs(state.text())) edit->setText(qs(state.text()));
        // The result field looks disabled, but its value can be selected and copied.
        const bool result = !state.enabled;
        edit->setReadOnly(result);
        edit->setContextMenuPolicy(result ? Qt::CustomContextMenu : Qt::DefaultContextMenu);
        // A default-constructed palette supplies the standard colours, so earlier changes to the
        // edit's palette do not carry into the next update.
        const QPalette standard;
        QPalette palette = edit->palette();
        const QColor base = colourOf(state.colour(), standard);
        const QColor text = standard.color(result ? QPalette::Disabled : QPalette::Active, QPalette::Text);
        // The same base and text colours in every group, so the field looks alike whether or not
        // the window is active.
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            palette.setColor(group, QPalette::Base, base);
            palette.setColor(group, QPalette::Text, text);
        }
        edit->setPalette(palette);
    };
    // Only read-only fields reach this menu, as only they get the custom policy.
    connect(edit, &QLineEdit::customContextMenuRequested, this, [edit](const QPoint& at) {
        QMenu menu(edit);
        menu.addAction(QStringLiteral("Kopiera"), edit, [edit] { copyValue(*edit); });
        menu.addAction(QStringLiteral("Markera alla"), edit, &QLineEdit::selectAll);
        menu.exec(edit->mapToGlobal(at));
    });
    state.notifyView();
    return edit;
}

bool ConverterWindow::event(QEvent* event) {
    // Each activation of the window tells the logic, and the event then goes on as usual.
    if (event->type() == QEvent::WindowActivate) logic_.handleEvent([this] { logic_.FormActivate(); });
    return QWidget::event(event);
}

void ConverterWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (event->spontaneous()) return;
    // The first field's whole value is selected, so typing replaces it.
    firstField_->setFocus(Qt::OtherFocusReason);
    firstField_->selectAll();
}

void ConverterWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool ConverterWindow::eventFilter(QObject* watched, QEvent* event) {
    // A key that the focused control ignores travels on to its parents; it counts once.
    QObject* receiver = focusWidget() ? static_cast<QObject*>(focusWidget()) : this;
    // A key the focused control passes on is also seen by each ancestor's filter; comparing
    // against the focus widget counts it once. While no child has the focus, the window itself is
    // the receiver.
    if (event->type() == QEvent::KeyPress && watched == receiver) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Enter is not consumed: after the logic runs, the control still gets the key.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            logic_.handleEvent([this] { logic_.FormKeyDown(TNfaktor::kEnterKey); });
        auto* result = qobject_cast<QLineEdit*>(watched);
        if (result && result->isReadOnly() && key->matches(QKeySequence::Copy)) {
            copyValue(*result);
            // Consumed, so the read-only field does not handle the shortcut as well.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace belmora
