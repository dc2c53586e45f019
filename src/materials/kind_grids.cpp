/*
 * Sets the column widths and cell colours of the material kinds' grids from the grid's width and
 * text widths measured through ScreenMetrics. Most width functions give fixed widths to the number
 * columns and hand what remains, after grid lines and scroll-bar room, to one text column. The
 * functions that set a column count do so before measuring or widening those columns.
 */
#include "materials/kind_grids.h"

#include <array>

#include "platform/ports.h"
#include "platform/widgets.h"

namespace belmora {

namespace {

int gridLines(const Grid& g) {
    // One grid line is counted for each column.
    return Grid::kGridLineWidth * g.colCount();
}

// The room the vertical scroll bar, when shown, and the frame take.
int scrollRoom(const Grid& g, ScreenMetrics& metrics) {
    // The scroll bar's width plus 2 when it shows, otherwise 3 for the frame alone.
    return g.showsVerticalScrollBar() ? metrics.verticalScrollBarWidth() + 2 : 3;
}

int headerWidth(const Grid& g, ScreenMetrics& metrics, int col, int row) {
    // 7 pixels of margin around the header text.
    return metrics.gridTextWidth(std::string(g.cell(col, row))) + 7;
}

} // namespace

void evenColumnWidths(Grid& g, ScreenMetrics& metrics) {
    const int n = g.colCount();
    const int lines = gridLines(g);
    const int m = scrollRoom(g, metrics);
    // With width 401, room 3 and 5 pixels of lines over 4 columns, d = round(393 / 4) = 98, and
    // column 0 gets 401 − 3 − 294 − 5 = 99, absorbing the rounding.
    const int d = static_cast<int>(roundHalfEven(static_cast<double>(g.width - m - lines) / n));
    g.setDefaultColWidth(d);
    g.setColWidth(0, g.width - m - d * (n - 1) - lines);
}

void tapWaterColumnWidths(Grid& g, ScreenMetrics& metrics) {
    g.setColCount(14);
    // The default width comes from the text in column 5 of row 1, not of the header row.
    g.setDefaultColWidth(headerWidth(g, metrics, 5, 1));
}

void radiatorColumnWidths(Grid& g, ScreenMetrics& metrics) {
    const RecordLayout& r = radiatorLayout();
    // The volume and the supply temperature as wide as the volume's header, the other numbers
    // as the room temperature's; the designation takes the rest.
    const std::array wide{r.column("Vattenvolym"), r.column("TilloppTemp")};
    const std::array narrow{r.column("Hojd"),      r.column("Bredd"),    r.column("MaxEffekt"),
                            r.column("ReturTemp"), r.column("RumsTemp"), r.column("NFaktor")};
    const int a = headerWidth(g, metrics, r.column("Vattenvolym"), 0);
    const int b = headerWidth(g, metrics, r.column("RumsTemp"), 0);
    for (int c : wide) g.setColWidth(c, a);
    for (int c : narrow) g.setColWidth(c, b);
    const int numbers = static_cast<int>(narrow.size()) * b + static_cast<int>(wide.size()) * a;
    const int rest = g.width - numbers - gridLines(g);
    g.setColWidth(r.column("Beteckning"),
                  g.showsVerticalScrollBar() ? rest - scrollRoom(g, metrics) - 1 : rest - 3);
}

void absorbentColumnWidths(Grid& g, ScreenMetrics& metrics) {
    const int c6 = headerWidth(g, metrics, 6, 0);
    // Columns 1 to 6 all take the width of column 6's header.
    for (int c = 1; c <= 6; ++c) g.setColWidth(c, c6);
    g.setColWidth(0, g.width - 6 * c6 - gridLines(g) - scrollRoom(g, metrics));
}

void ductColumnWidths(Grid& g, ScreenMetrics& metrics) {
    const int m = scrollRoom(g, metrics);
    g.setColCount(19);
    const int e = metrics.gridTextWidth("500 ") + 5;
    for (int c = 1; c <= 18; ++c) g.setColWidth(c, e);
    // Only 18 grid lines are subtracted, though the grid has 19 columns.
    g.setColWidth(0, g.width - 18 * e - 18 * Grid::kGridLineWidth - m);
}

void bendColumnWidths(Grid& g, ScreenMetrics& metrics) {
    g.setColCount(26);
    const int e = metrics.gridTextWidth("500") + 5;
    for (int c = 1; c <= 25; ++c) g.setColWidth(c, e);
    // Column 0 gets its header's text width alone, with no margin and no share of the rest.
    g.setColWidth(0, metrics.gridTextWidth(std::string(g.cell(0, 0))));
}

CellPaint tapWaterPaint(const Grid& g, int col, int row) {
    // An empty cell is red only in a row with text in column 0 or 4, so a wholly empty row stays
    // standard.
    if (g.cell(col, row).empty() && (!g.cell(0, row).empty() || !g.cell(4, row).empty())) return CellPaint::EmptyRed;
    return CellPaint::Standard;
}

CellPaint absorbentPaint(const Grid& g, int, int row) {
    // Any row whose column 1 is empty is painted as a centred green heading, in every column.
    return g.cell(1, row).empty() ? CellPaint::HeadingGreenCentred : CellPaint::Standard;
}

} // namespace belmora
