/*
 * Dispatches a material kind to its listing. Only the valve listing gets the kind id, and only the
 * absorbent listing gets the decimal mode. None and Blank draw nothing and return false.
 */
#include "printing/listings.h"

namespace belmora {

bool printListing(const KindDescription& kind, Printer& printer, MessageBoxes& messages, const std::string& path,
                  const std::string& baseName, DecimalMode mode) {
    switch (kind.listing) {
    case Listing::Pipe: return SkrivUtRoerMtrl(printer, messages, path, baseName);
    case Listing::Valve: return SkrivUtVentilMtrl(printer, messages, path, baseName, kind.id);
    case Listing::Radiator: return SkrivUtRadiatorMtrl(printer, messages, path, baseName);
    case Listing::Absorbent: return SkrivUtAbsorbentMtrl(printer, messages, path, baseName, mode);
    case Listing::None:
    case Listing::Blank: break;
    }
    return false;
}

} // namespace belmora
