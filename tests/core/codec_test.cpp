#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "materials/codec.h"
#include "materials/numbers.h"
#include "platform/errors.h"
#include "platform/text.h"

using namespace belmora;

TEST(Codec, RoundTripsEveryFieldType) {
    std::string rec(32, '\x55');
    writeInt16(rec, 0, -2);
    writeSingle(rec, 2, 0.0216f);
    writeShortString(rec, 6, 10, "Rör");
    EXPECT_EQ(std::string("\xFE\xFF", 2), rec.substr(0, 2));
    EXPECT_EQ(-2, readInt16(rec, 0));
    EXPECT_EQ(0.0216f, readSingle(rec, 2));
    EXPECT_EQ("Rör", readShortString(rec, 6, 10));
    // Length, the Windows-1252 bytes, then zeros up to the capacity.
    EXPECT_EQ(std::string("\x03R\xF6r\0\0\0\0\0\0\0", 11), rec.substr(6, 11));
}

TEST(Codec, ShortStringsAreCutAndOverlongLengthsClamped) {
    std::string rec(6, '\0');
    writeShortString(rec, 0, 5, "1234567");
    EXPECT_EQ("12345", readShortString(rec, 0, 5));
    rec[0] = static_cast<char>(200);
    EXPECT_EQ("12345", readShortString(rec, 0, 5));
}

TEST(Text, AnsiConversionReplacesWhatTheCodePageCannotHold) {
    EXPECT_EQ("\x80 \xE5\xE4\xF6", toAnsi("€ åäö"));
    EXPECT_EQ("a?b", toAnsi("a\u4e2db"));
    EXPECT_EQ("€ åäö", fromAnsi("\x80 \xE5\xE4\xF6"));
    EXPECT_EQ("rör", utf8Lower("RÖR"));
    // ASCII beside Windows-1252's capitals, and a malformed byte as the replacement character.
    EXPECT_EQ("šæ panel-11 ÿ\uFFFD", utf8Lower("ŠÆ PANEL-11 Ÿ\xFF"));
}

// Every reader of UTF-8 takes its characters from one decoder, so that what the exchange
// readers refuse as malformed is the same that the conversion to Windows-1252 never guesses at.
TEST(Text, OneDecoderTellsWellFormedUtf8FromMalformed) {
    struct Case { std::string_view text; char32_t codePoint; size_t length; bool valid; };
    for (const Case& c : {Case{"A", 'A', 1, true}, Case{"\xC3\xA5", 0xE5, 2, true}, Case{"\xE2\x82\xAC", 0x20AC, 3, true},
                          Case{"\xF0\x9F\x98\x80", 0x1F600, 4, true},
                          Case{"\xC1\x81", 0xFFFD, 1, false},          // 'A' in an overlong form
                          Case{"\xE0\x80\x80", 0xFFFD, 1, false},      // overlong
                          Case{"\xED\xA0\x80", 0xFFFD, 1, false},      // a surrogate
                          Case{"\xF4\x90\x80\x80", 0xFFFD, 1, false}, // above U+10FFFF
                          Case{"\xE2\x82", 0xFFFD, 1, false},           // cut short
                          Case{"\x80", 0xFFFD, 1, false}}) {          // a stray continuation byte
        const Utf8Character d = decodeUtf8At(c.text, 0);
        EXPECT_EQ(c.codePoint, d.codePoint) << c.text;
        EXPECT_EQ(c.length, d.length) << c.text;
        EXPECT_EQ(c.valid, d.valid) << c.text;
        EXPECT_EQ(c.valid, scanText(c.text).validUtf8) << c.text;
        if (!c.valid) {
            EXPECT_EQ('?', toAnsi(std::string(c.text)).front()) << c.text;
        }
    }
    // Every Windows-1252 byte comes back through the way there, the unassigned ones included.
    for (int b = 1; b < 256; ++b) {
        const std::string ansi(1, static_cast<char>(b));
        EXPECT_EQ(ansi, toAnsi(fromAnsi(ansi))) << b;
    }
}

TEST(Numbers, FixedAndRounding) {
    struct Case { double x; int w, d; const char* text; };
    for (const Case& c : {Case{0.0216f * 1000.0, 5, 1, " 21.6"}, Case{0.00005f * 1000.0, 5, 5, "0.05000"},
                          Case{0, 5, 2, " 0.00"}, Case{250, 0, 0, "250"}, Case{-0.001, 5, 2, " 0.00"},
                          Case{2.5, 0, 0, "2"}, Case{3.5, 0, 0, "4"}})
        EXPECT_EQ(c.text, fixed(c.x, c.w, c.d)) << c.x;
    EXPECT_EQ(2, roundHalfEven(2.5));
    EXPECT_EQ(4, roundHalfEven(3.5));
    EXPECT_EQ(-2, roundHalfEven(-2.5));
    // Damaged values of a file keep their sign and never look like a number.
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(" -inf", fixed(-inf, 5, 2));
    EXPECT_EQ("inf", fixed(inf, 0, 1));
    EXPECT_EQ("  nan", fixed(std::nan(""), 5, 1));
    EXPECT_EQ("nan", fixed(-std::nan(""), 0, 1));
}

// A number too long for its room is shown in a shorter form of the same number, never cut.
TEST(Numbers, ANumberTooLongForItsRoomIsShownShorterNeverCut) {
    const double huge = static_cast<double>(3e38f) * 1000; // 3e41 mm kept as 3e38 m
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double x;
        int w, d, n;
        const char* shown;
    } cases[] = {
        // It fits: the fixed text, padded as always.
        {12.5, 5, 1, 10, " 12.5"},
        {0.05, 5, 5, 10, "0.05000"},
        {1e19, 0, 0, 20, "10000000000000000000"},
        // Fewer decimals, rounded rather than cut: no trailing point, no digit dropped.
        {1234567890.75, 0, 1, 10, "1234567891"},
        {123456781.25, 5, 1, 10, "123456781"},
        {12345678.125, 5, 5, 10, "12345678.1"},
        {-1.5, 5, 2, 3, "-2"},
        // The whole part does not fit: the exponent form with as many digits as fit.
        {huge, 5, 1, 10, "3.0000E+41"},
        {-huge, 5, 1, 10, "-3.000E+41"},
        {huge, 5, 1, 20, "3.00000000549776E+41"},
        {1e33, 0, 0, 7, "1.0E+33"},
        {9.99999e99, 0, 2, 10, "1.000E+100"},
        {-huge, 5, 1, 6, "-3E+41"},
        // Not even that fits: marks that say so, never digits of another number.
        {-huge, 5, 1, 5, "#####"},
        {huge, 0, 0, 1, "#"},
        {nan, 5, 1, 2, "##"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.shown, fixedWithin(c.x, c.w, c.d, c.n)) << c.x << " in " << c.n;
}

// Typed into the editor or imported by belmora-cli, a number is kept as its nearest Single, or
// refused when that would be another number: an infinity, or 0 for a number that is not 0.
TEST(Numbers, ValuesBeyondASingleAreConversionErrors) {
    const float largest = std::numeric_limits<float>::max();
    const struct {
        const char* text;
        std::optional<float> kept;
    } cases[] = {
        {"3e38", 3e38f},          {"3.4028235e38", largest},
        {"3.40282356e38", largest}, {"3.5e38", std::nullopt},
        {"-1e39", std::nullopt},  {"1e42", std::nullopt},
        {"1e-40", 1e-40f},        {"1.4e-45", std::numeric_limits<float>::denorm_min()},
        {"1e-46", std::nullopt},  {"1e-50", std::nullopt},
        {"-1e-50", std::nullopt}, {"0", 0.0f},
        {"0.000e-60", 0.0f},      {"1e-400", std::nullopt},
    };
    for (const auto& c : cases) {
        const std::string text = c.text;
        if (c.kept) {
            EXPECT_EQ(*c.kept, parseSingle(text, '.')) << text;
            EXPECT_EQ(*c.kept, toSingle(parseReal(text, '.'), text)) << text;
        } else {
            EXPECT_THROW(parseSingle(text, '.'), ConversionError) << text;
            EXPECT_THROW(toSingle(parseReal(text, '.'), text), ConversionError) << text;
        }
    }
    // Millimetres to metres: 1e-44 mm would be kept as 0 m.
    EXPECT_THROW(toSingle(1e-44 / 1000, "1e-44"), ConversionError);
    EXPECT_EQ(std::numeric_limits<float>::denorm_min(), toSingle(1.4e-42 / 1000, "1.4e-42"));
}

TEST(Numbers, ParsingWithAnExplicitSeparator) {
    EXPECT_DOUBLE_EQ(2.5, parseReal("2,5", ','));
    EXPECT_DOUBLE_EQ(2.5, parseReal(" 2.5 ", '.'));
    EXPECT_DOUBLE_EQ(-1e-3, parseReal("-1,0e-3", ','));
    for (const char* bad : {"", "-", "1,2,3", "2.5", "abc", "1e", "1 2"})
        EXPECT_THROW(parseReal(bad, ','), ConversionError) << bad;
    EXPECT_EQ(15, parseInteger(" 15"));
    EXPECT_EQ(-7, parseInteger("-7"));
    for (const char* bad : {"", "1.5", "1,5", "+", "x1", "99999999999"})
        EXPECT_THROW(parseInteger(bad), ConversionError) << bad;
    EXPECT_THROW(parseInt16("40000"), ConversionError);
}

TEST(Numbers, DecimalFormatReplacesOnlyTheFirstSeparator) {
    EXPECT_EQ("1.2,3", DecimalFormat("1,2,3", DecimalMode::Point));
    EXPECT_EQ("1,2.3", DecimalFormat("1.2.3", DecimalMode::Comma));
    EXPECT_EQ("0,75", DecimalFormat("0,75", DecimalMode::Comma));
}

TEST(Numbers, SinglesReadBackFromTheirShortestText) {
    for (float v : {0.0216f, 5e-05f, 100.0f, -0.5f, 3.4e38f, 1e-45f}) {
        EXPECT_EQ(v, parseSingle(singleText(v), '.')) << singleText(v);
        EXPECT_EQ(v, parseSingle(DecimalFormat(singleText(v), DecimalMode::Comma), ',')) << singleText(v);
    }
    EXPECT_EQ("0.0216", singleText(0.0216f));
    EXPECT_EQ("5e-05", singleText(5e-05f));
    EXPECT_EQ("-Infinity", singleText(-std::numeric_limits<float>::infinity()));
    for (const char* bad : {"1e39", "NaN", "Infinity", "0,5", ""})
        EXPECT_THROW(parseSingle(bad, '.'), ConversionError) << bad;
}

TEST(Numbers, DigitGroupsAsSpreadsheetsWriteThem) {
    const struct {
        const char* text;
        const char* without;
    } cases[] = {
        {"1 200", "1200"},           {"12 345 678,5", "12345678,5"}, {"-1\xC2\xA0" "200", "-1200"},
        {"1\xE2\x80\xAF" "200.25", "1200.25"}, {"1 20", "1 20"},     {"1234 567", "1234 567"},
        {"1 200 30", "1 200 30"},    {" 600", " 600"},               {"1 2000", "1 2000"},
        {"600", "600"},              {"ca 600", "ca 600"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.without, withoutDigitGroups(c.text)) << c.text;
}

TEST(Numbers, TheMinusSignOfSpreadsheetsIsAHyphenMinus) {
    const struct {
        const char* text;
        const char* with;
    } cases[] = {
        {"5E\u221205", "5E-05"}, {"\u22120,5", "-0,5"}, {"\u22121E\u22123", "-1E-3"},
        {"5E-05", "5E-05"},      {"\u2212", "-"},        {"\u2013" "5", "\u2013" "5"}, {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(c.with, withHyphenMinus(c.text)) << c.text;
}

// One pass finds all three verdicts, each the first of its kind wherever it stands: in the
// first eight bytes, beyond them (where the scan takes eight ASCII bytes at a time) or in a tail.
TEST(Text, OneScanTellsUtf8ControlCharactersAndWindows1252) {
    constexpr std::optional<char32_t> noControl;
    constexpr std::optional<char32_t> allInAnsi;
    struct Case {
        std::string_view text;
        bool validUtf8;
        std::optional<char32_t> control;
        std::optional<char32_t> notInAnsi;
    };
    const Case cases[] = {
        {"", true, noControl, allInAnsi},
        {"Panel 22 typ 600x1200 mm, höjd 500", true, noControl, allInAnsi},
        // The tab and the line breaks are text; so are the C1 controls of the five bytes
        // Windows-1252 leaves unassigned, which are written back as read. U+0080 is none of them.
        {"Rad 1\r\nRad 2\t!", true, noControl, allInAnsi},
        {"\u0081\u008D\u008F\u0090\u009D", true, noControl, allInAnsi},
        {"Pris 12 \u0080", true, noControl, U'\u0080'},
        {"€ Œ š ž Ÿ ™ – — … ‰ ‹ › ÿ", true, noControl, allInAnsi},
        {"Längd 12 \u2212 5 \u4e2d", true, noControl, U'\u2212'},
        {"Ω", true, noControl, U'\u03A9'},
        {"\xF0\x9F\x98\x80", true, noControl, U'\U0001F600'},
        {std::string_view("P\0" "1", 3), true, 0x00, allInAnsi},
        {"a\x1F\x01", true, 0x1F, allInAnsi},
        {"\f", true, 0x0C, allInAnsi},
        {"Panel 22\x7Ftyp 600 mm", true, 0x7F, allInAnsi},
        {"Panel 22 ty\x1Bp 600 mm", true, 0x1B, allInAnsi},
        {"Panel 22 typ 600 mm\x1B", true, 0x1B, allInAnsi},
        {"Ärende 1234567\x02 Ω", true, 0x02, U'\u03A9'},
        // Malformed UTF-8 counts as U+FFFD, which the code page lacks; a control character
        // after a cut sequence is still found.
        {"Panel 22 \xC1\x81", false, noControl, U'\uFFFD'},         // 'A' in an overlong form
        {"\xE0\x80\x80", false, noControl, U'\uFFFD'},             // overlong
        {"Rör \xED\xA0\x80", false, noControl, U'\uFFFD'},         // a surrogate
        {"\xF4\x90\x80\x80", false, noControl, U'\uFFFD'},         // above U+10FFFF
        {"Panel 22 typ 600\xE2\x82\x01", false, 0x01, U'\uFFFD'},  // cut short
        {"\xE5\xE4\xF6", false, noControl, U'\uFFFD'},             // Windows-1252's "åäö"
        {"Ω\x80", false, noControl, U'\u03A9'},                     // a stray continuation byte
    };
    for (const Case& c : cases) {
        const TextScan scan = scanText(c.text);
        EXPECT_EQ(c.validUtf8, scan.validUtf8) << c.text;
        EXPECT_EQ(c.control, scan.firstControl) << c.text;
        EXPECT_EQ(c.notInAnsi, scan.firstNotInAnsi) << c.text;
    }
}
