// output, exponent and rerate: the converter of the output/exponent window, from the command
// line, for one radiator or a whole catalogue.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/commands.h"
#include "cli/exchange.h"
#include "cli/failure.h"
#include "cli/help.h"
#include "cli/text_out.h"
#include "cli/write_lock.h"
#include "materials/numbers.h"
#include "platform/console_text.h"
#include "platform/errors.h"
#include "platform/text.h"
#include "tools/effekt.h"
#include "tools/rerate.h"

namespace belmora::cli {

namespace {

// "55/45/20": supply, return and room temperature in whole degrees.
TemperatureSystem temperaturesOf(const Arguments& a, const std::string& option) {
    // Reads the option's value as required, then splits it on '/', so "55/45/20" gives three parts
    // and "55/45" or "55/45/20/5" is a usage error.
    const std::string text = a.required(option);
    const std::vector<std::string> parts = split(text, '/');
    if (parts.size() != 3)
        usageError(option + " tar tillopps-, retur- och rumstemperatur som T/R/RUM, till exempel 55/45/20.");
    try {
        // The braces fill the TemperatureSystem in supply, return, room order, and a
        // ConversionError from any of the three becomes a usage error that names the option.
        return {parseInteger(parts[0]), parseInteger(parts[1]), parseInteger(parts[2])};
    } catch (const ConversionError& e) {
        usageError(option + ": " + e.what() + " (temperaturerna anges i hela grader).");
    }
}

double decimalOf(const Arguments& a, const std::string& option) {
    const std::string text = a.required(option);
    try {
        // Always read with a decimal point, whatever separator a CSV style elsewhere would use.
        return parseReal(DecimalFormat(text, DecimalMode::Point), '.');
    } catch (const ConversionError& e) {
        usageError(option + ": " + e.what() + ".");
    }
}

int wattsOf(const Arguments& a, const std::string& option) {
    std::optional<int> watts;
    try {
        // wholeWatts tells two cases apart: text it cannot convert throws, and text it converts
        // but gives no whole watts for comes back empty; each case gets its own usage message.
        watts = wholeWatts(a.required(option));
    } catch (const ConversionError& e) {
        usageError(option + ": " + e.what() + ".");
    }
    if (!watts) usageError(option + ": effekten anges i hela watt.");
    return *watts;
}

// Where rerate puts the re-rated catalogue: a file, or export's document on standard output.
struct RerateTarget {
    // rerateTargetOf sets exactly one of these: `file` for -o or --in-place, `document` for
    // --format.
    std::optional<std::string> file;
    std::optional<ExportForm> document;
};

RerateTarget rerateTargetOf(const Arguments& a, const std::string& input) {
    // Counting the options makes both "none" (0) and "two or more" (for example -o with
    // --in-place, 2) usage errors.
    const int targets = int(a.has("-o")) + int(a.has("--in-place")) + int(a.has("--format"));
    if (targets != 1) usageError("Ange precis ett av -o UT.trm, --in-place och --format json|csv.");
    // Only the presence of --format is checked here; these two options are refused with -o and
    // --in-place.
    if (!a.has("--format") && (a.has("--sep") || a.has("--decimal-comma")))
        usageError("--sep och --decimal-comma gäller bara --format csv.");
    // In place, the output path is the input path itself.
    if (a.has("--in-place")) return {input, std::nullopt};
    if (const auto format = a.value("--format")) return {std::nullopt, exportFormOf(*format, a)};
    // Reached only when neither --in-place nor --format was given, so -o is the one target.
    const std::string output = a.required("-o");
    if (output == "-")
        usageError("-o -: en materialfil är binär och skrivs inte till standard ut; använd --format json eller csv.");
    // Layouts are compared by address, as layoutOfPath returns a reference to one layout per kind.
    if (&layoutOfPath(output) != &radiatorLayout())
        usageError("Utfilen '" + output + "' är ingen radiatorfil (.trm).");
    std::error_code ignored;
    // The error_code overload does not throw; on an error, such as an output that does not exist
    // yet, it returns false, so a new file passes.
    if (std::filesystem::equivalent(input, output, ignored))
        usageError("Utfilen är indatafilen; ange --in-place för att skriva över den.");
    return {output, std::nullopt};
}

// A line for each row that could not be re-rated, the lines ended by `lineBreak`.
std::string refusalLines(const std::vector<RerateRefusal>& refused, char lineBreak) {
    std::string lines;
    for (const RerateRefusal& r : refused) {
        // The break goes between lines, not after the last, so the caller decides what follows.
        if (!lines.empty()) lines += lineBreak;
        lines += refusalLine(r);
    }
    return lines;
}

// An information line given on the command line, taken as import takes it.
std::optional<std::string> infoOption(const Arguments& a, const std::string& option) {
    const std::optional<std::string> text = a.value(option);
    if (!text) return std::nullopt;
    // A character outside Windows-1252 is refused, not taken as a usage error.
    if (const auto c = scanText(*text).firstNotInAnsi)
        refuse(option + ": tecknet " + exchange::characterLabel(*c) + " finns inte i teckentabellen Windows-1252.");
    return text;
}

void printDocument(const Catalogue& catalogue, const ExportForm& form) {
    TextOut out(standardOutputSink());
    // The catalogue is turned into its bytes and exported through exchange::exportBytes with the
    // chosen form.
    exchange::exportBytes(*catalogue.layout, catalogueBytes(catalogue), form, out);
    // Without the flush, text still buffered in TextOut would not reach standard output.
    out.flush();
}

} // namespace

int outputCommand(const Args& args) {
    // The flag in each pair says whether the option takes a value; all four here do.
    const Arguments a(args, {{"--from", true}, {"--to", true}, {"--power", true}, {"--n", true}});
    if (a.helpWanted()) return printHelp("output");
    // No positional arguments are accepted.
    a.positionals(0, "");
    const TemperatureSystem from = temperaturesOf(a, "--from");
    const TemperatureSystem to = temperaturesOf(a, "--to");
    const int power = wattsOf(a, "--power");
    // Parsed as a double and then narrowed to the float the computation takes.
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
    // Every outcome other than Found is refused, with the text exponentRefusal gives for it.
    if (search.outcome != ExponentOutcome::Found) refuse(exponentRefusal(search.outcome));
    std::printf("%s\n", exponentText(search.nfaktor, '.').c_str());
    return 0;
}

int rerateCommand(const Args& args) {
    const Arguments a(args, {{"--to", true},
                             {"-o", true},
                             {"--in-place", false},
                             {"--keep-incomplete", false},
                             {"--info1", true},
                             {"--info2", true},
                             {"--format", true},
                             {"--sep", true},
                             {"--decimal-comma", false},
                             {kIgnoreLockOption, false}});
    if (a.helpWanted()) return printHelp("rerate");
    // Exactly one positional argument, the radiator file.
    const std::string input = a.positionals(1, "Radiatorfilen (FIL.trm)")[0];
    if (&layoutOfPath(input) != &radiatorLayout())
        usageError("'" + input + "' är ingen radiatorfil (.trm); bara radiatorer räknas om.");
    const TemperatureSystem target = temperaturesOf(a, "--to");
    const RerateTarget output = rerateTargetOf(a, input);
    const std::optional<std::string> info1 = infoOption(a, "--info1");
    const std::optional<std::string> info2 = infoOption(a, "--info2");
    // Every option is read and checked before the lock and the read, so a bad argument leaves
    // nothing locked or read.
    checkRerateTarget(target);
    // In place, the catalogue is held from its read until the re-rated one replaces it.
    const CatalogueLock lock =
        output.file ? lockForWriting(*output.file, a.has(kIgnoreLockOption)) : CatalogueLock();
    Catalogue catalogue = readCatalogue(input, radiatorLayout());
    // Rows that cannot be re-rated come back in outcome.refused.
    const RerateOutcome outcome = rerateRadiatorRows(catalogue.textRows, target);
    const std::vector<RerateRefusal>& refused = outcome.refused;
    // Without --keep-incomplete, any refusal stops the command before anything is written. The
    // lines are joined with "\r", which report turns into line breaks; two refused rows end the
    // message with "2 rader".
    if (!refused.empty() && !a.has("--keep-incomplete"))
        refuse(refusalLines(refused, '\r') + "\rInget har skrivits: " + std::to_string(refused.size()) +
               (refused.size() == 1 ? " rad" : " rader") +
               " kunde inte räknas om. Med --keep-incomplete behålls de oförändrade.");
    // An info line given on the command line wins; otherwise reratedInfoLine derives it from the
    // old line, the outcome and the target.
    catalogue.header.info1 = info1 ? *info1 : reratedInfoLine(1, catalogue.header.info1, outcome, target);
    catalogue.header.info2 = info2 ? *info2 : reratedInfoLine(2, catalogue.header.info2, outcome, target);
    // Reached with refusals only under --keep-incomplete: they still go to standard error while
    // the result is written.
    if (!refused.empty()) writeText(stderr, refusalLines(refused, '\n') + "\n");
    if (output.document) {
        printDocument(catalogue, *output.document);
        return 0;
    }
    // Written while the lock taken before the read is still held.
    saveCatalogue(catalogue, {.path = *output.file});
    return 0;
}

} // namespace belmora::cli
