#pragma once
// Tap-water pipes (.wrm): rows of fourteen texts, checked and sorted before they are saved.
#include <optional>
#include <string>
#include <vector>

#include "materials/numbers.h"
#include "materials/records.h"

namespace belmora {

// Converts the decimal separator of every cell (the converted text stays in the cell) and
// returns the message when any of the fourteen cells of a row is empty.
std::optional<std::string> checkTapWaterRows(TextRows& rows, DecimalMode mode);
// Ascending by the number in column 0, parsed with the locale's separator; equal numbers do
// not keep their order. Throws ConversionError for a column-0 text that is not a number;
// rows exchanged until then stay exchanged.
void sortTapWaterRows(TextRows& rows, char localeSeparator);

constexpr int kTapWaterColumns = 14;

} // namespace belmora
