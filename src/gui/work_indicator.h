#pragma once
// Long work shown on the desktop: a busy cursor from its start, and past two seconds a progress
// window that says what is being done and how far it has come; the windows are repainted while
// it lasts. The work runs on the windows' thread, so input waits until it is done.
#include <QElapsedTimer>
#include <QString>

#include <memory>

#include "platform/ports.h"

class QProgressDialog;

namespace belmora {

class QtWorkIndicator : public WorkIndicator {
public:
    QtWorkIndicator();
    ~QtWorkIndicator() override;
    void begin(const std::string& what) override;
    void progress(double fraction) override;
    void end() override;

private:
    void showProgressWindow();

    int depth_ = 0;
    QString what_;
    QElapsedTimer started_;
    QElapsedTimer repainted_;
    std::unique_ptr<QProgressDialog> window_;
};

} // namespace belmora
