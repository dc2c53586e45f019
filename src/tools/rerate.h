#pragma once
// Re-rating a radiator catalogue to another temperature system: every row gets the output that
// the converter computes from the row's own output, system and exponent, and the new system's
// temperatures; its other cells stay as they are.
#include <functional>
#include <optional>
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

struct RerateOutcome {
    std::vector<RerateRefusal> refused;
    // The systems rows were rated at before that no row is rated at any more.
    std::vector<TemperatureSystem> leftSystems;
};

// "55/45/20".
std::string systemText(const TemperatureSystem& system);
// Why no radiator output can be given at the system, in words; nothing when the supply is above
// the return and the return above the room.
std::optional<std::string> systemRefusal(const TemperatureSystem& system);
// Throws BelmoraError, naming the temperatures, when no row can be re-rated to `target`: its
// order is wrong, or a temperature does not fit its field.
void checkRerateTarget(const TemperatureSystem& target);

// The row re-rated to `target`; throws BelmoraError with the reason when it cannot be (an
// output, temperature or exponent missing or no number, a system out of order, an exponent not
// above 0, or a new output longer than its field).
PackedRow reratedRadiatorRow(const PackedRow& row, const TemperatureSystem& target);

// Told after each row how many of how many rows are done.
using RowProgress = std::function<void(size_t done, size_t total)>;

// Re-rates every row with text in place, after checkRerateTarget; the rows that cannot be
// re-rated stay as they were and are named, in order.
RerateOutcome rerateRadiatorRows(std::vector<PackedRow>& rows, const TemperatureSystem& target,
                                 const RowProgress& progress = {});

// Information line `number` (1 or 2) after the re-rating: where it states a system the rows
// have left, as three whole numbers joined by slashes and followed by "°C", with or without a
// blank before it ("vid 55/45/20 °C"), the numbers become the target's. The numbers count only
// when no digit, slash, point, comma or minus sign adjoins them. Throws BelmoraError when the
// line then no longer fits its field.
std::string reratedInfoLine(int number, const std::string& line, const RerateOutcome& outcome,
                            const TemperatureSystem& target);

// "Rad 3, Panel 11-600x400: Max. effekt saknas": a refused row as the messages name it.
std::string refusalLine(const RerateRefusal& refusal);

} // namespace belmora
