/*
 * Prints on the system's default printer, which is looked up when first needed and kept until the
 * job ends or is aborted. The sizes from capabilities() are therefore those of the device the job
 * prints on. A failed beginJob, and every end or abort, drops the kept printer, so the next call
 * looks up the default again.
 */
#include "gui/qt_printer.h"

#include <QPrinterInfo>

#include "gui/default_printer.h"
#include "platform/errors.h"

namespace belmora {

QPrinter& QtPrinter::defaultPrinter() {
    if (printer_) return *printer_;
    // With no printer installed a QPrinter quietly writes a PDF file instead: ask first.
    QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        // No printers at all gets its own error type; otherwise printers exist but none is the
        // default.
        if (QPrinterInfo::availablePrinters().isEmpty())
            throw NoPrinterError("Det finns ingen skrivare installerad.\rInstallera en skrivare och försök igen.");
        throw BelmoraError("Ingen skrivare är vald som standardskrivare.\rVälj en standardskrivare och försök igen.");
    }
    auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    if (!printer->isValid())
        throw BelmoraError("Skrivaren \"" + info.printerName().toStdString() + "\" kan inte användas.");
    printer_ = std::move(printer);
    return *printer_;
}

PrinterCaps QtPrinter::capabilities() {
    QPrinter& printer = defaultPrinter();
    return {printer.width(), printer.widthMM(), printer.height(), printer.heightMM()};
}

void QtPrinter::beginJob(const std::string& title) {
    QPrinter& printer = defaultPrinter();
    printer.setDocName(QString::fromStdString(title));
    try {
        beginPainting(printer, "Skrivaren \"" + printer.printerName().toStdString() +
                                   "\" kunde inte starta utskriften.\rKontrollera skrivaren och försök igen.");
    } catch (const BelmoraError&) {
        printer_.reset();
        throw;
    }
}

void QtPrinter::endJob() {
    bool done = endPainting();
    printer_.reset();
    if (!done) throw BelmoraError("Utskriften kunde inte lämnas till skrivaren.");
}

void QtPrinter::abortJob() {
    // The device's job is cancelled before the painter ends, so it is dropped rather than
    // finished.
    if (printer_) printer_->abort();
    endPainting();
    printer_.reset();
}

} // namespace belmora

// The printer module's entry point (see MakeDefaultPrinter).
extern "C" Q_DECL_EXPORT belmora::Printer* belmoraMakeDefaultPrinter() {
    // Each call allocates a new printer; nothing here keeps or deletes it.
    return new belmora::QtPrinter;
}
