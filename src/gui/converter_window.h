#pragma once
// The window of the output and exponent converter: a thin view of `TNfaktor`. It stays on top
// of the other windows, is not modal, and is only hidden when closed, so its fields keep their
// texts.
#include <QWidget>

#include <vector>

#include "tools/nfaktor.h"

class QLineEdit;

namespace belmora {

class ConverterWindow : public QWidget {
    Q_OBJECT

public:
    explicit ConverterWindow(TNfaktor& logic, QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* addField(ColouredEdit& state, QWidget* parent, const char* name);

    TNfaktor& logic_;
    QLineEdit* firstField_ = nullptr; // the existing supply temperature
};

} // namespace belmora
