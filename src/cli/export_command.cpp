// export: a material file as JSON or CSV, exactly as it is stored.
#include <cerrno>
#include <cstdio>

#include "cli/arguments.h"
#include "cli/catalogue.h"
#include "cli/commands.h"
#include "cli/failure.h"
#include "cli/help.h"
#include "cli/json.h"

namespace belmora::cli {

namespace {

std::string jsonList(const std::vector<std::string>& jsonItems) {
    std::string out = "[";
    for (size_t i = 0; i < jsonItems.size(); ++i) out += (i ? ", " : "") + jsonItems[i];
    return out + "]";
}

// A number as a JSON number; the three words for what has no decimal form as strings.
std::string jsonNumber(const std::string& text) {
    return text == "NaN" || text == "Infinity" || text == "-Infinity" ? jsonString(text) : text;
}

std::vector<std::string> jsonItems(const Catalogue& c, int row) {
    std::vector<std::string> items;
    if (c.layout->numeric()) {
        for (const FieldSpec& field : c.layout->columns) items.push_back(jsonNumber(fieldText(field, c.numberRows[row], '.')));
        return items;
    }
    // A text of a column of numbers is a JSON number when it is one as it stands.
    const std::vector<GridColumn>& columns = describe(*kindOfFile(*c.layout, "")).columns;
    for (size_t col = 0; col < columns.size(); ++col) {
        const std::string& text = c.textRows[row][col];
        items.push_back(columns[col].holdsNumbers && isCanonicalNumber(text) ? text : jsonString(text));
    }
    return items;
}

} // namespace

std::string catalogueJson(const Catalogue& c) {
    std::string out = "{\n  \"kind\": " + jsonString(c.layout->familyName) + ",\n";
    if (c.layout->kindNameOffset) out += "  \"kindName\": " + jsonString(c.kindName) + ",\n";
    out += "  \"version\": " + std::to_string(c.header.version) + ",\n";
    out += "  \"info\": " + jsonList({jsonString(c.header.info1), jsonString(c.header.info2)}) + ",\n";
    if (c.layout->drivKvsOffset) {
        out += "  \"drivKvs\": " + jsonNumber(singleText(c.drivKvs)) + ",\n";
    }
    std::vector<std::string> names;
    for (const FieldSpec& field : c.layout->columns) names.push_back(jsonString(field.name));
    out += "  \"columns\": " + jsonList(names) + ",\n  \"rows\": [";
    for (int r = 0; r < c.rowCount(); ++r) {
        out += (r ? ",\n    " : "\n    ") + jsonList(jsonItems(c, r));
    }
    out += c.rowCount() ? "\n  ]\n}\n" : "]\n}\n";
    return out;
}

int exportCommand(const Args& args) {
    const Arguments a(args, {{"--format", true}, {"--sep", true}, {"--decimal-comma", false}});
    if (a.helpWanted()) return printHelp("export");
    const std::string path = a.positionals(1, "Materialfilen (FIL)")[0];
    const std::string format = a.value("--format").value_or("json");
    if (format != "json" && format != "csv") usageError("--format tar json eller csv, inte '" + format + "'.");
    if (format == "json" && (a.has("--sep") || a.has("--decimal-comma")))
        usageError("--sep och --decimal-comma gäller bara --format csv.");
    const CsvStyle style = csvStyleOf(a);
    const Catalogue catalogue = readCatalogue(path);
    const std::string text = format == "json" ? catalogueJson(catalogue) : catalogueCsv(catalogue, style);
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size()) standardOutputFailed(errno);
    return 0;
}

} // namespace belmora::cli
