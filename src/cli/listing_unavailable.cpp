// The listings of a belmora-cli built without Qt: they are drawn with Qt's fonts and PDF
// writer, so this build can only say that it cannot draw them.
#include "cli/failure.h"
#include "cli/listing_drawing.h"

namespace belmora::cli {

void drawListing(const ListingRequest&) {
    refuse("Den här versionen av belmora-cli är byggd utan Qt och kan inte rita utskrifter (listing).");
}

} // namespace belmora::cli
