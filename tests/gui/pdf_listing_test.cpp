// The listings drawn through Qt: a radiator catalogue rendered to PDF, and the default
// printer's refusal when none is installed.
#include <QFile>
#include <QPrinterInfo>
#include <QProcess>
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

using namespace belmora;

namespace {

class Radiators : public TextRowSource {
public:
    explicit Radiators(int count) {
        for (int i = 1; i <= count; ++i)
            rows_.push_back({"Panel 22 " + std::to_string(i), "600", std::to_string(400 + 10 * i), "1200", "1,5",
                             "55", "45", "20", "1,3"});
    }
    int rowCount() const override { return static_cast<int>(rows_.size()); }
    const std::string& cell(int row, int col) const override { return rows_[row][col]; }

private:
    std::vector<std::vector<std::string>> rows_;
};

QString pdfInfo(const QString& pdf) {
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    if (!info.waitForFinished(10000) || info.exitCode() != 0) return {};
    return QString::fromUtf8(info.readAllStandardOutput());
}

} // namespace

class PdfListingTest : public QObject {
    Q_OBJECT

private slots:
    void radiatorCatalogueFillsThreePages() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        std::string trm = dir.filePath("PANEL.trm").toStdString();
        std::ofstream(trm, std::ios::binary) << encodeTextFile(radiatorLayout(), Radiators(120), "Panelradiatorer",
                                                               "Typ 22", "radiator");
        QString pdf = dir.filePath("panel.pdf");
        PdfPrinter printer(pdf.toStdString(), 4800, 203, 6600);
        ScriptedMessages messages;

        SkrivUtRadiatorMtrl(printer, messages, trm, "PANEL");

        QVERIFY(messages.shown.empty());
        QString info = pdfInfo(pdf);
        QVERIFY2(!info.isEmpty(), "pdfinfo (poppler-utils) could not read the PDF");
        // 44 records on page 1, 50 on page 2, 26 on page 3.
        QCOMPARE(QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info).captured(1), QStringLiteral("3"));
        // 4800 × 6600 pixels at 601 dots per inch.
        QCOMPARE(QRegularExpression(QStringLiteral("Page size:\\s+(\\d+)")).match(info).captured(1), QStringLiteral("575"));
    }

    void abortedPdfLeavesNoFile() {
        QTemporaryDir dir;
        QString pdf = dir.filePath("halv.pdf");
        PdfPrinter printer(pdf.toStdString(), 4800, 203, 6600);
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
