#pragma once
// Single values as text: the shortest decimal that reads back to the same single-precision
// value (0.0216, 5e-05), so an export and an import give the same bits.
#include <optional>
#include <string>

namespace belmora::cli {

// The shortest text with a point; "NaN", "Infinity" or "-Infinity" for what has no decimal.
std::string singleText(float value);
// A decimal number (or one of the three words) read directly into single precision, without
// a detour through double that could round twice. Nothing when it is not a number or lies
// outside the range of a Single.
std::optional<float> parseSingle(const std::string& text);

} // namespace belmora::cli
