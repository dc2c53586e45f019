#include "gui/work_indicator.h"

#include <QApplication>
#include <QProgressDialog>

namespace belmora {

namespace {

constexpr qint64 kProgressWindowAfterMs = 2000;
constexpr qint64 kRepaintEveryMs = 100;
constexpr int kSteps = 1000;

} // namespace

QtWorkIndicator::QtWorkIndicator() = default;
QtWorkIndicator::~QtWorkIndicator() = default;

void QtWorkIndicator::begin(const std::string& what) {
    if (depth_++ > 0) return;
    what_ = QString::fromStdString(what) + QStringLiteral("…");
    started_.start();
    repainted_.invalidate();
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void QtWorkIndicator::progress(double fraction) {
    if (depth_ == 0 || started_.elapsed() < kProgressWindowAfterMs) return;
    if (repainted_.isValid() && repainted_.elapsed() < kRepaintEveryMs) return;
    repainted_.start();
    if (!window_) showProgressWindow();
    // A part that cannot be told shows a bar that moves to and fro.
    window_->setMaximum(fraction < 0 ? 0 : kSteps);
    if (fraction >= 0) window_->setValue(static_cast<int>(fraction * kSteps));
    // The windows are drawn anew; what the user types waits until the work is done.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void QtWorkIndicator::end() {
    if (--depth_ > 0) return;
    window_.reset();
    QApplication::restoreOverrideCursor();
}

void QtWorkIndicator::showProgressWindow() {
    // No cancel button: the work cannot be stopped halfway without leaving half its rows.
    window_ = std::make_unique<QProgressDialog>(what_, QString(), 0, kSteps, QApplication::activeWindow());
    window_->setWindowTitle(QStringLiteral("BELMORA"));
    window_->setWindowModality(Qt::ApplicationModal);
    window_->setAutoClose(false);
    window_->setAutoReset(false);
    window_->setMinimumDuration(0);
    window_->show();
}

} // namespace belmora
