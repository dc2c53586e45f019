// The output/exponent converter: any temperatures, outputs and exponent. Failures are the
// converter's own messages; a found exponent lies in [0, 4] and reads back from its text
// within its four decimals.
#include <cmath>
#include <cstring>

#include "fuzz_support.h"
#include "materials/numbers.h"
#include "tools/effekt.h"

using namespace belmora;

namespace {

// Temperatures the user types are a few digits; the fuzzer tries every int16.
TemperatureSystem system(const uint8_t*& data, size_t& size) {
    return {fuzz::take<int16_t>(data, size), fuzz::take<int16_t>(data, size), fuzz::take<int16_t>(data, size)};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const TemperatureSystem from = system(data, size);
    const TemperatureSystem to = system(data, size);
    const int power = fuzz::take<int32_t>(data, size);
    const int target = fuzz::take<int32_t>(data, size);
    const float n = fuzz::take<float>(data, size);
    try {
        outputAtSystem(power, from, to, n);
    } catch (const FloatingPointError&) {
    }
    try {
        const ExponentSearch search = searchExponent(from, power, to, target);
        if (search.outcome != ExponentOutcome::Found) return 0;
        fuzz::require(search.nfaktor >= 0 && search.nfaktor <= 4, "a found exponent lies in [0, 4]");
        const double shown = parseReal(exponentText(search.nfaktor, ','), ',');
        fuzz::require(std::fabs(shown - search.nfaktor) <= 0.00005 + 1e-7, "the exponent's text reads back");
    } catch (const FloatingPointError&) {
    }
    return 0;
}
