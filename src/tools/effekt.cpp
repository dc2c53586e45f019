/*
 * Converts a radiator's heat output between two temperature systems and searches for the radiator
 * exponent that links two given outputs. Faktor turns a supply/return/room system and an exponent
 * into a factor relative to 80/60/20, and outputRatio divides the factors of two systems.
 * outputAtSystem applies that ratio once, while searchExponent bisects the exponent between 0 and
 * 4 until the rounded output matches. When the search fails, whyNotFound works out the reason.
 * Each arithmetic step goes through a checked helper, so undefined or oversized values throw
 * FloatingPointError instead of becoming infinities or NaN.
 */
#include "tools/effekt.h"

#include <cfloat>
#include <cmath>
#include <limits>

#include "materials/numbers.h"

namespace belmora {

namespace {

// The bisection ends at the latest after this many halvings of [0, 4].
constexpr int kMaxHalvings = 64;
// The mean temperature difference of 80/60/20, to which the factor refers.
constexpr long double kReferenceDifference = 49.33L;

const char* const kInvalidOperation = "Ogiltig flyttalsoperation";
const char* const kDivisionByZero = "Flyttalsdivision med noll";
const char* const kOverflow = "Flyttalsspill";

// A zero divisor throws: 0/0 is reported as an invalid operation and x/0 for any other x as a
// division by zero.
long double divide(long double dividend, long double divisor) {
    if (divisor == 0) throw FloatingPointError(dividend == 0 ? kInvalidOperation : kDivisionByZero);
    return dividend / divisor;
}

// A negative argument arises when the room temperature lies between supply and return, and a zero
// argument when supply equals room.
long double logarithm(long double x) {
    if (x < 0) throw FloatingPointError(kInvalidOperation);
    if (x == 0) throw FloatingPointError(kDivisionByZero);
    return std::log(x);
}

float toSingle(long double x) {
    // The negated comparison also rejects NaN, since every comparison with NaN is false.
    if (!(std::fabs(x) <= FLT_MAX)) throw FloatingPointError(kOverflow);
    return static_cast<float>(x);
}

long long wholeNumber(long double x) {
    // The 9e18 bound stays below the long long limit, so the rounded value always fits; NaN is
    // rejected as well.
    if (!(std::fabs(x) < 9.0e18L)) throw FloatingPointError(kOverflow);
    return roundHalfEven(x);
}

// Output at the new system relative to the old one: F_old / F_new.
long double outputRatio(const TemperatureSystem& existing, const TemperatureSystem& target,
                        float nfaktor) {
    // Each factor is rounded to float by Faktor before the ratio is taken in long double.
    const float oldFactor = Faktor(existing.supply, existing.ret, existing.room, nfaktor);
    const float newFactor = Faktor(target.supply, target.ret, target.room, nfaktor);
    return divide(oldFactor, newFactor);
}

} // namespace

// ratio/ln(ratio) = (supply−return)/Δθ, so q = 49.33/Δθ and the result is q^n. Example 80/60/20:
// ratio 60/40 = 1.5, ln ≈ 0.4055, a ≈ 20.00, q ≈ 1.0001. If supply equals return, ratio is 1 and a
// is 0, so the second divide throws an invalid operation. If return equals room, the first divide
// throws a division by zero.
float Faktor(int TilloppsTemp, int ReturTemp, int RumsTemp, float nfaktor) {
    const long double ratio = divide(static_cast<long double>(TilloppsTemp) - RumsTemp,
                                     static_cast<long double>(ReturTemp) - RumsTemp);
    const float a = toSingle(kReferenceDifference * logarithm(ratio));
    const long double q = divide(a, static_cast<long double>(TilloppsTemp) - ReturTemp);
    return toSingle(std::exp(nfaktor * logarithm(q)));
}

long long outputAtSystem(int output, const TemperatureSystem& existing,
                         const TemperatureSystem& target, float nfaktor) {
    // This path rounds the product to float before rounding to whole watts; the search's
    // outputAtTrial skips the float step. Example: 1000 W at 80/60/20 to 55/45/20 with n = 1.3
    // gives about 1000 / 1.93 ≈ 518 W.
    return wholeNumber(toSingle(output * outputRatio(existing, target, nfaktor)));
}

namespace {

long long outputAtTrial(const TemperatureSystem& existing, int existingOutput, const TemperatureSystem& target,
                        float nfaktor) {
    return wholeNumber(outputRatio(existing, target, nfaktor) * existingOutput);
}

// Why no exponent between 0 and 4 gives the new output.
ExponentOutcome whyNotFound(const TemperatureSystem& existing, int existingOutput, const TemperatureSystem& target,
                            int targetOutput) {
    // With n = 1 the ratio equals Δθ_new/Δθ_old, so comparing it with 1 tells which system is
    // warmer. The checks run in a fixed order, and the first one that applies gives the reason.
    const long double growth = outputRatio(existing, target, 1);
    if (growth < 1) return ExponentOutcome::NewSystemNotWarmer;
    if (growth == 1) return ExponentOutcome::SameSystems;
    if (targetOutput <= existingOutput) return ExponentOutcome::NewOutputNotLarger;
    if (targetOutput > outputAtTrial(existing, existingOutput, target, 4)) return ExponentOutcome::BeyondFour;
    return ExponentOutcome::NoExactHit;
}

} // namespace

ExponentSearch searchExponent(const TemperatureSystem& existing, int existingOutput,
                              const TemperatureSystem& target, int targetOutput) {
    // An early refusal that skips the search when the new supply is hotter but the new output is
    // no larger.
    if (target.supply > existing.supply && targetOutput <= existingOutput)
        return {ExponentOutcome::NewOutputNotLarger, 0, 0};
    float low = 0, high = 4, nfaktor = 3;
    for (int trial = 1;; ++trial) {
        const long long output = outputAtTrial(existing, existingOutput, target, nfaktor);
        if (output == targetOutput) return {ExponentOutcome::Found, nfaktor, trial};
        // A too-large output lowers the upper bound and a too-small one raises the lower bound.
        // Example: the first trial is at 3; if too large, the next is 1.5, otherwise 3.5.
        float& bound = output > targetOutput ? high : low;
        // The bound already equals the trial when the float midpoint can no longer move. The trial
        // counter caps the search at 65 trials.
        if (bound == nfaktor || trial > kMaxHalvings)
            return {whyNotFound(existing, existingOutput, target, targetOutput), nfaktor, trial};
        bound = nfaktor;
        // The midpoint is taken in long double and rounded to float, so it is the value tried
        // next.
        nfaktor = static_cast<float>((static_cast<long double>(high) + low) / 2);
    }
}

std::optional<int> wholeWatts(const std::string& text) {
    // The text is first brought to point notation, so "1000,0" parses as 1000.0. It is then
    // refused when it has a fraction or its magnitude exceeds INT_MAX.
    const double watts = parseReal(DecimalFormat(text, DecimalMode::Point), '.');
    if (watts != std::floor(watts) || std::fabs(watts) > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(watts);
}

std::string exponentText(float nfaktor, char decimalSeparator) {
    std::string text = fixed(nfaktor, 0, 4);
    // Only the first point is replaced; the fixed text has at most one point.
    if (auto point = text.find('.'); point != std::string::npos) text[point] = decimalSeparator;
    return text;
}

std::string exponentRefusal(ExponentOutcome outcome) {
    switch (outcome) {
    case ExponentOutcome::NewOutputNotLarger: return kNewOutputMustBeLarger;
    case ExponentOutcome::NewSystemNotWarmer:
        // "\r" separates the lines of the message.
        return "Nya data måste gälla det varmare systemet (större medeltemperaturskillnad mot rummet "
               "än befintliga data).\rByt plats på befintliga och nya data.";
    case ExponentOutcome::SameSystems:
        return "Befintliga och nya data har samma medeltemperaturskillnad mot rummet, så effekten är "
               "densamma för varje n-faktor.";
    case ExponentOutcome::BeyondFour: return "Ny effekt är för stor: den kräver en n-faktor över 4.";
    case ExponentOutcome::NoExactHit: return "Ingen n-faktor mellan 0 och 4 ger exakt den effekten.";
    case ExponentOutcome::Found: break;
    }
    // Found, which is no refusal, yields an empty string.
    return {};
}

} // namespace belmora
