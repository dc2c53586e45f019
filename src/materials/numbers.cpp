#include "materials/numbers.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cfenv>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <string_view>
#include <limits>
#include <optional>

#include "platform/errors.h"

namespace belmora {

char separatorOf(DecimalMode mode) {
    return mode == DecimalMode::Comma ? ',' : '.';
}

std::string DecimalFormat(const std::string& text, DecimalMode mode) {
    std::string out = text;
    char from = mode == DecimalMode::Comma ? '.' : ',';
    char to = separatorOf(mode);
    auto pos = out.find(from);
    if (pos != std::string::npos) out[pos] = to;
    return out;
}

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string fixedPad(std::string s, int w) {
    if (static_cast<int>(s.size()) < w) s.insert(0, w - s.size(), ' ');
    return s;
}

} // namespace

int32_t parseInteger(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && isBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i >= text.size()) throw ConversionError(text, true);
    long long value = 0;
    for (; i < text.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) throw ConversionError(text, true);
        value = value * 10 + (text[i] - '0');
        if (value > static_cast<long long>(std::numeric_limits<int32_t>::max()) + 1)
            throw ConversionError(text, true);
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<int32_t>::max()) throw ConversionError(text, true);
    return static_cast<int32_t>(value);
}

int16_t parseInt16(const std::string& text) {
    int32_t v = parseInteger(text);
    if (v < std::numeric_limits<int16_t>::min() || v > std::numeric_limits<int16_t>::max())
        throw ConversionError(text, true);
    return static_cast<int16_t>(v);
}

namespace {

// The text of a real number in the form std::from_chars reads (a point, no plus sign), when it
// is one: optional blanks around, sign, digits, separator, exponent. Throws ConversionError.
std::string realInCForm(const std::string& text, char decimalSeparator) {
    size_t b = 0, e = text.size();
    while (b < e && isBlank(text[b])) ++b;
    while (e > b && isBlank(text[e - 1])) --e;
    std::string t = text.substr(b, e - b);
    // Only the form [sign] digits [sep digits] [(e|E) [sign] digits] is a number.
    size_t i = 0;
    std::string c;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) c += t[i++];
    size_t digits = 0;
    while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) c += t[i++], ++digits;
    if (i < t.size() && t[i] == decimalSeparator) {
        c += '.';
        ++i;
        while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) c += t[i++], ++digits;
    }
    if (digits == 0) throw ConversionError(text, false);
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        c += 'e';
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) c += t[i++];
        size_t expDigits = 0;
        while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) c += t[i++], ++expDigits;
        if (expDigits == 0) throw ConversionError(text, false);
    }
    if (i != t.size()) throw ConversionError(text, false);
    if (c.front() == '+') c.erase(0, 1);
    return c;
}

// A typed real number as a finite T; std::from_chars reads a point whatever the C locale
// says (std::strtod would not).
template <typename T>
T parseFinite(const std::string& text, char decimalSeparator) {
    const std::string c = realInCForm(text, decimalSeparator);
    T v = 0;
    if (std::from_chars(c.data(), c.data() + c.size(), v).ec != std::errc() || !std::isfinite(v))
        throw ConversionError(text, false);
    return v;
}

} // namespace

double parseReal(const std::string& text, char decimalSeparator) {
    return parseFinite<double>(text, decimalSeparator);
}

// Straight into single precision: through double it could be rounded twice. std::from_chars
// reports a value out of range when its nearest Single is an infinity, or 0 although it is not 0.
float parseSingle(const std::string& text, char decimalSeparator) {
    return parseFinite<float>(text, decimalSeparator);
}

std::string singleText(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, value).ptr);
}

std::string withoutDigitGroups(const std::string& text) {
    static const std::string_view kGroupMarks[] = {" ", "\xC2\xA0", "\xE2\x80\xAF"};
    const std::string_view t(text);
    size_t i = !t.empty() && t[0] == '-' ? 1 : 0;
    std::string out(t.substr(0, i));
    size_t run = 0; // digits since the start or the last group mark
    bool grouped = false;
    while (i < t.size()) {
        if (std::isdigit(static_cast<unsigned char>(t[i]))) {
            out += t[i++];
            ++run;
            continue;
        }
        const auto* mark = std::find_if(std::begin(kGroupMarks), std::end(kGroupMarks),
                                        [&](std::string_view m) { return t.substr(i).starts_with(m); });
        if (mark == std::end(kGroupMarks)) break;
        // One to three digits before the first mark, three between two marks.
        if (run == 0 || run > 3 || (grouped && run != 3)) return text;
        i += mark->size();
        grouped = true;
        run = 0;
    }
    // And three after the last.
    if (!grouped || run != 3) return text;
    out += t.substr(i);
    return out;
}

std::string withHyphenMinus(const std::string& text) {
    static constexpr std::string_view kMinusSign = "\xE2\x88\x92";
    std::string out;
    size_t from = 0;
    for (size_t at; (at = text.find(kMinusSign, from)) != std::string::npos; from = at + kMinusSign.size())
        out.append(text, from, at - from) += '-';
    return from == 0 ? text : out.append(text, from);
}

float toSingle(double value, const std::string& text) {
    // From halfway between the largest Single and 2^128 on, the nearest Single is an infinity.
    constexpr double kRoundsToInfinity = 0x1.ffffffp127;
    if (!(std::fabs(value) < kRoundsToInfinity)) throw ConversionError(text, false);
    const float single = static_cast<float>(value);
    if (single == 0 && value != 0) throw ConversionError(text, false);
    return single;
}

long long roundHalfEven(double x) {
    return static_cast<long long>(std::nearbyint(x));
}

long long roundHalfEven(long double x) {
    return static_cast<long long>(std::nearbyintl(x));
}

std::string fixed(double x, int w, int d) {
    // std::to_chars always writes a point; printf would follow the C locale, which the GUI
    // toolkit sets from the user's settings (a comma on a Swedish desktop).
    if (std::isnan(x)) return fixedPad("nan", w);
    if (std::isinf(x)) return fixedPad(x < 0 ? "-inf" : "inf", w);
    char buf[400];
    std::string s(buf, std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, d).ptr);
    // A value that rounds to zero is shown without a minus sign.
    if (s.front() == '-' && s.find_first_of("123456789") == std::string::npos) s.erase(0, 1);
    return fixedPad(std::move(s), w);
}

namespace {

// x as d.dddE+xx with as many digits as fit; none when not even d E+xx fits.
std::optional<std::string> scientificWithin(double x, const TextFits& fits) {
    if (!std::isfinite(x)) return std::nullopt;
    char buf[64];
    for (int decimals = 16; decimals >= 0; --decimals) {
        std::string s(buf, std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, decimals).ptr);
        s[s.find('e')] = 'E';
        if (fits(s)) return s;
    }
    return std::nullopt;
}

std::string tooWideMarks(const TextFits& fits) {
    std::string marks = "#";
    while (fits(marks + '#')) marks += '#';
    return marks;
}

} // namespace

std::string fixedWithin(double x, int w, int d, const TextFits& fits) {
    // The decimals go first: every whole digit they leave room for says more than the
    // exponent's four or five characters.
    if (std::string s = fixed(x, w, d); fits(s)) return s;
    for (int decimals = d; decimals >= 0; --decimals) {
        // Without the blanks before it, which only line up numbers that fit.
        std::string s = fixed(x, 0, decimals);
        if (fits(s)) return s;
    }
    if (auto s = scientificWithin(x, fits)) return *s;
    return tooWideMarks(fits);
}

std::string fixedWithin(double x, int w, int d, int n) {
    return fixedWithin(x, w, d, [n](const std::string& s) { return static_cast<int>(s.size()) <= n; });
}

TextFits bothFit(TextFits a, TextFits b) {
    return [a = std::move(a), b = std::move(b)](const std::string& s) { return a(s) && b(s); };
}

} // namespace belmora
