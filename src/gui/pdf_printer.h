#pragma once
// The printer port writing a PDF document as a given printer would print on a sheet of paper:
// its printable area of horizontalPixels × verticalPixels device pixels, widthMm millimetres
// across, in the middle of the sheet. The document is drawn in memory and only handed on when
// the job has ended.
#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>

#include <functional>
#include <memory>

#include "gui/paged_device_printer.h"

namespace belmora {

// The printable area of the PDF listings unless another printer is named: 4800 pixels across
// 203 mm, 6600 pixels down.
struct PrintableArea {
    int horizontalPixels = 4800;
    int widthMm = 203;
    int verticalPixels = 6600;
};

// The paper of the user's locale: Letter where it measures in US units, A4 otherwise. A PDF is
// written where no printer is installed, so there is no printer's paper to take.
QPageSize localePaper();

class PdfPrinter : public PagedDevicePrinter {
public:
    // Receives the finished document; throws BelmoraError when it cannot keep it.
    using Delivery = std::function<void(const std::string& pdf)>;

    // A printable area larger than the paper gets a sheet of its own size.
    PdfPrinter(Delivery deliver, const PrintableArea& area, const QPageSize& paper);
    // Writes the finished document to the file as a catalogue is written: the file that was
    // there stays whole until the new one is complete.
    PdfPrinter(const std::string& outputPath, const PrintableArea& area, const QPageSize& paper);

    PrinterCaps capabilities() override;
    void beginJob(const std::string& title) override;
    void endJob() override;
    // Nothing is delivered.
    void abortJob() override;

private:
    // The sheet with the printable area of `areaInches` in its middle.
    QPageLayout pageLayout(const QSizeF& areaInches) const;

    Delivery deliver_;
    PrinterCaps caps_;
    QPageSize paper_;
    QBuffer buffer_;
    std::unique_ptr<QPdfWriter> writer_;
};

// The editor's PDF listings, on the page and paper that `belmora-cli listing --pdf` draws by
// default.
class QtPdfFiles : public PdfFiles {
public:
    Printer& printerFor(const std::string& path) override;

private:
    std::unique_ptr<PdfPrinter> printer_;
};

} // namespace belmora
