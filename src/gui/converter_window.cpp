#include "gui/converter_window.h"

#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>

#include "gui/tool_window_font.h"

namespace belmora {

namespace {

QRect geometryOf(const Control& c) {
    return QRect(c.left, c.top, c.width, c.height);
}

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

QColor colourOf(FieldColour colour, const QPalette& standard) {
    switch (colour) {
    case FieldColour::Red: return QColor(255, 0, 0);
    case FieldColour::ButtonFace: return standard.color(QPalette::Active, QPalette::Button);
    case FieldColour::Window: return standard.color(QPalette::Active, QPalette::Base);
    }
    return standard.color(QPalette::Active, QPalette::Base);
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

    auto* modes = new QGroupBox(qs(logic_.RadioGroup1.caption), this);
    modes->setObjectName(QStringLiteral("RadioGroup1"));
    modes->setGeometry(geometryOf(logic_.RadioGroup1));
    for (int i = 0; i < 2; ++i) {
        RadioButton& item = logic_.RadioGroup1.items[i];
        auto* button = new QRadioButton(qs(item.caption), modes);
        button->setGeometry(8, 15 + i * 16, logic_.RadioGroup1.width - 12, 16);
        connect(button, &QRadioButton::clicked, this,
                [this, i] { logic_.handleEvent([this, i] { logic_.RadioGroup1.choose(i); }); });
        item.onViewUpdate = [button, &item] { button->setChecked(item.checked()); };
        item.notifyView();
    }

    auto* compute = new QToolButton(this);
    compute->setObjectName(QStringLiteral("SpeedButton1"));
    compute->setAutoRaise(true);
    compute->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    compute->setGeometry(geometryOf(logic_.SpeedButton1));
    connect(compute, &QToolButton::clicked, this, [this] { logic_.handleEvent([this] { logic_.SpeedButton1Click(); }); });

    addField(logic_.Edit5, this, "Edit5");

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
    addSystem(logic_.GroupBox2,
              {{&logic_.Edit6, "Edit6"}, {&logic_.Edit7, "Edit7"}, {&logic_.Edit8, "Edit8"}, {&logic_.Edit9, "Edit9"}},
              {&logic_.Label5, &logic_.Label6, &logic_.Label7, &logic_.Label8});

    // Enter anywhere in the window computes, before the focused control sees the key.
    installEventFilter(this);
    for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
}

QLineEdit* ConverterWindow::addField(ColouredEdit& state, QWidget* parent, const char* name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setGeometry(geometryOf(state));
    edit->setToolTip(qs(state.hint));
    connect(edit, &QLineEdit::textEdited, this, [this, &state](const QString& text) {
        logic_.handleEvent([&state, &text] { state.setText(text.toStdString()); });
    });
    state.onViewUpdate = [edit, &state] {
        if (edit->text() != qs(state.text())) edit->setText(qs(state.text()));
        edit->setEnabled(state.enabled);
        QPalette palette = edit->palette();
        const QColor base = colourOf(state.colour(), QPalette());
        palette.setColor(QPalette::Active, QPalette::Base, base);
        palette.setColor(QPalette::Inactive, QPalette::Base, base);
        palette.setColor(QPalette::Disabled, QPalette::Base, base);
        edit->setPalette(palette);
    };
    state.notifyView();
    return edit;
}

bool ConverterWindow::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) logic_.handleEvent([this] { logic_.FormActivate(); });
    return QWidget::event(event);
}

bool ConverterWindow::eventFilter(QObject* watched, QEvent* event) {
    // A key that the focused control ignores travels on to its parents; it counts once.
    QObject* receiver = focusWidget() ? static_cast<QObject*>(focusWidget()) : this;
    if (event->type() == QEvent::KeyPress && watched == receiver) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            logic_.handleEvent([this] { logic_.FormKeyDown(TNfaktor::kEnterKey); });
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace belmora
