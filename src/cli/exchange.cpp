/*
 * Turns belmora-cli's file names and CSV options into the exchange layer's settings. These are a
 * record layout chosen by a path's extension, a CsvStyle, and an ExportForm that pairs JSON or CSV
 * with that style. Every unusable value throws a usage Failure through usageError.
 */
#include "cli/exchange.h"

#include "cli/arguments.h"
#include "cli/failure.h"
#include "materials/files.h"
#include "platform/text.h"

namespace belmora::cli {

const RecordLayout& layoutOfPath(const std::string& path) {
    const RecordLayout* layout = layoutForExtension(extensionOf(path));
    // layoutForExtension gives null for an unknown extension, and usageError throws, so the
    // dereference below never sees null.
    if (!layout)
        usageError("'" + path + "' har ingen materialfils filändelse (.rrm, .rvm, .wrm, .trm, .lab, .lm3, .lm4).");
    return *layout;
}

CsvStyle csvStyleOf(const Arguments& a) {
    CsvStyle style;
    const bool excel = a.has("--excel");
    // The --excel choices are set before --encoding and --sep are read, so those two still
    // override them. --decimal-comma and --bom can only add to what --excel sets.
    if (excel) style.separator = ';';
    style.decimalComma = excel || a.has("--decimal-comma");
    style.byteOrderMark = excel || a.has("--bom");
    if (excel) style.encoding = exchange::TextEncoding::Windows1252;
    if (auto encoding = a.value("--encoding")) {
        if (equalsIgnoreCase(*encoding, "utf-8"))
            style.encoding = exchange::TextEncoding::Utf8;
        else if (equalsIgnoreCase(*encoding, "windows-1252"))
            style.encoding = exchange::TextEncoding::Windows1252;
        else
            usageError("--encoding tar utf-8 eller windows-1252, inte '" + *encoding + "'.");
    }
    if (auto given = a.value("--sep")) {
        // A tab is hard to give on a command line: it has a name of its own.
        const std::string sep = *given == "tab" || *given == "\\t" ? std::string("\t") : *given;
        // Quotes and line breaks are refused because they delimit CSV fields and records; an empty
        // value or one like "ab" fails the size check.
        if (sep.size() != 1 || sep == "\"" || sep == "\r" || sep == "\n")
            usageError("--sep tar ett enda tecken (inte citattecken eller radbrytning), till exempel ';', "
                       "eller tab för tabbtecken.");
        style.separator = sep[0];
    }
    return style;
}

ExportForm exportFormOf(const std::string& format, const Arguments& a) {
    if (format != "json" && format != "csv") usageError("--format tar json eller csv, inte '" + format + "'.");
    if (format == "json" && (a.has("--sep") || a.has("--decimal-comma")))
        usageError("--sep och --decimal-comma gäller bara --format csv.");
    for (const char* option : {"--bom", "--excel"})
        if (format == "json" && a.has(option)) usageError(std::string(option) + " gäller bara --format csv.");
    return {format == "csv", csvStyleOf(a)};
}

} // namespace belmora::cli
