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

// Export's text leaves in blocks of about this size: a catalogue's text is never whole in memory.
constexpr size_t kOutputBlock = 1 << 20;

void writeToStandardOutput(std::string& text) {
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size()) standardOutputFailed(errno);
    text.clear();
}

void appendJsonList(std::string& out, const std::vector<std::string>& texts) {
    out += '[';
    for (size_t i = 0; i < texts.size(); ++i) {
        if (i) out += ", ";
        appendJsonString(out, texts[i]);
    }
    out += ']';
}

// A number as a JSON number; the three words for what has no decimal form as strings.
void appendJsonNumber(std::string& out, const std::string& text) {
    if (text == "NaN" || text == "Infinity" || text == "-Infinity")
        appendJsonString(out, text);
    else
        out += text;
}

void appendNumberRow(std::string& out, const RecordLayout& layout, const NumberRow& row) {
    out += '[';
    for (size_t i = 0; i < layout.columns.size(); ++i) {
        if (i) out += ", ";
        appendJsonNumber(out, fieldText(layout.columns[i], row, '.'));
    }
    out += ']';
}

// A text of a column of numbers is a JSON number when it is one as it stands.
void appendTextRow(std::string& out, const std::vector<GridColumn>& columns, const PackedRow& row) {
    out += '[';
    size_t col = 0;
    row.forEachCell(static_cast<int>(columns.size()), [&](std::string_view text) {
        if (col) out += ", ";
        if (columns[col++].holdsNumbers && isCanonicalNumber(text))
            out += text;
        else
            appendJsonString(out, text);
    });
    out += ']';
}

void appendHead(std::string& out, const Catalogue& c) {
    out += "{\n  \"kind\": " + jsonString(c.layout->familyName) + ",\n";
    if (c.layout->kindNameOffset) out += "  \"kindName\": " + jsonString(c.kindName) + ",\n";
    out += "  \"version\": " + std::to_string(c.header.version) + ",\n  \"info\": ";
    appendJsonList(out, {c.header.info1, c.header.info2});
    out += ",\n";
    if (c.layout->drivKvsOffset) {
        out += "  \"drivKvs\": ";
        appendJsonNumber(out, singleText(c.drivKvs));
        out += ",\n";
    }
    std::vector<std::string> names;
    for (const FieldSpec& field : c.layout->columns) names.emplace_back(field.name);
    out += "  \"columns\": ";
    appendJsonList(out, names);
    out += ",\n  \"rows\": [";
}

} // namespace

void writeCatalogueJson(const Catalogue& c, std::string& out, const Spill& spill) {
    appendHead(out, c);
    const char* rowStart = "\n    ";
    for (const NumberRow& row : c.numberRows) {
        out += rowStart;
        appendNumberRow(out, *c.layout, row);
        rowStart = ",\n    ";
    }
    if (!c.textRows.empty()) {
        const std::vector<GridColumn>& columns = describe(*kindOfFile(*c.layout, "")).columns;
        for (const PackedRow& row : c.textRows) {
            out += rowStart;
            appendTextRow(out, columns, row);
            rowStart = ",\n    ";
            if (spill) spill(out);
        }
    }
    out += c.rowCount() ? "\n  ]\n}\n" : "]\n}\n";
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
    std::string text;
    const Spill spill = [](std::string& out) {
        if (out.size() >= kOutputBlock) writeToStandardOutput(out);
    };
    if (format == "json")
        writeCatalogueJson(catalogue, text, spill);
    else
        writeCatalogueCsv(catalogue, style, text, spill);
    writeToStandardOutput(text);
    return 0;
}

} // namespace belmora::cli
