// export: a material file as JSON or CSV, exactly as it is stored.
#include <algorithm>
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

void appendJsonList(TextOut& out, const std::vector<std::string>& texts) {
    std::string list = "[";
    for (size_t i = 0; i < texts.size(); ++i) list += (i ? ", " : "") + jsonString(texts[i]);
    out.append(list + "]");
}

// A number as a JSON number; the three words for what has no decimal form as strings.
std::string jsonNumber(const std::string& text) {
    return text == "NaN" || text == "Infinity" || text == "-Infinity" ? jsonString(text) : text;
}

void appendNumberRow(TextOut& out, const RecordLayout& layout, const NumberRow& row) {
    std::string items;
    for (const FieldSpec& field : layout.columns)
        items += (items.empty() ? "" : ", ") + jsonNumber(fieldText(field, row, '.'));
    out.append("[" + items + "]");
}

// A text of a column of numbers is a JSON number when it is one as it stands.
void appendTextRow(TextOut& out, const std::vector<GridColumn>& columns, const PackedRow& row) {
    char* p = out.room(1);
    *p++ = '[';
    size_t col = 0;
    row.forEachCell(static_cast<int>(columns.size()), [&](std::string_view text) {
        out.advance(p);
        p = out.room(6 * text.size() + 5);
        if (col) *p++ = ',', *p++ = ' ';
        if (columns[col++].holdsNumbers && isCanonicalNumber(text))
            p = std::copy(text.begin(), text.end(), p);
        else
            p = putJsonString(p, text);
    });
    *p++ = ']';
    out.advance(p);
}

void appendHead(TextOut& out, const Catalogue& c) {
    std::string head = "{\n  \"kind\": " + jsonString(c.layout->familyName) + ",\n";
    if (c.layout->kindNameOffset) head += "  \"kindName\": " + jsonString(c.kindName) + ",\n";
    head += "  \"version\": " + std::to_string(c.header.version) + ",\n  \"info\": ";
    out.append(head);
    appendJsonList(out, {c.header.info1, c.header.info2});
    out.append(",\n");
    if (c.layout->drivKvsOffset) out.append("  \"drivKvs\": " + jsonNumber(singleText(c.drivKvs)) + ",\n");
    std::vector<std::string> names;
    for (const FieldSpec& field : c.layout->columns) names.emplace_back(field.name);
    out.append("  \"columns\": ");
    appendJsonList(out, names);
    out.append(",\n  \"rows\": [");
}

} // namespace

void writeCatalogueJson(const Catalogue& c, TextOut& out) {
    appendHead(out, c);
    std::string_view rowStart = "\n    ";
    for (const NumberRow& row : c.numberRows) {
        out.append(rowStart);
        appendNumberRow(out, *c.layout, row);
        rowStart = ",\n    ";
    }
    if (!c.textRows.empty()) {
        const std::vector<GridColumn>& columns = describe(*kindOfFile(*c.layout, "")).columns;
        for (const PackedRow& row : c.textRows) {
            out.append(rowStart);
            appendTextRow(out, columns, row);
            rowStart = ",\n    ";
            out.rowDone();
        }
    }
    out.append(c.rowCount() ? "\n  ]\n}\n" : "]\n}\n");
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
    TextOut out([](std::string_view text) {
        if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size()) standardOutputFailed(errno);
    });
    if (format == "json")
        writeCatalogueJson(catalogue, out);
    else
        writeCatalogueCsv(catalogue, style, out);
    out.flush();
    return 0;
}

} // namespace belmora::cli
