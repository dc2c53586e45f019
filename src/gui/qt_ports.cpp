#include "gui/qt_ports.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFontMetrics>
#include <QLocale>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QUrl>

#include "platform/errors.h"

namespace belmora {

namespace {

QMessageBox::Icon iconOf(MessageKind kind) {
    switch (kind) {
    case MessageKind::Confirmation: return QMessageBox::Question;
    case MessageKind::Warning: return QMessageBox::Warning;
    case MessageKind::Error: return QMessageBox::Critical;
    case MessageKind::Information: return QMessageBox::Information;
    case MessageKind::Plain: return QMessageBox::NoIcon;
    }
    return QMessageBox::NoIcon;
}

QString titleOf(MessageKind kind) {
    switch (kind) {
    case MessageKind::Confirmation: return QStringLiteral("Bekräfta");
    case MessageKind::Warning: return QStringLiteral("Varning");
    case MessageKind::Error: return QStringLiteral("Fel");
    case MessageKind::Information: return QStringLiteral("Information");
    case MessageKind::Plain: return QStringLiteral("BELMORA");
    }
    return {};
}

// The logic marks line breaks with carriage returns.
QString withLineBreaks(const std::string& text) {
    QString s = QString::fromStdString(text);
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

} // namespace

namespace {

// A message during long work is answered with the ordinary pointer, not the busy one.
class [[nodiscard]] ArrowWhileAsked {
public:
    ArrowWhileAsked() : busy_(QApplication::overrideCursor() != nullptr) {
        if (busy_) QApplication::setOverrideCursor(Qt::ArrowCursor);
    }
    ~ArrowWhileAsked() {
        if (busy_) QApplication::restoreOverrideCursor();
    }
    ArrowWhileAsked(const ArrowWhileAsked&) = delete;
    ArrowWhileAsked& operator=(const ArrowWhileAsked&) = delete;

private:
    bool busy_;
};

} // namespace

Answer QtMessageBoxes::show(MessageKind kind, MessageButtons buttons, const std::string& text) {
    const ArrowWhileAsked arrow;
    QMessageBox box(iconOf(kind), titleOf(kind), withLineBreaks(text), QMessageBox::NoButton,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    // The builder and the converter stay on top of the main window; a question must not open under them.
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    if (buttons == MessageButtons::Ok) {
        box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        box.exec();
        return Answer::Ok;
    }
    QPushButton* yes = box.addButton(QStringLiteral("Ja"), QMessageBox::YesRole);
    QPushButton* no =
        buttons == MessageButtons::YesCancel ? nullptr : box.addButton(QStringLiteral("Nej"), QMessageBox::NoRole);
    QPushButton* cancel = nullptr;
    if (buttons == MessageButtons::YesNoCancel || buttons == MessageButtons::YesCancel)
        cancel = box.addButton(QStringLiteral("Avbryt"), QMessageBox::RejectRole);
    box.setDefaultButton(buttons == MessageButtons::YesNoDefaultNo ? no : yes);
    // Escape and the close button take a question back where it can be; elsewhere they say No.
    box.setEscapeButton(cancel ? cancel : no);
    box.exec();
    if (box.clickedButton() == yes) return Answer::Yes;
    return no && box.clickedButton() == no ? Answer::No : Answer::Cancel;
}

void QtSound::beep() {
    QApplication::beep();
}

void QtShell::openDocument(const std::string& path) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // The desktop opens files through xdg-open, which starts nothing and says nothing when no
    // program takes the type: ask first, so that the user learns why nothing opens.
    if (QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty())
        throw BelmoraError("Programmet xdg-open, som öppnar filer med skrivbordets program, saknas (paketet xdg-utils).");
    if (path.size() >= 4 && path.compare(path.size() - 4, 4, ".pdf") == 0 && !hasPdfViewer())
        throw BelmoraError("Det finns inget program för PDF-filer i datorn (till exempel evince eller okular).");
#endif
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path))))
        throw BelmoraError("Programmet för filen kunde inte startas.");
}

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
bool QtShell::hasPdfViewer() {
    QProcess query;
    query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"),
                                             QStringLiteral("application/pdf")});
    // Without xdg-mime, or when it does not answer in time, xdg-open is left to try.
    if (!query.waitForFinished(3000)) return true;
    return !query.readAllStandardOutput().trimmed().isEmpty();
}
#endif

int QtScreenMetrics::gridTextWidth(const std::string& text) {
    return QFontMetrics(gridFont_).horizontalAdvance(QString::fromStdString(text));
}

bool QtScreenMetrics::editBoxShowsWhole(const std::string& text, int boxWidth) {
    // As a framed QLineEdit lays out its text: inside its frame, 2 pixels from either side,
    // with one pixel for the cursor after the text.
    constexpr int kLineEditMargin = 2, kCursorWidth = 1;
    QStyleOptionFrame frame;
    frame.rect = QRect(0, 0, boxWidth, QFontMetrics(gridFont_).height() + 8);
    frame.lineWidth = QApplication::style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame);
    const QRect contents = QApplication::style()->subElementRect(QStyle::SE_LineEditContents, &frame);
    return gridTextWidth(text) + kCursorWidth <= contents.width() - 2 * kLineEditMargin;
}

int QtScreenMetrics::verticalScrollBarWidth() {
    return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

char QtLocaleInfo::decimalSeparator() {
    const QString point = QLocale().decimalPoint();
    // The number conversion knows the separators of the Latin script only.
    return point == QStringLiteral(",") ? ',' : '.';
}

} // namespace belmora
