#include "printing/listings.h"

namespace belmora {

void printListing(const KindDescription& kind, Printer& printer, MessageBoxes& messages, const std::string& path,
                  const std::string& baseName, DecimalMode mode) {
    switch (kind.listing) {
    case Listing::Pipe: SkrivUtRoerMtrl(printer, messages, path, baseName); break;
    case Listing::Valve: SkrivUtVentilMtrl(printer, messages, path, baseName, kind.id); break;
    case Listing::Radiator: SkrivUtRadiatorMtrl(printer, messages, path, baseName); break;
    case Listing::Absorbent: SkrivUtAbsorbentMtrl(printer, messages, path, baseName, mode); break;
    case Listing::None:
    case Listing::Blank: break;
    }
}

} // namespace belmora
