// output and exponent: the converter of the output/exponent window, from the command line.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/commands.h"
#include "cli/failure.h"
#include "cli/help.h"
#include "materials/numbers.h"
#include "platform/errors.h"
#include "tools/effekt.h"

namespace belmora::cli {

namespace {

// "55/45/20": supply, return and room temperature in whole degrees.
TemperatureSystem temperaturesOf(const Arguments& a, const std::string& option) {
    const std::string text = a.required(option);
    const std::vector<std::string> parts = split(text, '/');
    if (parts.size() != 3)
        usageError(option + " tar tillopps-, retur- och rumstemperatur som T/R/RUM, till exempel 55/45/20.");
    try {
        return {parseInteger(parts[0]), parseInteger(parts[1]), parseInteger(parts[2])};
    } catch (const ConversionError& e) {
        usageError(option + ": " + e.what() + " (temperaturerna anges i hela grader).");
    }
}

double decimalOf(const Arguments& a, const std::string& option) {
    const std::string text = a.required(option);
    try {
        return parseReal(DecimalFormat(text, DecimalMode::Point), '.');
    } catch (const ConversionError& e) {
        usageError(option + ": " + e.what() + ".");
    }
}

int wattsOf(const Arguments& a, const std::string& option) {
    std::optional<int> watts;
    try {
        watts = wholeWatts(a.required(option));
    } catch (const ConversionError& e) {
        usageError(option + ": " + e.what() + ".");
    }
    if (!watts) usageError(option + ": effekten anges i hela watt.");
    return *watts;
}

} // namespace

int outputCommand(const Args& args) {
    const Arguments a(args, {{"--from", true}, {"--to", true}, {"--power", true}, {"--n", true}});
    if (a.helpWanted()) return printHelp("output");
    a.positionals(0, "");
    const TemperatureSystem from = temperaturesOf(a, "--from");
    const TemperatureSystem to = temperaturesOf(a, "--to");
    const int power = wattsOf(a, "--power");
    const auto n = static_cast<float>(decimalOf(a, "--n"));
    std::printf("%lld\n", outputAtSystem(power, from, to, n));
    return 0;
}

int exponentCommand(const Args& args) {
    const Arguments a(args, {{"--from", true}, {"--to", true}, {"--power", true}, {"--target", true}});
    if (a.helpWanted()) return printHelp("exponent");
    a.positionals(0, "");
    const TemperatureSystem from = temperaturesOf(a, "--from");
    const TemperatureSystem to = temperaturesOf(a, "--to");
    const ExponentSearch search = searchExponent(from, wattsOf(a, "--power"), to, wattsOf(a, "--target"));
    if (search.outcome != ExponentOutcome::Found) refuse(exponentRefusal(search.outcome));
    std::printf("%s\n", exponentText(search.nfaktor, '.').c_str());
    return 0;
}

} // namespace belmora::cli
