#include "cli/exchange.h"

#include <optional>

#include "cli/failure.h"
#include "materials/numbers.h"
#include "platform/errors.h"

namespace belmora::cli {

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

const RecordLayout& layoutOfPath(const std::string& path) {
    const RecordLayout* layout = layoutForExtension(extensionOf(path));
    if (!layout)
        usageError("'" + path + "' har ingen materialfils filändelse (.rrm, .rvm, .wrm, .trm, .lab, .lm3, .lm4).");
    return *layout;
}

} // namespace belmora::cli
