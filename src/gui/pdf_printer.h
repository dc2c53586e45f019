#pragma once
// The printer port writing a PDF document whose page has the printable area of a given
// printer: horizontalPixels × verticalPixels device pixels, widthMm millimetres across. The
// document is drawn in memory and only handed on when the job has ended.
#include <QBuffer>
#include <QPdfWriter>

#include <functional>
#include <memory>

#include "gui/paged_device_printer.h"

namespace belmora {

// The page of the PDF listings unless another printer is named: 4800 pixels across 203 mm,
// 6600 pixels down.
struct PdfPage {
    int horizontalPixels = 4800;
    int widthMm = 203;
    int verticalPixels = 6600;
};

class PdfPrinter : public PagedDevicePrinter {
public:
    // Receives the finished document; throws BelmoraError when it cannot keep it.
    using Delivery = std::function<void(const std::string& pdf)>;

    PdfPrinter(Delivery deliver, int horizontalPixels, int widthMm, int verticalPixels);
    // Writes the finished document to the file as a catalogue is written: the file that was
    // there stays whole until the new one is complete.
    PdfPrinter(const std::string& outputPath, int horizontalPixels, int widthMm, int verticalPixels);

    PrinterCaps capabilities() override;
    void beginJob(const std::string& title) override;
    void endJob() override;
    // Nothing is delivered.
    void abortJob() override;

private:
    Delivery deliver_;
    PrinterCaps caps_;
    QBuffer buffer_;
    std::unique_ptr<QPdfWriter> writer_;
};

// The editor's PDF listings, on the page that `belmora-cli listing --pdf` draws by default.
class QtPdfFiles : public PdfFiles {
public:
    Printer& printerFor(const std::string& path) override;

private:
    std::unique_ptr<PdfPrinter> printer_;
};

} // namespace belmora
