#pragma once
// Number conversion of our own: texts are parsed with an explicit decimal separator, so both
// the comma and the point mode can run in one process; numbers are shown with a point.
#include <cstdint>
#include <string>

#include "platform/text.h"

namespace belmora {

enum class DecimalMode { Point, Comma };

char separatorOf(DecimalMode mode);

// The decimal conversion of typed numbers: in point mode the first comma becomes a point,
// in comma mode the first point becomes a comma; the rest of the text stays as it is.
std::string DecimalFormat(const std::string& text, DecimalMode mode);

// Whole number (optional blanks before, optional sign, digits). Throws ConversionError.
int32_t parseInteger(const std::string& text);
// A whole number that must fit a signed 16-bit field. Throws ConversionError.
int16_t parseInt16(const std::string& text);
// Real number with the given decimal separator (optional blanks around, sign, digits,
// separator, exponent). Throws ConversionError.
double parseReal(const std::string& text, char decimalSeparator);
// The same form read straight into the nearest Single. Throws ConversionError, also for a
// value that a Single cannot keep: one whose nearest Single is an infinity, or 0 although the
// value is not 0 ("1e-50"). Typed and imported numbers alike go through this.
float parseSingle(const std::string& text, char decimalSeparator);
// The shortest text with a point that reads back to the same Single ("0.0216", "5e-05");
// "NaN", "Infinity" or "-Infinity" for what has no decimal form.
std::string singleText(float value);
// A number written with digit groups, as spreadsheets write them ("1 200", "12 345,5": a blank,
// a no-break space or a narrow no-break space before every three digits of the whole part),
// without them; any other text as it is.
std::string withoutDigitGroups(const std::string& text);
// A number as spreadsheets in some locales write it, with the minus sign U+2212 ("5E−05",
// "−0,5"), with '-' instead; any other text as it is.
std::string withHyphenMinus(const std::string& text);
// A value computed from a typed number (millimetres to metres) as the Single of a file;
// `text` is what was typed. Refused with ConversionError as parseSingle refuses a text: when
// the nearest Single is an infinity, or 0 although the value is not 0.
float toSingle(double value, const std::string& text);

// Nearest whole number, a half going to the even neighbour.
long long roundHalfEven(double x);
long long roundHalfEven(long double x);

// x rounded to d decimals with a point, padded on the left with blanks to w characters.
// A damaged value reads "inf", "-inf" or "nan", so that it is never taken for a number.
std::string fixed(double x, int w, int d);
// x as fixed(w, d) when that fits, else the most precise form that does, never a cut text:
// fewer decimals ("12345679" for 12345678.9 with d = 2 in 8), then the exponent form with as
// many digits as fit ("1.00E+30"). When not even the shortest exponent form fits ("-3E+41"
// in a narrow column), as many '#' as fit (at least one), as spreadsheets mark a number wider
// than its cell: any digits shown there would be another number, or no number at all.
std::string fixedWithin(double x, int w, int d, const TextFits& fits);
// The same within n characters.
std::string fixedWithin(double x, int w, int d, int n);
// A function on texts that fits both tests.
TextFits bothFit(TextFits a, TextFits b);

} // namespace belmora
