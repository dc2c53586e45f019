#pragma once
// What the radiator list builder uses of the main window: its radiator grid, its row
// insertion, the writing of the rows' cells and its decimal conversion.
#include <functional>
#include <string>

#include "platform/widgets.h"

namespace belmora {

class RadiatorGridHost {
public:
    virtual ~RadiatorGridHost() = default;
    // The main window's editing grid `StringGrid1`.
    virtual Grid& radiatorGrid() = 0;
    // Inserts one empty row directly after grid row `rad` and marks the data as changed.
    virtual void LaegTillRad(int rad) = 0;
    // Writes one cell of a radiator row the builder makes.
    virtual void writeRadiatorCell(int col, int row, const std::string& text) { radiatorGrid().setCell(col, row, text); }
    // Runs `write`, which writes the rows of one run of the builder: they are undone as one edit.
    virtual void writeRadiatorRows(const std::function<void()>& write) { write(); }
    // The decimal conversion of the main window.
    virtual std::string DecimalFormat(const std::string& text) const = 0;
    // Only a radiator grid is written into.
    virtual bool radiatorKindSelected() const = 0;
};

} // namespace belmora
