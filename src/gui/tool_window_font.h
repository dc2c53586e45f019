#pragma once
#include <QFont>

namespace belmora {

// The font of the tool windows, whose layouts are given in pixels: MS Sans Serif 8 where it
// exists, otherwise a sans serif sized to the same character widths.
QFont toolWindowFont();

} // namespace belmora
