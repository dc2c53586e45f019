#pragma once
// The kinds' strategies for the editing grid: how the columns share its width and which data
// cells are painted apart. The kind table names them.
#include "materials/kinds.h"

namespace belmora {

// Every column as wide as the others; the first takes what rounding leaves.
void evenColumnWidths(Grid& grid, ScreenMetrics& metrics);
void tapWaterColumnWidths(Grid& grid, ScreenMetrics& metrics);
void radiatorColumnWidths(Grid& grid, ScreenMetrics& metrics);
void absorbentColumnWidths(Grid& grid, ScreenMetrics& metrics);
void ductColumnWidths(Grid& grid, ScreenMetrics& metrics);
void bendColumnWidths(Grid& grid, ScreenMetrics& metrics);

// Empty cells of a row begun are red.
CellPaint tapWaterPaint(const Grid& grid, int col, int row);
// A row without band values is a heading.
CellPaint absorbentPaint(const Grid& grid, int col, int row);

} // namespace belmora
