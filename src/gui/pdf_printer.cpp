#include "gui/pdf_printer.h"

#include <QFile>
#include <QPageLayout>
#include <QPageSize>

#include <algorithm>

#include "materials/numbers.h"
#include "platform/errors.h"

namespace belmora {

PdfPrinter::PdfPrinter(std::string outputPath, int horizontalPixels, int widthMm, int verticalPixels)
    : outputPath_(std::move(outputPath)) {
    if (horizontalPixels <= 0 || widthMm <= 0 || verticalPixels <= 0)
        throw BelmoraError("Skrivarens mått måste vara positiva heltal.");
    int heightMm = static_cast<int>(roundHalfEven(static_cast<double>(verticalPixels) * widthMm / horizontalPixels));
    caps_ = {horizontalPixels, widthMm, verticalPixels, heightMm};
}

PrinterCaps PdfPrinter::capabilities() {
    return caps_;
}

void PdfPrinter::beginJob(const std::string& title) {
    // The PDF resolution is whole dots per inch; the page is sized so that it holds the
    // printer's pixels at that resolution.
    const double dpi = std::max(1LL, roundHalfEven(caps_.horizontalResolution * 25.4 / caps_.widthMm));
    writer_ = std::make_unique<QPdfWriter>(QString::fromStdString(outputPath_));
    writer_->setResolution(static_cast<int>(dpi));
    writer_->setPageLayout(QPageLayout(
        QPageSize(QSizeF(caps_.horizontalResolution / dpi, caps_.verticalResolution / dpi), QPageSize::Inch,
                  QString(), QPageSize::ExactMatch),
        QPageLayout::Portrait, QMarginsF()));
    writer_->setTitle(QString::fromStdString(title));
    writer_->setCreator(QStringLiteral("BELMORA"));
    try {
        beginPainting(*writer_, "Filen\r" + outputPath_ + "\rkunde inte skrivas.");
    } catch (const BelmoraError&) {
        writer_.reset();
        throw;
    }
}

void PdfPrinter::endJob() {
    bool done = endPainting();
    writer_.reset();
    if (!done) throw BelmoraError("Filen\r" + outputPath_ + "\rkunde inte skrivas färdigt.");
}

void PdfPrinter::abortJob() {
    endPainting();
    writer_.reset();
    QFile::remove(QString::fromStdString(outputPath_));
}

Printer& QtPdfFiles::printerFor(const std::string& path) {
    const PdfPage page;
    printer_ = std::make_unique<PdfPrinter>(path, page.horizontalPixels, page.widthMm, page.verticalPixels);
    return *printer_;
}

} // namespace belmora
