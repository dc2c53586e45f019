// listing: the printed listing of a material file, as PDF or as drawing operations.
#include <QBuffer>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPdfWriter>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/catalogue.h"
#include "cli/commands.h"
#include "cli/failure.h"
#include "cli/help.h"
#include "cli/operation_printer.h"
#include "gui/pdf_printer.h"
#include "materials/files.h"
#include "platform/errors.h"
#include "printing/listings.h"

namespace belmora::cli {

namespace {

// The editor's PDF listings use the same page.
using PrinterGeometry = PrintableArea;

PrinterGeometry geometryOf(const Arguments& a) {
    const auto text = a.value("--printer");
    if (!text) return {};
    const std::string refusal =
        "--printer tar tre positiva heltal HRES_PX,BREDD_MM,VRES_PX, till exempel 4800,203,6600.";
    auto positive = [&](const std::string& part) {
        try {
            if (const int value = parseInteger(part); value > 0) return value;
        } catch (const ConversionError&) {
        }
        usageError(refusal);
    };
    const std::vector<std::string> parts = split(*text, ',');
    if (parts.size() != 3) usageError(refusal);
    return {positive(parts[0]), positive(parts[1]), positive(parts[2])};
}

// The listings' only message is the one for a file that is missing, unreadable or empty.
class ListingMessages : public MessageBoxes {
public:
    Answer show(MessageKind, MessageButtons, const std::string& text) override {
        if (!shown) shown = text;
        return Answer::Ok;
    }
    std::optional<std::string> shown;
};

// Texts measured as the PDF of the same printer geometry draws them: the page's resolution
// is the printer's in whole dots per inch, as PdfPrinter lays it out.
TextMeasure pdfTextMeasure(const PrinterGeometry& g) {
    auto device = std::make_shared<std::pair<QBuffer, std::unique_ptr<QPdfWriter>>>();
    device->second = std::make_unique<QPdfWriter>(&device->first);
    const long long dpi = std::max(1LL, roundHalfEven(g.horizontalPixels * 25.4 / g.widthMm));
    device->second->setResolution(static_cast<int>(dpi));
    return [device](const std::string& family, int pointSize, const std::string& text) {
        const QFont font(QString::fromStdString(family), pointSize);
        return QFontMetrics(font, device->second.get()).horizontalAdvance(QString::fromStdString(text));
    };
}

// The kinds that share a layout (the valves) share its listing.
bool hasListing(const Catalogue& c) {
    for (const KindDescription& k : kindTable())
        if (&k.layout == c.layout) return k.listing != Listing::None && k.listing != Listing::Blank;
    return false;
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

int listingCommand(const Args& args) {
    const Arguments a(args, {{"--ops", false}, {"--pdf", true}, {"--printer", true}, {"--decimal-comma", false}});
    if (a.helpWanted()) return printHelp("listing");
    const std::string path = a.positionals(1, "Materialfilen (FIL)")[0];
    if (!a.has("--ops") && !a.has("--pdf")) usageError("Ange --ops, --pdf UT.pdf eller båda.");
    if (a.has("--ops") && a.value("--pdf") == "-") usageError("--ops och --pdf - kan inte båda skriva på standard ut.");
    const PrinterGeometry g = geometryOf(a);
    const DecimalMode mode = a.has("--decimal-comma") ? DecimalMode::Comma : DecimalMode::Point;
    const Catalogue catalogue = readCatalogue(path);
    if (!hasListing(catalogue)) return 0;

    const OffscreenApplication application;
    if (a.has("--ops")) {
        // The listings do not ask for the printable height in millimetres.
        const PrinterCaps caps{g.horizontalPixels, g.widthMm, g.verticalPixels, 0};
        OperationPrinter printer(caps, pdfTextMeasure(g), stdout);
        printListing(printer, catalogue, path, mode);
    }
    if (auto pdf = a.value("--pdf")) {
        try {
            const auto printer = *pdf == "-"
                ? std::make_unique<PdfPrinter>(PdfPrinter::Delivery(writeToStandardOutput), g, localePaper())
                : std::make_unique<PdfPrinter>(*pdf, g, localePaper());
            printListing(*printer, catalogue, path, mode);
        } catch (const BelmoraError& e) {
            throw Failure(ExitCode::FileError, e.what());
        }
    }
    return 0;
}

} // namespace belmora::cli
