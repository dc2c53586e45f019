// Printing without a printer: the listing is offered as a PDF file instead.
#include "platform/errors.h"
#include "printing/listings.h"

namespace belmora {

namespace {

std::string saveAsPdfQuestion(const std::string& pdfPath) {
    return "Det finns ingen skrivare installerad.\rSkall listan sparas som PDF-fil i stället?\r\r" + pdfPath;
}

std::string notOpenedMessage(const std::string& pdfPath, const std::string& why) {
    return "Listan är sparad som\r" + pdfPath + "\rmen kunde inte öppnas med något program för PDF-filer.\r" + why;
}

} // namespace

void printOrSaveAsPdf(Platform& platform, const std::string& pdfPath, const ListingDrawing& listing) {
    try {
        listing(platform.printer);
        return;
    } catch (const NoPrinterError&) {
        // Nothing was printed and no job is open: the PDF file is offered below.
    }
    platform.sound.beep();
    const Answer answer =
        platform.messages.show(MessageKind::Confirmation, MessageButtons::YesNo, saveAsPdfQuestion(pdfPath));
    if (answer != Answer::Yes) return;
    // A file that is missing or empty has been reported by the listing, and nothing is shown.
    if (!listing(platform.pdfFiles.printerFor(pdfPath))) return;
    try {
        platform.shell.openDocument(pdfPath);
    } catch (const BelmoraError& e) {
        platform.messages.show(MessageKind::Information, MessageButtons::Ok, notOpenedMessage(pdfPath, e.what()));
    }
}

} // namespace belmora
