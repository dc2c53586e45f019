#include "materials/kind_grids.h"

#include "platform/ports.h"
#include "platform/widgets.h"

namespace belmora {

namespace {

int gridLines(const Grid& g) {
    return Grid::kGridLineWidth * g.colCount();
}

// The room the vertical scroll bar, when shown, and the frame take.
int scrollRoom(const Grid& g, ScreenMetrics& metrics) {
    return g.showsVerticalScrollBar() ? metrics.verticalScrollBarWidth() + 2 : 3;
}

int headerWidth(const Grid& g, ScreenMetrics& metrics, int col, int row) {
    return metrics.gridTextWidth(std::string(g.cell(col, row))) + 7;
}

} // namespace

void evenColumnWidths(Grid& g, ScreenMetrics& metrics) {
    const int n = g.colCount();
    const int lines = gridLines(g);
    const int m = scrollRoom(g, metrics);
    const int d = static_cast<int>(roundHalfEven(static_cast<double>(g.width - m - lines) / n));
    g.setDefaultColWidth(d);
    g.setColWidth(0, g.width - m - d * (n - 1) - lines);
}

void tapWaterColumnWidths(Grid& g, ScreenMetrics& metrics) {
    g.setColCount(14);
    g.setDefaultColWidth(headerWidth(g, metrics, 5, 1));
}

void radiatorColumnWidths(Grid& g, ScreenMetrics& metrics) {
    const int lines = gridLines(g);
    const bool bar = g.showsVerticalScrollBar();
    const int m = scrollRoom(g, metrics);
    const int a = headerWidth(g, metrics, 4, 0), b = headerWidth(g, metrics, 7, 0);
    for (int c : {4, 5}) g.setColWidth(c, a);
    for (int c : {1, 2, 3, 6, 7, 8}) g.setColWidth(c, b);
    g.setColWidth(0, bar ? g.width - 6 * b - 2 * a - lines - m - 1 : g.width - 6 * b - 2 * a - lines - 3);
}

void absorbentColumnWidths(Grid& g, ScreenMetrics& metrics) {
    const int c6 = headerWidth(g, metrics, 6, 0);
    for (int c = 1; c <= 6; ++c) g.setColWidth(c, c6);
    g.setColWidth(0, g.width - 6 * c6 - gridLines(g) - scrollRoom(g, metrics));
}

void ductColumnWidths(Grid& g, ScreenMetrics& metrics) {
    const int m = scrollRoom(g, metrics);
    g.setColCount(19);
    const int e = metrics.gridTextWidth("500 ") + 5;
    for (int c = 1; c <= 18; ++c) g.setColWidth(c, e);
    g.setColWidth(0, g.width - 18 * e - 18 * Grid::kGridLineWidth - m);
}

void bendColumnWidths(Grid& g, ScreenMetrics& metrics) {
    g.setColCount(26);
    const int e = metrics.gridTextWidth("500") + 5;
    for (int c = 1; c <= 25; ++c) g.setColWidth(c, e);
    g.setColWidth(0, metrics.gridTextWidth(std::string(g.cell(0, 0))));
}

CellPaint tapWaterPaint(const Grid& g, int col, int row) {
    if (g.cell(col, row).empty() && (!g.cell(0, row).empty() || !g.cell(4, row).empty())) return CellPaint::EmptyRed;
    return CellPaint::Standard;
}

CellPaint absorbentPaint(const Grid& g, int, int row) {
    return g.cell(1, row).empty() ? CellPaint::HeadingGreenCentred : CellPaint::Standard;
}

} // namespace belmora
