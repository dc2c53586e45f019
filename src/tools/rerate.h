#pragma once
// Re-rating a radiator catalogue to another temperature system: every row gets the output that
// the converter computes from the row's own output, system and exponent, and the new system's
// temperatures; its other cells stay as they are.
#include <string>
#include <vector>

#include "platform/packed_row.h"
#include "tools/effekt.h"

namespace belmora {

// A row that could not be re-rated: its number (1 for the first), designation and why.
struct RerateRefusal {
    int row = 0;
    std::string designation;
    std::string reason;
    bool operator==(const RerateRefusal&) const = default;
};

// The row re-rated to `target`; throws BelmoraError with the reason when it cannot be (an
// output, temperature or exponent missing or no number, or a system the calculation refuses).
PackedRow reratedRadiatorRow(const PackedRow& row, const TemperatureSystem& target);

// Re-rates every row with text in place; the rows that cannot be re-rated stay as they were
// and are returned, in order.
std::vector<RerateRefusal> rerateRadiatorRows(std::vector<PackedRow>& rows, const TemperatureSystem& target);

// "Rad 3, Panel 11-600x400: Max. effekt saknas": a refused row as the messages name it.
std::string refusalLine(const RerateRefusal& refusal);

} // namespace belmora
