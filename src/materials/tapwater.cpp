/*
 * Brings tap-water pipe rows into shape for saving. The check pads or cuts each row to fourteen
 * cells and converts each cell's decimal separator in place. The sort then orders the rows by the
 * number in column 0.
 */
#include "materials/tapwater.h"

#include <utility>

namespace belmora {

std::optional<std::string> checkTapWaterRows(TextRows& rows, DecimalMode mode) {
    bool anyEmpty = false;
    for (auto& row : rows) {
        // Short rows gain empty cells and long rows lose their extra ones, so every row has
        // exactly fourteen cells afterwards, even when the check fails.
        row.resize(kTapWaterColumns);
        for (auto& cell : row) {
            cell = DecimalFormat(cell, mode);
            if (cell.empty()) anyEmpty = true;
        }
    }
    // Every row is converted before the message is returned, so a failing check still leaves the
    // rows changed.
    if (anyEmpty) return "Alla fälten i raden måste vara ifyllda\reller radera raden";
    return std::nullopt;
}

void sortTapWaterRows(TextRows& rows, char localeSeparator) {
    const size_t n = rows.size();
    for (size_t a = 0; a < n; ++a)
        for (size_t b = a + 1; b < n; ++b) {
            double first = parseReal(rows[a].empty() ? std::string() : rows[a][0], localeSeparator);
            double second = parseReal(rows[b].empty() ? std::string() : rows[b][0], localeSeparator);
            if (second < first) std::swap(rows[a], rows[b]);
        }
}

} // namespace belmora
