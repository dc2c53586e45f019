#include "gui/pdf_printer.h"

#include <QPageLayout>
#include <QPageSize>

#include <algorithm>

#include "materials/files.h"
#include "materials/numbers.h"
#include "platform/errors.h"

namespace belmora {

PdfPrinter::PdfPrinter(Delivery deliver, int horizontalPixels, int widthMm, int verticalPixels)
    : deliver_(std::move(deliver)) {
    if (horizontalPixels <= 0 || widthMm <= 0 || verticalPixels <= 0)
        throw BelmoraError("Skrivarens mått måste vara positiva heltal.");
    int heightMm = static_cast<int>(roundHalfEven(static_cast<double>(verticalPixels) * widthMm / horizontalPixels));
    caps_ = {horizontalPixels, widthMm, verticalPixels, heightMm};
}

PdfPrinter::PdfPrinter(const std::string& outputPath, int horizontalPixels, int widthMm, int verticalPixels)
    : PdfPrinter([outputPath](const std::string& pdf) { writeFileAtomically(outputPath, pdf); }, horizontalPixels,
                 widthMm, verticalPixels) {}

PrinterCaps PdfPrinter::capabilities() {
    return caps_;
}

void PdfPrinter::beginJob(const std::string& title) {
    // The PDF resolution is whole dots per inch; the page is sized so that it holds the
    // printer's pixels at that resolution.
    const double dpi = std::max(1LL, roundHalfEven(caps_.horizontalResolution * 25.4 / caps_.widthMm));
    buffer_.close();
    buffer_.setData(QByteArray());
    buffer_.open(QIODevice::WriteOnly);
    writer_ = std::make_unique<QPdfWriter>(&buffer_);
    writer_->setResolution(static_cast<int>(dpi));
    writer_->setPageLayout(QPageLayout(
        QPageSize(QSizeF(caps_.horizontalResolution / dpi, caps_.verticalResolution / dpi), QPageSize::Inch,
                  QString(), QPageSize::ExactMatch),
        QPageLayout::Portrait, QMarginsF()));
    writer_->setTitle(QString::fromStdString(title));
    writer_->setCreator(QStringLiteral("BELMORA"));
    try {
        beginPainting(*writer_, "PDF-dokumentet kunde inte påbörjas.");
    } catch (const BelmoraError&) {
        writer_.reset();
        throw;
    }
}

void PdfPrinter::endJob() {
    bool done = endPainting();
    writer_.reset();
    if (!done) throw BelmoraError("PDF-dokumentet kunde inte skrivas färdigt.");
    buffer_.close();
    deliver_(buffer_.data().toStdString());
}

void PdfPrinter::abortJob() {
    endPainting();
    writer_.reset();
    buffer_.close();
}

Printer& QtPdfFiles::printerFor(const std::string& path) {
    const PdfPage page;
    printer_ = std::make_unique<PdfPrinter>(path, page.horizontalPixels, page.widthMm, page.verticalPixels);
    return *printer_;
}

} // namespace belmora
