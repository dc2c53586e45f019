#pragma once
// Alt letters that stand in the captions of several controls of one window ("&Radera" and
// "&Radiator"). Qt would only move the focus between them; here they work as in the classic
// toolkit: the first enabled, visible control in the window's order acts, and pressing the same
// letter again straight away moves on to the next one. Letters of a single control stay Qt's.
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace belmora {

class SharedMnemonics : public QObject {
public:
    explicit SharedMnemonics(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The controls whose caption has `key` as its Alt letter, in the window's order.
    QList<QWidget*> controlsWith(int key) const;
    bool inWindow(QObject* object) const;
    void press(int key);

    QWidget* window_;
    int lastKey_ = 0;
    QPointer<QWidget> lastActed_;
};

} // namespace belmora
