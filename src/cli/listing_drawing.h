#pragma once
// Drawing a listing for belmora-cli's listing command. It measures and writes with Qt's fonts
// and PDF writer; a belmora-cli built without Qt cannot draw and says so.
#include <optional>
#include <string>

#include "cli/exchange.h"
#include "materials/numbers.h"

namespace belmora::cli {

// The printer the listing is laid out for: pixels across, the printable width in millimetres,
// pixels down.
struct PrinterGeometry {
    int horizontalPixels;
    int widthMm;
    int verticalPixels;
};

struct ListingRequest {
    const Catalogue& catalogue; // of a kind that has a listing
    std::string path;
    DecimalMode mode;
    std::optional<PrinterGeometry> printer; // the PDF listings' page unless --printer names one
    bool operations;                        // the drawing operations on standard output
    std::optional<std::string> pdf;         // the PDF file, "-" for standard output
};

// Draws what the request asks for; failures are thrown as Failure.
void drawListing(const ListingRequest& request);

} // namespace belmora::cli
