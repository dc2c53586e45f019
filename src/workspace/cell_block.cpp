/*
 * Turns a rectangular block of grid cells into clipboard text, as tab-separated lines or as an
 * HTML table with escaped cells, and splits tab-separated text back into rows of cell strings. The
 * two writers only read the grid; the parser needs no grid.
 */
#include "workspace/cell_block.h"

namespace belmora {

std::string blockAsTabSeparated(const Grid& grid, const CellBlock& block) {
    std::string out;
    for (int r = block.firstRow; r <= block.lastRow; ++r) {
        for (int c = block.firstCol; c <= block.lastCol; ++c) {
            // Tabs go only between cells, and every row, the last one too, ends with '\n';
            // parseTabSeparated drops that final break instead of reading an empty row from it.
            if (c > block.firstCol) out += '\t';
            out += grid.cell(c, r);
        }
        out += '\n';
    }
    return out;
}

namespace {

// Escapes the four characters that have a meaning in markup, so cell text cannot open a tag or end
// an attribute; all other bytes, UTF-8 ones included, pass through unchanged.
std::string htmlEscaped(std::string_view text) {
    std::string out;
    for (char ch : text) {
        switch (ch) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += ch; break;
        }
    }
    return out;
}

} // namespace

std::string blockAsHtmlTable(const Grid& grid, const CellBlock& block) {
    std::string out = "<table>";
    for (int r = block.firstRow; r <= block.lastRow; ++r) {
        out += "<tr>";
        for (int c = block.firstCol; c <= block.lastCol; ++c) out += "<td>" + htmlEscaped(grid.cell(c, r)) + "</td>";
        out += "</tr>";
    }
    return out + "</table>";
}

TextRows parseTabSeparated(const std::string& text) {
    TextRows rows;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        // A trailing CR is dropped, so CRLF line ends give the same cells as LF.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> row;
        size_t cellStart = 0;
        for (size_t tab; (tab = line.find('\t', cellStart)) != std::string::npos; cellStart = tab + 1)
            row.push_back(line.substr(cellStart, tab - cellStart));
        // The text after the last tab is always a cell: "a\t" gives two cells, and an empty line
        // gives one empty cell.
        row.push_back(line.substr(cellStart));
        rows.push_back(std::move(row));
        // Stepping past the break ends the loop exactly at the end of the text, so a final '\n'
        // adds no row; "a\n\nb" gives three rows.
        start = end + 1;
    }
    return rows;
}

} // namespace belmora
