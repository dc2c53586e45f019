#pragma once
// The eleven material kinds of the main window, in the order of their description table.
#include <cstddef>

namespace belmora {

enum class KindId { Stryp, Styr, FastKv, Diff, Avst, Pipe, TapWater, Radiator, Absorbent, Duct, Bend };
constexpr size_t kKindCount = static_cast<size_t>(KindId::Bend) + 1;

} // namespace belmora
