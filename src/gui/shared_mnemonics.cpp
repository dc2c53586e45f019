#include "gui/shared_mnemonics.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QKeySequence>

namespace belmora {

namespace {

int mnemonicOf(const QWidget* control) {
    QString caption;
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        caption = button->text();
    else if (const auto* group = qobject_cast<const QGroupBox*>(control))
        caption = group->title();
    const QKeySequence sequence = QKeySequence::mnemonic(caption);
    return sequence.isEmpty() ? 0 : sequence[0].key();
}

// The key of Alt + letter, 0 for any other key.
int altLetter(const QEvent* event) {
    const auto* key = static_cast<const QKeyEvent*>(event);
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    return modifiers == Qt::AltModifier && key->key() < Qt::Key_Escape ? key->key() : 0;
}

bool isModifier(const QEvent* event) {
    switch (static_cast<const QKeyEvent*>(event)->key()) {
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta: return true;
    default: return false;
    }
}

// A group gives the focus to its first control that takes it; a button is pressed.
bool act(QWidget* control) {
    if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        if (button->focusPolicy() & Qt::TabFocus) button->setFocus(Qt::ShortcutFocusReason);
        button->click();
        return true;
    }
    for (QWidget* child : control->findChildren<QWidget*>()) {
        if ((child->focusPolicy() & Qt::TabFocus) && child->isEnabled() && child->isVisible()) {
            child->setFocus(Qt::ShortcutFocusReason);
            return true;
        }
    }
    return false;
}

} // namespace

SharedMnemonics::SharedMnemonics(QWidget* window) : QObject(window), window_(window) {
    // Shortcuts are looked up before the focused control sees the key, so the whole
    // application's key events are watched.
    qApp->installEventFilter(this);
}

QList<QWidget*> SharedMnemonics::controlsWith(int key) const {
    QList<QWidget*> controls;
    for (QWidget* child : window_->findChildren<QWidget*>())
        if (mnemonicOf(child) == key) controls << child;
    return controls;
}

bool SharedMnemonics::inWindow(QObject* object) const {
    const auto* widget = qobject_cast<QWidget*>(object);
    return widget && widget->window() == window_;
}

bool SharedMnemonics::eventFilter(QObject* watched, QEvent* event) {
    const bool override = event->type() == QEvent::ShortcutOverride;
    const bool click = event->type() == QEvent::MouseButtonPress;
    if ((!override && !click && event->type() != QEvent::KeyPress) || !inWindow(watched)) return false;
    // A click in between, like another key, makes the next press start at the first control.
    if (click) {
        lastKey_ = 0;
        return false;
    }
    const int key = altLetter(event);
    if (key == 0 || controlsWith(key).size() < 2) {
        if (!override && !isModifier(event)) lastKey_ = 0;
        return false;
    }
    // Taken from Qt's shortcuts, which would only move the focus; acted on when the key comes.
    if (override) {
        event->accept();
        return true;
    }
    press(key);
    return true;
}

void SharedMnemonics::press(int key) {
    QList<QWidget*> ready;
    for (QWidget* control : controlsWith(key))
        if (control->isEnabled() && control->isVisible()) ready << control;
    const bool again = key == lastKey_ && lastActed_ && ready.contains(lastActed_);
    const qsizetype first = again ? ready.indexOf(lastActed_) + 1 : 0;
    lastKey_ = key;
    for (qsizetype i = 0; i < ready.size(); ++i) {
        QWidget* control = ready[(first + i) % ready.size()];
        // The control's handler may show a message box: the next press must know who acted.
        lastActed_ = control;
        if (act(control)) return;
    }
}

} // namespace belmora
