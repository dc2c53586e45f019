/*
 * Converts single-precision values to and from text. std::to_chars with no precision gives the
 * shortest text that reads back to the same float, and std::from_chars reads straight into float;
 * the three words stand for NaN and the infinities.
 */
#include "cli/singles.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace belmora::cli {

std::string singleText(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, value).ptr);
}

std::optional<float> parseSingle(const std::string& text) {
    if (text == "NaN") return std::numeric_limits<float>::quiet_NaN();
    if (text == "Infinity") return std::numeric_limits<float>::infinity();
    if (text == "-Infinity") return -std::numeric_limits<float>::infinity();
    float value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // An empty text, trailing characters, a leading '+' or space, or a value outside float's range
    // all give nothing.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

} // namespace belmora::cli
