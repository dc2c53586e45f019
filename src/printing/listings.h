#pragma once
// The printed listings of the saved material files. Each prints the file at `path` as it is
// on disk; `baseName` is the text of the file-name box, shown in the title block and in the
// message for a file that is missing, unreadable or empty (then no job is started and the
// listing returns false). Printer failures throw BelmoraError (NoPrinterError when no printer
// is installed); a job that has begun is ended or aborted, never left open.
#include <functional>
#include <string>

#include "materials/kinds.h"
#include "materials/numbers.h"
#include "platform/ports.h"

namespace belmora {

bool SkrivUtRoerMtrl(Printer& printer, MessageBoxes& messages, const std::string& path, const std::string& baseName);
// Laid out for `valveKind` (one of the five valve kinds), whatever kind name the file carries.
bool SkrivUtVentilMtrl(Printer& printer, MessageBoxes& messages, const std::string& path,
                       const std::string& baseName, KindId valveKind);
bool SkrivUtRadiatorMtrl(Printer& printer, MessageBoxes& messages, const std::string& path,
                         const std::string& baseName);
// The band values go through the decimal conversion of `mode` before they are printed.
bool SkrivUtAbsorbentMtrl(Printer& printer, MessageBoxes& messages, const std::string& path,
                          const std::string& baseName, DecimalMode mode);

// The listing the kind's description names; a blank listing prints nothing. False when nothing
// was drawn: a blank listing, or a file that is missing (and has been reported).
bool printListing(const KindDescription& kind, Printer& printer, MessageBoxes& messages, const std::string& path,
                  const std::string& baseName, DecimalMode mode);

// A listing drawn on the printer it is given; false when it drew nothing.
using ListingDrawing = std::function<bool(Printer&)>;

// Prints the listing on the default printer. With no printer installed it asks instead whether
// the listing is to be saved as the PDF file `pdfPath`; Ja writes the file, drawn as on paper,
// and opens it with the PDF viewer.
void printOrSaveAsPdf(Platform& platform, const std::string& pdfPath, const ListingDrawing& listing);

} // namespace belmora
