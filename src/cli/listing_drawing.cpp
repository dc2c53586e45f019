// The listings of belmora-cli drawn with Qt: texts measured as the PDF writer measures them.
#include "cli/listing_drawing.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPdfWriter>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <utility>

#include "cli/failure.h"
#include "cli/operation_printer.h"
#include "gui/pdf_printer.h"
#include "materials/files.h"
#include "platform/errors.h"
#include "printing/listings.h"

namespace belmora::cli {

namespace {

// The listings' only message is the one for a file that is missing, unreadable or empty.
class ListingMessages : public MessageBoxes {
public:
    Answer show(MessageKind, MessageButtons, const std::string& text) override {
        if (!shown) shown = text;
        return Answer::Ok;
    }
    std::optional<std::string> shown;
};

// The editor's PDF listings use the same page unless another printer is named.
PrintableArea pageOf(const std::optional<PrinterGeometry>& printer) {
    if (!printer) return {};
    return {printer->horizontalPixels, printer->widthMm, printer->verticalPixels};
}

// Texts measured as the PDF of the same printer geometry draws them: the page's resolution
// is the printer's in whole dots per inch, as PdfPrinter lays it out.
TextMeasure pdfTextMeasure(const PrintableArea& g) {
    auto device = std::make_shared<std::pair<QBuffer, std::unique_ptr<QPdfWriter>>>();
    device->second = std::make_unique<QPdfWriter>(&device->first);
    const long long dpi = std::max(1LL, roundHalfEven(g.horizontalPixels * 25.4 / g.widthMm));
    device->second->setResolution(static_cast<int>(dpi));
    return [device](const std::string& family, int pointSize, const std::string& text) {
        const QFont font(QString::fromStdString(family), pointSize);
        return QFontMetrics(font, device->second.get()).horizontalAdvance(QString::fromStdString(text));
    };
}

void printListing(Printer& printer, const Catalogue& c, const std::string& path, DecimalMode mode) {
    ListingMessages messages;
    printListing(describe(kindOf(c)), printer, messages, path, baseNameOf(path), mode);
    if (messages.shown) throw Failure(ExitCode::FileError, *messages.shown);
}

// Qt's notes about its environment (no runtime directory, font aliases) are not the
// command's business; only its errors reach standard error.
void reportQtErrorsOnly(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(message));
}

// Fonts and PDF files need a Qt application; it never shows a window.
class OffscreenApplication {
public:
    OffscreenApplication() : handler_(qInstallMessageHandler(reportQtErrorsOnly)), app_(argc_, argv_) {}
    ~OffscreenApplication() { qInstallMessageHandler(handler_); }
    OffscreenApplication(const OffscreenApplication&) = delete;
    OffscreenApplication& operator=(const OffscreenApplication&) = delete;

private:
    inline static char name_[] = "belmora-cli";
    inline static char platformOption_[] = "-platform";
    inline static char platform_[] = "offscreen";
    inline static char* argv_[] = {name_, platformOption_, platform_, nullptr};
    inline static int argc_ = 3;
    QtMessageHandler handler_;
    QGuiApplication app_;
};

void writeToStandardOutput(const std::string& bytes) {
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size()) standardOutputFailed(errno);
}

} // namespace

void drawListing(const ListingRequest& request) {
    const PrintableArea g = pageOf(request.printer);
    const OffscreenApplication application;
    if (request.operations) {
        // The listings do not ask for the printable height in millimetres.
        const PrinterCaps caps{g.horizontalPixels, g.widthMm, g.verticalPixels, 0};
        OperationPrinter printer(caps, pdfTextMeasure(g), stdout);
        printListing(printer, request.catalogue, request.path, request.mode);
    }
    if (const auto& pdf = request.pdf) {
        try {
            const auto printer = *pdf == "-"
                ? std::make_unique<PdfPrinter>(PdfPrinter::Delivery(writeToStandardOutput), g, localePaper())
                : std::make_unique<PdfPrinter>(*pdf, g, localePaper());
            printListing(*printer, request.catalogue, request.path, request.mode);
        } catch (const BelmoraError& e) {
            throw Failure(ExitCode::FileError, e.what());
        }
    }
}

} // namespace belmora::cli
