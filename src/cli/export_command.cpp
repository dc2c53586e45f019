// export: a material file as JSON or CSV, exactly as it is stored.
#include <cerrno>
#include <cmath>
#include <cstdio>

#include "cli/arguments.h"
#include "cli/catalogue.h"
#include "cli/commands.h"
#include "cli/failure.h"
#include "cli/help.h"
#include "cli/json.h"
#include "cli/singles.h"

namespace belmora::cli {

namespace {

struct Cell {
    std::string text;
    bool quotedInJson; // texts, and the Single values that have no decimal form
};

std::vector<Cell> rowCells(const Catalogue& c, int row) {
    std::vector<Cell> cells;
    for (size_t col = 0; col < c.layout->columns.size(); ++col) {
        const FieldSpec& field = c.layout->columns[col];
        if (!c.layout->numeric()) {
            cells.push_back({c.textRows[row][col], true});
        } else if (field.type == FieldType::Int16) {
            cells.push_back({std::to_string(c.numberRows[row].dim), false});
        } else {
            const float v = c.numberRows[row].v[field.single];
            cells.push_back({singleText(v), !std::isfinite(v)});
        }
    }
    return cells;
}

std::string jsonList(const std::vector<std::string>& jsonItems) {
    std::string out = "[";
    for (size_t i = 0; i < jsonItems.size(); ++i) out += (i ? ", " : "") + jsonItems[i];
    return out + "]";
}

struct CsvStyle {
    char separator = ',';
    bool decimalComma = false;
};

// A field quoted as RFC 4180 wants: inside double quotes, with its quotes doubled, when it
// holds the separator, a quote or a line break.
std::string csvField(const std::string& text, char separator) {
    if (text.find_first_of(std::string{separator, '"', '\r', '\n'}) == std::string::npos) return text;
    std::string out = "\"";
    for (char ch : text) out += ch == '"' ? std::string("\"\"") : std::string(1, ch);
    return out + "\"";
}

std::string csvLine(const std::vector<std::string>& fields, char separator) {
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i) line += separator;
        line += csvField(fields[i], separator);
    }
    return line + "\r\n";
}

std::string toCsv(const Catalogue& c, const CsvStyle& style) {
    std::vector<std::string> names;
    for (const FieldSpec& field : c.layout->columns) names.emplace_back(field.name);
    std::string out = csvLine(names, style.separator);
    for (int r = 0; r < c.rowCount(); ++r) {
        std::vector<std::string> fields;
        const std::vector<Cell> cells = rowCells(c, r);
        for (size_t col = 0; col < cells.size(); ++col) {
            std::string text = cells[col].text;
            // Only the numbers of the pipe and valve files are ours to format; texts stay as stored.
            const bool single = c.layout->columns[col].type == FieldType::Single;
            if (single && style.decimalComma)
                if (auto point = text.find('.'); point != std::string::npos) text[point] = ',';
            fields.push_back(std::move(text));
        }
        out += csvLine(fields, style.separator);
    }
    return out;
}

CsvStyle csvStyleOf(const Arguments& a) {
    CsvStyle style;
    style.decimalComma = a.has("--decimal-comma");
    if (auto sep = a.value("--sep")) {
        if (sep->size() != 1 || *sep == "\"" || *sep == "\r" || *sep == "\n")
            usageError("--sep tar ett enda tecken (inte citattecken eller radbrytning), till exempel ';'.");
        style.separator = (*sep)[0];
    }
    return style;
}

} // namespace

std::string catalogueJson(const Catalogue& c) {
    std::string out = "{\n  \"kind\": " + jsonString(c.layout->familyName) + ",\n";
    if (c.layout->kindNameOffset) out += "  \"kindName\": " + jsonString(c.kindName) + ",\n";
    out += "  \"version\": " + std::to_string(c.header.version) + ",\n";
    out += "  \"info\": " + jsonList({jsonString(c.header.info1), jsonString(c.header.info2)}) + ",\n";
    if (c.layout->drivKvsOffset) {
        const std::string v = singleText(c.drivKvs);
        out += "  \"drivKvs\": " + (std::isfinite(c.drivKvs) ? v : jsonString(v)) + ",\n";
    }
    std::vector<std::string> names;
    for (const FieldSpec& field : c.layout->columns) names.push_back(jsonString(field.name));
    out += "  \"columns\": " + jsonList(names) + ",\n  \"rows\": [";
    for (int r = 0; r < c.rowCount(); ++r) {
        std::vector<std::string> items;
        for (const Cell& cell : rowCells(c, r)) items.push_back(cell.quotedInJson ? jsonString(cell.text) : cell.text);
        out += (r ? ",\n    " : "\n    ") + jsonList(items);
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
    const std::string text = format == "json" ? catalogueJson(catalogue) : toCsv(catalogue, style);
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size()) standardOutputFailed(errno);
    return 0;
}

} // namespace belmora::cli
