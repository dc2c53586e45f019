// listing: the printed listing of a material file, as PDF or as drawing operations.
#include <optional>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/exchange.h"
#include "cli/commands.h"
#include "cli/failure.h"
#include "cli/help.h"
#include "cli/listing_drawing.h"
#include "materials/kinds.h"
#include "materials/numbers.h"
#include "platform/errors.h"

namespace belmora::cli {

namespace {

std::optional<PrinterGeometry> geometryOf(const Arguments& a) {
    const auto text = a.value("--printer");
    if (!text) return std::nullopt;
    const std::string refusal =
        "--printer tar tre positiva heltal HRES_PX,BREDD_MM,VRES_PX, till exempel 4800,203,6600.";
    auto positive = [&](const std::string& part) {
        try {
            if (const int value = parseInteger(part); value > 0) return value;
        } catch (const ConversionError&) {
        }
        usageError(refusal);
    };
    const std::vector<std::string> parts = split(*text, ',');
    if (parts.size() != 3) usageError(refusal);
    return PrinterGeometry{positive(parts[0]), positive(parts[1]), positive(parts[2])};
}

// The kinds that share a layout (the valves) share its listing.
bool hasListing(const Catalogue& c) {
    for (const KindDescription& k : kindTable())
        if (&k.layout == c.layout) return k.listing != Listing::None && k.listing != Listing::Blank;
    return false;
}

} // namespace

int listingCommand(const Args& args) {
    const Arguments a(args, {{"--ops", false}, {"--pdf", true}, {"--printer", true}, {"--decimal-comma", false}});
    if (a.helpWanted()) return printHelp("listing");
    const std::string path = a.positionals(1, "Materialfilen (FIL)")[0];
    if (!a.has("--ops") && !a.has("--pdf")) usageError("Ange --ops, --pdf UT.pdf eller båda.");
    if (a.has("--ops") && a.value("--pdf") == "-") usageError("--ops och --pdf - kan inte båda skriva på standard ut.");
    const std::optional<PrinterGeometry> printer = geometryOf(a);
    const DecimalMode mode = a.has("--decimal-comma") ? DecimalMode::Comma : DecimalMode::Point;
    const Catalogue catalogue = readCatalogue(path, layoutOfPath(path));
    if (!hasListing(catalogue)) return 0;
    drawListing({catalogue, path, mode, printer, a.has("--ops"), a.value("--pdf")});
    return 0;
}

} // namespace belmora::cli
