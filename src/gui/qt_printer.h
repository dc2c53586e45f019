#pragma once
// The printer port on the system's default printer, without dialog or preview.
#include <QPrinter>

#include <memory>

#include "gui/paged_device_printer.h"

namespace belmora {

class QtPrinter : public PagedDevicePrinter {
public:
    // Throws BelmoraError when no printer is installed or none is the default.
    PrinterCaps capabilities() override;
    void beginJob(const std::string& title) override;
    void endJob() override;
    void abortJob() override;

private:
    // The default printer of the moment; kept for the job between capabilities() and its end.
    QPrinter& defaultPrinter();

    std::unique_ptr<QPrinter> printer_;
};

} // namespace belmora
