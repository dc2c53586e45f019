#pragma once
// The printer port writing a PDF file whose page has the printable area of a given printer:
// horizontalPixels × verticalPixels device pixels, widthMm millimetres across.
#include <QPdfWriter>

#include <memory>

#include "gui/paged_device_printer.h"

namespace belmora {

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

} // namespace belmora
