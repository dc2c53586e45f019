// Number parsing and formatting: any text through the parsers of typed numbers, and any
// number through the formats and back. fixed(x, w, d) reads back to x within half a unit of
// its last decimal; every Single reads back from its export text with the same bits; every
// whole number reads back from its decimal text.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "fuzz_support.h"
#include "materials/kinds.h"
#include "materials/numbers.h"
#include "platform/errors.h"

using namespace belmora;

namespace {

void parseAnyText(const std::string& text) {
    for (DecimalMode mode : {DecimalMode::Point, DecimalMode::Comma}) {
        const std::string typed = DecimalFormat(text, mode);
        try {
            const double v = parseReal(typed, separatorOf(mode));
            fuzz::require(!std::isnan(v), "a parsed real is a number");
        } catch (const ConversionError&) {
        }
    }
    try {
        const int32_t v = parseInteger(text);
        fuzz::require(parseInteger(std::to_string(v)) == v, "a parsed integer reads back");
    } catch (const ConversionError&) {
    }
    try {
        parseInt16(text);
    } catch (const ConversionError&) {
    }
    for (char separator : {'.', ','}) {
        try {
            const float single = parseSingle(text, separator);
            fuzz::require(fuzz::sameBits(parseSingle(singleText(single), '.'), single), "a parsed Single reads back");
        } catch (const ConversionError&) {
        }
    }
    // A canonical number text crosses a spreadsheet's column of numbers and comes back as it was.
    GridColumn numbers;
    numbers.holdsNumbers = true;
    for (char separator : {'.', ','})
        if (isCanonicalNumber(text))
            fuzz::require(storedText(numbers, exchangedText(numbers, text, separator), separator) == text,
                          "a canonical number text comes back from the exchanged form");
}

void fixedReadsBack(double x, int w, int d) {
    const std::string text = fixed(x, w, d);
    fuzz::require(static_cast<int>(text.size()) >= w, "fixed pads to its width");
    if (!std::isfinite(x)) return;
    const double back = parseReal(text, '.');
    const double tolerance = 0.5 * std::pow(10.0, -d) * (1 + 1e-9) + std::fabs(x) * 4 * std::numeric_limits<double>::epsilon();
    fuzz::require(std::fabs(back - x) <= tolerance, "fixed(" + std::to_string(x) + ", " + std::to_string(d) + ") = " + text + " reads back");
    const std::string shown = fixedWithin(x, w, d, 10);
    fuzz::require(shown.size() <= 10, "fixedWithin keeps within its width");
    if (shown == text) return;
    // Fewer decimals or the exponent form: rounded, never cut, so the same number to its digits.
    // Read as a long double: rounded to its digits, the largest doubles show a value beyond them.
    const long double shownValue = std::strtold(shown.c_str(), nullptr);
    const long double error = std::fabs(shownValue - static_cast<long double>(x));
    fuzz::require(error <= 0.5L + 1e-9L || error <= std::fabs(static_cast<long double>(x)) * 0.005L,
                  "the shorter form " + shown + " of " + text + " reads back");
}

void singleReadsBack(float x) {
    if (!std::isfinite(x)) return;
    fuzz::require(fuzz::sameBits(parseSingle(singleText(x), '.'), x), "a Single reads back from its text");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    parseAnyText(std::string(reinterpret_cast<const char*>(data), size));
    const double x = fuzz::take<double>(data, size);
    const int w = fuzz::take<uint8_t>(data, size) % 24;
    const int d = fuzz::take<uint8_t>(data, size) % 11;
    fixedReadsBack(x, w, d);
    singleReadsBack(static_cast<float>(x));
    singleReadsBack(fuzz::take<float>(data, size));
    const long double half = static_cast<long double>(x);
    if (std::fabs(x) < 1e15) {
        const long long even = roundHalfEven(x);
        fuzz::require(std::fabs(static_cast<double>(even) - x) <= 0.5, "rounding moves by at most a half");
        fuzz::require(roundHalfEven(half) == even, "double and extended rounding agree");
    }
    return 0;
}
