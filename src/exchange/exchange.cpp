#include "exchange/exchange.h"

#include <cstdio>
#include <optional>

#include "materials/numbers.h"
#include "platform/errors.h"
#include "platform/text.h"

namespace belmora::exchange {

namespace {

// The number a stored text holds, written with a point or a comma.
std::optional<double> storedNumber(const std::string& text) {
    try {
        return parseReal(DecimalFormat(text, DecimalMode::Point), '.');
    } catch (const ConversionError&) {
        return std::nullopt;
    }
}

} // namespace

bool hasValueOf(std::string_view number, std::string_view stored) {
    const auto before = storedNumber(std::string(stored));
    return before && *before == storedNumber(std::string(number));
}

std::string characterLabel(const std::string& utf8Character) {
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(decodeUtf8At(utf8Character, 0).codePoint));
    return "'" + utf8Character + "' (" + code + ")";
}

} // namespace belmora::exchange
