// The listings drawn through Qt: a radiator catalogue rendered to PDF, and the default
// printer's refusal when none is installed.
#include <QFile>
#include <QPrinterInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <fstream>

#include "gui/pdf_printer.h"
#include "gui/qt_printer.h"
#include "materials/records.h"
#include "platform/errors.h"
#include "platform/fakes.h"
#include "printing/listings.h"
#include "../text_files.h"

using namespace belmora;

namespace {

std::vector<std::vector<std::string>> radiators(int count) {
    std::vector<std::vector<std::string>> rows;
    for (int i = 1; i <= count; ++i)
        rows.push_back({"Panel 22 " + std::to_string(i), "600", std::to_string(400 + 10 * i), "1200", "1,5", "55",
                        "45", "20", "1,3"});
    return rows;
}

// The PDFs are read back with poppler's tools, which a Windows build run under wine does not
// have; there the tests that need them are skipped (the drawing is the same code as on Linux).
bool hasPoppler() {
    return !QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

QString pdfInfo(const QString& pdf) {
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    if (!info.waitForFinished(10000) || info.exitCode() != 0) return {};
    return QString::fromUtf8(info.readAllStandardOutput());
}

// Where pdftotext finds a word on the first page, in points from its top-left corner.
QRectF wordBox(const QString& pdf, const QString& word) {
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    if (!text.waitForFinished(10000) || text.exitCode() != 0) return {};
    const QRegularExpression box(QStringLiteral(
        "xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">") + word + "<");
    const auto m = box.match(QString::fromUtf8(text.readAllStandardOutput()));
    if (!m.hasMatch()) return {};
    return QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                  QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()));
}

} // namespace

class PdfListingTest : public QObject {
    Q_OBJECT

private slots:
    void radiatorCatalogueFillsThreePages() {
        if (!hasPoppler()) QSKIP("pdfinfo (poppler-utils) is not on this system");
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        std::string trm = dir.filePath("PANEL.trm").toStdString();
        std::ofstream(trm, std::ios::binary)
            << belmora::testing::textFile(radiatorLayout(), radiators(120), "radiator", "Panelradiatorer", "Typ 22");
        QString pdf = dir.filePath("panel.pdf");
        PdfPrinter printer(pdf.toStdString(), PrintableArea(), QPageSize(QPageSize::A4));
        ScriptedMessages messages;

        SkrivUtRadiatorMtrl(printer, messages, trm, "PANEL");

        QVERIFY(messages.shown.empty());
        QString info = pdfInfo(pdf);
        QVERIFY2(!info.isEmpty(), "pdfinfo (poppler-utils) could not read the PDF");
        // 44 records on page 1, 50 on page 2, 26 on page 3.
        QCOMPARE(QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info).captured(1), QStringLiteral("3"));
        QCOMPARE(QRegularExpression(QStringLiteral("Page size:\\s+(.*)")).match(info).captured(1),
                 QStringLiteral("595 x 842 pts (A4)"));
    }

    // The printable area stands in the middle of the sheet, drawn as on paper: 4800 × 6600
    // pixels at 601 dots per inch are 7.99 × 10.98 inches. One larger than the paper gets a
    // sheet of its own size.
    void printableAreaStandsInTheMiddleOfThePaper() {
        if (!hasPoppler()) QSKIP("pdfinfo and pdftotext (poppler-utils) are not on this system");
        struct Case {
            PrintableArea area;
            QPageSize::PageSizeId paper;
            QString pageSize;
            double left, top; // points from the sheet's top-left corner to the area's
        };
        const Case cases[] = {
            {PrintableArea(), QPageSize::A4, QStringLiteral("595 x 842 pts (A4)"), 10.1, 25.3},
            {PrintableArea(), QPageSize::Letter, QStringLiteral("612 x 792 pts (letter)"), 18.5, 0.6},
            {PrintableArea{9600, 300, 6600}, QPageSize::A4, QStringLiteral("850 x 842 pts"), 0, 128.7},
        };
        for (const Case& c : cases) {
            QTemporaryDir dir;
            QVERIFY(dir.isValid());
            const QString pdf = dir.filePath("hörn.pdf");
            PdfPrinter printer(pdf.toStdString(), c.area, QPageSize(c.paper));
            printer.beginJob("hörn");
            printer.setFont("Arial", 12);
            printer.textOut(0, 0, "Hörn");
            printer.endJob();
            QCOMPARE(QRegularExpression(QStringLiteral("Page size:\\s+(.*)")).match(pdfInfo(pdf)).captured(1),
                     c.pageSize);
            const QRectF corner = wordBox(pdf, QStringLiteral("Hörn"));
            QVERIFY2(std::abs(corner.left() - c.left) < 1.5, qPrintable(QString::number(corner.left())));
            QVERIFY2(std::abs(corner.top() - c.top) < 3, qPrintable(QString::number(corner.top())));
        }
    }

    void abortedPdfLeavesNoFile() {
        QTemporaryDir dir;
        QString pdf = dir.filePath("halv.pdf");
        PdfPrinter printer(pdf.toStdString(), PrintableArea(), QPageSize(QPageSize::A4));
        printer.beginJob("halv");
        printer.textOut(100, 100, "Halvfärdig");
        printer.abortJob();
        QVERIFY(!QFile::exists(pdf));
    }

    void noInstalledPrinterIsReportedInSwedish() {
        if (!QPrinterInfo::availablePrinters().isEmpty()) QSKIP("this machine has a printer installed");
        QtPrinter printer;
        try {
            printer.capabilities();
            QFAIL("no error without a printer");
        } catch (const BelmoraError& e) {
            QCOMPARE(QString::fromStdString(e.what()),
                     QStringLiteral("Det finns ingen skrivare installerad.\rInstallera en skrivare och försök igen."));
        }
    }
};

QTEST_MAIN(PdfListingTest)
#include "pdf_listing_test.moc"
