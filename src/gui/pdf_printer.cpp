/*
 * Draws a job into a PDF held in memory and hands its bytes to the delivery only after the painter
 * has ended well. The constructor derives the height in millimetres from the pixel ratio. beginJob
 * picks whole dots per inch, makes a new writer over the emptied buffer and centres the area on
 * the paper or on a larger sheet. endJob and abortJob both drop the writer; only endJob delivers.
 */
#include "gui/pdf_printer.h"

#include <QLocale>
#include <QPageLayout>

#include <algorithm>

#include "materials/files.h"
#include "materials/numbers.h"
#include "platform/errors.h"

namespace belmora {

QPageSize localePaper() {
    return QPageSize(QLocale::system().measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter
                                                                                       : QPageSize::A4);
}

PdfPrinter::PdfPrinter(Delivery deliver, const PrintableArea& area, const QPageSize& paper)
    : deliver_(std::move(deliver)), paper_(paper) {
    if (area.horizontalPixels <= 0 || area.widthMm <= 0 || area.verticalPixels <= 0)
        throw BelmoraError("Skrivarens mått måste vara positiva heltal.");
    // The height keeps the area's pixel proportions: with the defaults, 6600 × 203 / 4800 =
    // 279.125, rounded to 279 mm.
    int heightMm = static_cast<int>(
        roundHalfEven(static_cast<double>(area.verticalPixels) * area.widthMm / area.horizontalPixels));
    caps_ = {area.horizontalPixels, area.widthMm, area.verticalPixels, heightMm};
}

PdfPrinter::PdfPrinter(const std::string& outputPath, const PrintableArea& area, const QPageSize& paper)
    : PdfPrinter([outputPath](const std::string& pdf) { writeFileAtomically(outputPath, pdf); }, area, paper) {}

PrinterCaps PdfPrinter::capabilities() {
    return caps_;
}

void PdfPrinter::beginJob(const std::string& title) {
    // The PDF resolution is whole dots per inch; the page is sized so that it holds the
    // printer's pixels at that resolution.
    const double dpi = std::max(1LL, roundHalfEven(caps_.horizontalResolution * 25.4 / caps_.widthMm));
    // The buffer is emptied and reopened so that a second job starts a new document instead of
    // adding to the last.
    buffer_.close();
    buffer_.setData(QByteArray());
    buffer_.open(QIODevice::WriteOnly);
    writer_ = std::make_unique<QPdfWriter>(&buffer_);
    writer_->setResolution(static_cast<int>(dpi));
    // With the default area, 4800 × 25.4 / 203 ≈ 600.6 rounds to 601 dpi, giving an area of about
    // 7.99 × 10.98 inches.
    writer_->setPageLayout(pageLayout(QSizeF(caps_.horizontalResolution / dpi, caps_.verticalResolution / dpi)));
    writer_->setTitle(QString::fromStdString(title));
    writer_->setCreator(QStringLiteral("BELMORA"));
    try {
        beginPainting(*writer_, "PDF-dokumentet kunde inte påbörjas.");
    } catch (const BelmoraError&) {
        writer_.reset();
        throw;
    }
}

QPageLayout PdfPrinter::pageLayout(const QSizeF& areaInches) const {
    const QSizeF paper = paper_.size(QPageSize::Inch);
    // Each side of the larger sheet is the greater of area and paper: an area 9 inches wide on A4
    // (8.27) gets a sheet 9 inches wide.
    const QPageSize sheet = areaInches.width() <= paper.width() && areaInches.height() <= paper.height()
        ? paper_
        : QPageSize(areaInches.expandedTo(paper), QPageSize::Inch, QString(), QPageSize::ExactMatch);
    // The margins around the printable area; the painter's origin is its top-left corner.
    const QSizeF margin = (sheet.size(QPageSize::Inch) - areaInches) / 2;
    const QMarginsF margins(margin.width(), margin.height(), margin.width(), margin.height());
    return QPageLayout(sheet, QPageLayout::Portrait, margins, QPageLayout::Inch, QMarginsF());
}

void PdfPrinter::endJob() {
    bool done = endPainting();
    writer_.reset();
    // When the painter could not finish, nothing is delivered.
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
    // Each call replaces the last printer, so a reference returned earlier no longer points to a
    // live object.
    printer_ = std::make_unique<PdfPrinter>(path, PrintableArea(), localePaper());
    return *printer_;
}

} // namespace belmora
