#pragma once
// The printer port writing a PDF file whose page has the printable area of a given printer:
// horizontalPixels × verticalPixels device pixels, widthMm millimetres across.
#include <QPdfWriter>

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
    PdfPrinter(std::string outputPath, int horizontalPixels, int widthMm, int verticalPixels);

    PrinterCaps capabilities() override;
    void beginJob(const std::string& title) override;
    void endJob() override;
    // The unfinished file is removed.
    void abortJob() override;

private:
    std::string outputPath_;
    PrinterCaps caps_;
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
