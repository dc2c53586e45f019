// diff: what changed from one catalogue to another of the same kind, as lines of Swedish for
// a terminal or a commit message, or as JSON or CSV for scripts. Exit 0 for the same
// catalogue, 1 when they differ and 2 on trouble, as diff(1) answers.
#include <string>

#include "cli/arguments.h"
#include "cli/commands.h"
#include "cli/csv.h"
#include "cli/exchange.h"
#include "cli/failure.h"
#include "cli/help.h"
#include "cli/json.h"
#include "cli/text_out.h"
#include "materials/diff.h"

namespace belmora::cli {

namespace {

// The fields saved with the rows, as the text names them.
std::string fieldWords(const std::string& field) {
    if (field == "info1") return "Informationsrad 1";
    if (field == "info2") return "Informationsrad 2";
    if (field == "kindName") return "Materialnamn";
    return "Drivtryck (drivKvs)";
}

const char* changeName(RowChange change) {
    switch (change) {
    case RowChange::Removed: return "removed";
    case RowChange::Added: return "added";
    case RowChange::Changed: break;
    }
    return "changed";
}

// "Ändrad rad 4: Beteckning "Panel 11-600x600": MaxEffekt "270" → "280""
std::string rowLine(const CatalogueDifference& d, const RowDifference& row) {
    const std::string key = d.keyColumn + " " + jsonString(row.key);
    switch (row.change) {
    case RowChange::Removed: return "Borttagen rad " + std::to_string(row.oldRow) + ": " + key;
    case RowChange::Added: return "Tillagd rad " + std::to_string(row.newRow) + ": " + key;
    case RowChange::Changed: break;
    }
    std::string line = "Ändrad rad " + std::to_string(row.oldRow);
    if (row.newRow != row.oldRow) line += " (rad " + std::to_string(row.newRow) + " i den nya)";
    line += ": " + key + ":";
    for (size_t i = 0; i < row.columns.size(); ++i) {
        const TextChange& c = row.columns[i];
        line += (i ? ", " : " ") + c.name + " " + jsonString(c.before) + " → " + jsonString(c.after);
    }
    return line;
}

void writeText(const CatalogueDifference& d, TextOut& out) {
    for (const TextChange& f : d.fields)
        out.append(fieldWords(f.name) + ": " + jsonString(f.before) + " → " + jsonString(f.after) + "\n");
    for (const RowDifference& row : d.rows) {
        out.append(rowLine(d, row) + "\n");
        out.rowDone();
    }
}

std::string jsonChange(const char* nameKey, const TextChange& c) {
    return std::string("{\"") + nameKey + "\": " + jsonString(c.name) + ", \"old\": " + jsonString(c.before) +
           ", \"new\": " + jsonString(c.after) + "}";
}

void writeJson(const RecordLayout& layout, const CatalogueDifference& d, TextOut& out) {
    out.append("{\n  \"kind\": " + jsonString(layout.familyName) + ",\n  \"key\": " + jsonString(d.keyColumn) +
               ",\n  \"fields\": [");
    for (size_t i = 0; i < d.fields.size(); ++i) out.append((i ? ", " : "") + jsonChange("field", d.fields[i]));
    out.append("],\n  \"rows\": [");
    for (size_t i = 0; i < d.rows.size(); ++i) {
        const RowDifference& row = d.rows[i];
        std::string item = std::string(i ? ",\n    " : "\n    ") + "{\"change\": \"" + changeName(row.change) +
                           "\", \"key\": " + jsonString(row.key);
        if (row.oldRow) item += ", \"oldRow\": " + std::to_string(row.oldRow);
        if (row.newRow) item += ", \"newRow\": " + std::to_string(row.newRow);
        if (row.change == RowChange::Changed) {
            item += ", \"columns\": [";
            for (size_t c = 0; c < row.columns.size(); ++c) item += (c ? ", " : "") + jsonChange("column", row.columns[c]);
            item += "]";
        }
        out.append(item + "}");
        out.rowDone();
    }
    out.append(d.rows.empty() ? "]\n}\n" : "\n  ]\n}\n");
}

class CsvLines {
public:
    CsvLines(TextOut& out, char separator) : out_(out), separator_(separator) {}

    void line(std::initializer_list<std::string_view> fields) {
        size_t room = kCsvLineEnd.size();
        for (std::string_view f : fields) room += 2 * f.size() + 3;
        char* p = out_.room(room);
        bool first = true;
        for (std::string_view f : fields) {
            if (!first) *p++ = separator_;
            first = false;
            p = putCsvField(p, f, false, separator_);
        }
        for (char c : kCsvLineEnd) *p++ = c;
        out_.advance(p);
        out_.rowDone();
    }

private:
    TextOut& out_;
    char separator_;
};

std::string rowNumber(int row) {
    return row ? std::to_string(row) : std::string();
}

void writeCsv(const CatalogueDifference& d, char separator, TextOut& out) {
    CsvLines csv(out, separator);
    csv.line({"change", "key", "oldRow", "newRow", "column", "old", "new"});
    for (const TextChange& f : d.fields) csv.line({"field", "", "", "", f.name, f.before, f.after});
    for (const RowDifference& row : d.rows) {
        const std::string oldRow = rowNumber(row.oldRow), newRow = rowNumber(row.newRow);
        if (row.change != RowChange::Changed) csv.line({changeName(row.change), row.key, oldRow, newRow, "", "", ""});
        for (const TextChange& c : row.columns)
            csv.line({"changed", row.key, oldRow, newRow, c.name, c.before, c.after});
    }
}

CatalogueDifference differenceOf(const std::string& oldPath, const std::string& newPath, bool numeric) {
    const RecordLayout& layout = layoutOfPath(oldPath);
    const RecordLayout& newLayout = layoutOfPath(newPath);
    if (&layout != &newLayout)
        throw Trouble("'" + oldPath + "' är en fil av slaget " + std::string(layout.familyName) + " (" +
                      std::string(layout.extension) + ") och '" + newPath + "' av slaget " +
                      std::string(newLayout.familyName) + " (" + std::string(newLayout.extension) +
                      "); bara filer av samma slag kan jämföras.");
    try {
        const Catalogue older = readCatalogue(oldPath, layout);
        const Catalogue newer = readCatalogue(newPath, layout);
        return compareCatalogues(older, newer, numeric);
    } catch (const BelmoraError& e) {
        throw Trouble(e.what());
    }
}

} // namespace

int diffCommand(const Args& args) {
    const Arguments a(args, {{"--numeric", false}, {"--format", true}, {"--sep", true}});
    if (a.helpWanted()) return printHelp("diff");
    const std::vector<std::string>& files = a.positionals(2, "Den gamla och den nya materialfilen (GAMMAL NY)");
    const std::string format = a.value("--format").value_or("text");
    if (format != "text" && format != "json" && format != "csv")
        usageError("--format tar text, json eller csv, inte '" + format + "'.");
    if (format != "csv" && a.has("--sep")) usageError("--sep gäller bara --format csv.");
    const char separator = csvStyleOf(a).separator;
    const CatalogueDifference difference = differenceOf(files[0], files[1], a.has("--numeric"));
    TextOut out(standardOutputSink());
    try {
        if (format == "json")
            writeJson(layoutOfPath(files[0]), difference, out);
        else if (format == "csv")
            writeCsv(difference, separator, out);
        else
            writeText(difference, out);
        out.flush();
    } catch (const IoError& e) {
        throw Trouble(e.what());
    }
    return difference.empty() ? 0 : 1;
}

} // namespace belmora::cli
