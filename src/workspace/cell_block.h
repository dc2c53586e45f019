#pragma once
// A rectangular block of grid cells and the forms it takes on the clipboard: tab-separated
// text, which every spreadsheet reads and writes, and an HTML table, which spreadsheets paste
// with its cell structure.
#include <string>

#include "materials/records.h"
#include "platform/widgets.h"

namespace belmora {

struct CellBlock {
    int firstCol = 0;
    int firstRow = 0;
    int lastCol = 0;
    int lastRow = 0;
    bool operator==(const CellBlock&) const = default;
};

std::string blockAsTabSeparated(const Grid& grid, const CellBlock& block);
std::string blockAsHtmlTable(const Grid& grid, const CellBlock& block);
// The rows of a tab-separated text; the line break after the last row does not start a row.
TextRows parseTabSeparated(const std::string& text);

} // namespace belmora
