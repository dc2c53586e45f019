#pragma once
// The heat output of a radiator at another temperature system, and the radiator exponent n
// found from the outputs at two systems. Plain functions, used by the converter window and
// by the command-line tool.
#include <optional>
#include <string>

#include "platform/errors.h"

namespace belmora {

// Supply, return and room temperature in whole degrees Celsius.
struct TemperatureSystem {
    int supply = 0;
    int ret = 0;
    int room = 0;
    bool operator==(const TemperatureSystem&) const = default;
};

// A computation left the number range: temperatures for which the formula is undefined, or a
// result too large to hold.
class FloatingPointError : public BelmoraError {
public:
    using BelmoraError::BelmoraError;
};

// (49.33 / Δθ)^n, Δθ being the logarithmic mean temperature difference of the system; about 1
// for 80/60/20, above 1 for lower systems. Throws FloatingPointError.
float Faktor(int TilloppsTemp, int ReturTemp, int RumsTemp, float nfaktor);

// The output at `target` of a radiator that gives `output` W at `existing`, in whole watts.
// Throws FloatingPointError.
long long outputAtSystem(int output, const TemperatureSystem& existing,
                         const TemperatureSystem& target, float nfaktor);

// Why a search found no exponent, told once the bisection has ended without a hit. The search
// moves n down when its output is too large and up when it is too small: it presumes that the
// output grows with n, that is that the new system has the larger mean temperature difference.
enum class ExponentOutcome {
    Found,
    NewOutputNotLarger, // the output at n = 0 is the existing one; a larger one is needed
    NewSystemNotWarmer, // the new system's mean temperature difference is the smaller one
    SameSystems,        // equal mean temperature differences: every n gives the existing output
    BeyondFour,         // even n = 4 gives less than the new output
    NoExactHit,         // no trial's output, rounded to whole watts, equals the new output
};

struct ExponentSearch {
    ExponentOutcome outcome = ExponentOutcome::NoExactHit;
    float nfaktor = 0;
    int trials = 0;
};

// The exponent for which `existingOutput` W at `existing` becomes `targetOutput` W at `target`:
// the first trial of a bisection between 0 and 4, starting at 3, whose output rounded to whole
// watts equals the target; otherwise why there is none. Throws FloatingPointError.
ExponentSearch searchExponent(const TemperatureSystem& existing, int existingOutput,
                              const TemperatureSystem& target, int targetOutput);

// An output in whole watts, written with a decimal point or comma and with or without decimals
// ("1000", "1000,0"); nothing when it is not whole or beyond an int. Throws ConversionError
// for a text that is no number.
std::optional<int> wholeWatts(const std::string& text);

// The exponent as shown: four decimals with the given decimal separator.
std::string exponentText(float nfaktor, char decimalSeparator);

// The message for a search that found nothing.
std::string exponentRefusal(ExponentOutcome outcome);

inline const std::string kNewOutputMustBeLarger = "Ny effekt måste vara större";

} // namespace belmora
