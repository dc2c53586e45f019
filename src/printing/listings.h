#pragma once
// The printed listings of the saved material files. Each prints the file at `path` as it is
// on disk; `baseName` is the text of the file-name box, shown in the title block and in the
// message for a file that is missing, unreadable or empty (then no job is started).
// Printer failures throw BelmoraError; a job that has begun is ended or aborted, never left open.
#include <string>

#include "materials/kinds.h"
#include "materials/numbers.h"
#include "platform/ports.h"

namespace belmora {

void SkrivUtRoerMtrl(Printer& printer, MessageBoxes& messages, const std::string& path, const std::string& baseName);
// Laid out for `valveKind` (one of the five valve kinds), whatever kind name the file carries.
void SkrivUtVentilMtrl(Printer& printer, MessageBoxes& messages, const std::string& path,
                       const std::string& baseName, KindId valveKind);
void SkrivUtRadiatorMtrl(Printer& printer, MessageBoxes& messages, const std::string& path,
                         const std::string& baseName);
// The band values go through the decimal conversion of `mode` before they are printed.
void SkrivUtAbsorbentMtrl(Printer& printer, MessageBoxes& messages, const std::string& path,
                          const std::string& baseName, DecimalMode mode);

// The listing the kind's description names; a blank listing prints nothing.
void printListing(const KindDescription& kind, Printer& printer, MessageBoxes& messages, const std::string& path,
                  const std::string& baseName, DecimalMode mode);

} // namespace belmora
