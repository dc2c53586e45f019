/*
 * Builds the fixed-size About dialog with absolute geometry: a raised panel holding a stock icon
 * and three bold labels, plus an OK button that accepts. The labels start empty. showTexts fills
 * them, centres the dialog on the primary screen and runs it modally.
 */
#include "gui/about_dialog.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include "workspace/materialdata.h"

namespace belmora {

namespace {

// The label takes the parent's font with bold set, an object name for lookup and a fixed place.
QLabel* boldLabel(const char* name, QWidget* parent, const QRect& geometry) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    label->setGeometry(geometry);
    return label;
}

} // namespace

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Om.."));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(kClientWidth, kClientHeight);

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(1);
    panel->setMidLineWidth(1);
    panel->setGeometry(8, 8, 281, 161);

    auto* icon = new QLabel(panel);
    icon->setObjectName(QStringLiteral("ProgramIcon"));
    icon->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(64, 64));
    icon->setScaledContents(true);
    icon->setGeometry(8, 8, 65, 57);

    productName_ = boldLabel("ProductName", panel, QRect(88, 16, 185, 16));
    version_ = boldLabel("Version", panel, QRect(88, 40, 185, 16));
    // Wraps and aligns top-left, so a long comment fills its 265 by 72 box downwards.
    kommentar_ = boldLabel("Kommentar", panel, QRect(8, 80, 265, 72));
    kommentar_->setWordWrap(true);
    kommentar_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OKButton"));
    // As the default button, OK is pressed by Enter.
    ok->setDefault(true);
    ok->setGeometry(111, 188, 75, 25);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

void AboutDialog::showTexts(const AboutTexts& texts) {
    productName_->setText(QString::fromStdString(texts.ProductName));
    version_->setText(QString::fromStdString(texts.Version));
    kommentar_->setText(QString::fromStdString(texts.Kommentar));
    // Centres on the primary screen's free area: for 1920 by 1040 at the origin, the centre (959,
    // 519) less half of 298 by 232 gives the corner (810, 403). With no primary screen the dialog
    // stays where it is.
    if (const QScreen* screen = QApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    // Blocks until OK or close.
    exec();
}

} // namespace belmora
