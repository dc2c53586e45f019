// diff: what changed from one catalogue to another of the same kind, as lines of Swedish for
// a terminal or a commit message, or as JSON or CSV for scripts. Exit 0 for the same
// catalogue, 1 when they differ and 2 on trouble, as diff(1) answers.
#include <algorithm>
#include <string>

#include "cli/arguments.h"
#include "cli/commands.h"
#include "cli/exchange.h"
#include "cli/failure.h"
#include "cli/help.h"
#include "cli/text_out.h"
#include "materials/diff.h"

namespace belmora::cli {

namespace {

using exchange::jsonString;
using exchange::kCsvLineEnd;
using exchange::putCsvField;

// The fields saved with the rows, as the text names them.
std::string fieldWords(const std::string& field) {
    // Any name other than the three below is taken as the drive pressure.
    if (field == "info1") return "Informationsrad 1";
    if (field == "info2") return "Informationsrad 2";
    if (field == "kindName") return "Materialnamn";
    return "Drivtryck (drivKvs)";
}

// Changed breaks out of the switch to the return after it, so each enumerator gets a name.
const char* changeName(RowChange change) {
    switch (change) {
    case RowChange::Removed: return "removed";
    case RowChange::Added: return "added";
    case RowChange::Changed: break;
    }
    return "changed";
}

// "Ändrad rad 4: Beteckning "Panel 11-600x600": MaxEffekt "270" → "280""
std::string rowLine(const std::string& keyColumn, const RowDifference& row) {
    // The key goes through jsonString, so an empty key or one with spaces still shows in quotes.
    const std::string key = keyColumn + " " + jsonString(row.key);
    switch (row.change) {
    case RowChange::Removed: return "Borttagen rad " + std::to_string(row.oldRow) + ": " + key;
    case RowChange::Added: return "Tillagd rad " + std::to_string(row.newRow) + ": " + key;
    case RowChange::Changed: break;
    }
    std::string line = "Ändrad rad " + std::to_string(row.oldRow);
    // A row that moved shows both places: old row 4 and new row 5 give "Ändrad rad 4 (rad 5 i den
    // nya)".
    if (row.newRow != row.oldRow) line += " (rad " + std::to_string(row.newRow) + " i den nya)";
    line += ": " + key + ":";
    for (size_t i = 0; i < row.columns.size(); ++i) {
        const TextChange& c = row.columns[i];
        // The first column follows the key after a space, each later one after ", ".
        line += (i ? ", " : " ") + c.name + " " + jsonString(c.before) + " → " + jsonString(c.after);
    }
    return line;
}

class TextLines : public DifferenceSink {
public:
    // The key column's name comes from keyField, the same for every row written.
    TextLines(const RecordLayout& layout, TextOut& out) : keyColumn_(keyField(layout).name), out_(out) {}

    void field(const TextChange& f) override {
        out_.append(fieldWords(f.name) + ": " + jsonString(f.before) + " → " + jsonString(f.after) + "\n");
    }
    void row(const RowDifference& row) override {
        out_.append(rowLine(keyColumn_, row) + "\n");
        // Each row is marked done in TextOut right after its text.
        out_.rowDone();
    }

private:
    std::string keyColumn_;
    TextOut& out_;
};

std::string jsonChange(const char* nameKey, const TextChange& c) {
    return std::string("{\"") + nameKey + "\": " + jsonString(c.name) + ", \"old\": " + jsonString(c.before) +
           ", \"new\": " + jsonString(c.after) + "}";
}

// The document's head as it opens, the fields and the rows as they come, its end at the end.
class JsonDocument : public DifferenceSink {
public:
    JsonDocument(const RecordLayout& layout, TextOut& out) : out_(out) {
        // The head is written at once, up to the open "fields" array, so the fields can stream
        // straight in.
        out_.append("{\n  \"kind\": " + jsonString(layout.familyName) + ",\n  \"key\": " +
                    jsonString(keyField(layout).name) + ",\n  \"fields\": [");
    }

    void field(const TextChange& f) override {
        // fields_ counts what is written so far, so a comma goes before every field but the first.
        out_.append((fields_++ ? ", " : "") + jsonChange("field", f));
    }
    void row(const RowDifference& row) override {
        // The first row closes the fields array and opens the rows. If there are no rows, end
        // closes both and writes "rows": [].
        if (!rows_) out_.append("],\n  \"rows\": [");
        std::string item = std::string(rows_++ ? ",\n    " : "\n    ") + "{\"change\": \"" + changeName(row.change) +
                           "\", \"key\": " + jsonString(row.key);
        // A row number of zero is left out, so a row that exists on only one side gets only the
        // number it has.
        if (row.oldRow) item += ", \"oldRow\": " + std::to_string(row.oldRow);
        if (row.newRow) item += ", \"newRow\": " + std::to_string(row.newRow);
        if (row.change == RowChange::Changed) {
            item += ", \"columns\": [";
            for (size_t c = 0; c < row.columns.size(); ++c) item += (c ? ", " : "") + jsonChange("column", row.columns[c]);
            item += "]";
        }
        out_.append(item + "}");
        out_.rowDone();
    }
    // Must be called after the last row; compareFiles does it through its requires check.
    void end() { out_.append(rows_ ? "\n  ]\n}\n" : "],\n  \"rows\": []\n}\n"); }

private:
    TextOut& out_;
    int fields_ = 0;
    int rows_ = 0;
};

// A header row, then a row per changed field, per removed or added row and per changed column.
// With a decimal comma, the numbers of the columns of numbers and of the drive pressure get it,
// as export writes them.
class CsvTable : public DifferenceSink {
public:
    CsvTable(const RecordLayout& layout, const CsvStyle& style, TextOut& out)
        : out_(out), style_(style), layout_(layout) {
        // The header row is written on construction, so even identical catalogues give a table
        // with a header.
        line({"change", "key", "oldRow", "newRow", "column", "old", "new"});
    }

    void field(const TextChange& f) override {
        // Of the saved fields, only drivKvs is a number.
        const bool number = f.name == "drivKvs";
        line({"field", "", "", "", f.name, inTableForm(f.before, number), inTableForm(f.after, number)});
    }
    void row(const RowDifference& row) override {
        const std::string oldRow = rowNumber(row.oldRow), newRow = rowNumber(row.newRow);
        // Whether the key holds numbers is judged by the layout's first column.
        const std::string key = inTableForm(row.key, holdsNumbers(layout_.columns.front().name));
        // Removed and added rows get one line with empty column, old and new; a changed row gets
        // only its per-column lines.
        if (row.change != RowChange::Changed) line({changeName(row.change), key, oldRow, newRow, "", "", ""});
        for (const TextChange& c : row.columns) {
            const bool number = holdsNumbers(c.name);
            line({"changed", key, oldRow, newRow, c.name, inTableForm(c.before, number), inTableForm(c.after, number)});
        }
    }

private:
    static std::string rowNumber(int row) { return row ? std::to_string(row) : std::string(); }

    bool holdsNumbers(std::string_view field) const {
        // In a numeric layout every column holds numbers; otherwise the kind's description is
        // looked up by the column's index.
        if (layout_.numeric()) return true;
        const KindDescription& kind = describe(*kindOfFile(layout_, ""));
        return kind.columns[static_cast<size_t>(layout_.column(field))].holdsNumbers;
    }
    // A number written with a point, in the table's decimal separator.
    std::string inTableForm(std::string text, bool number) const {
        // Only numbers written with a point get a comma, so "1.5" becomes "1,5" while "Panel 1.5"
        // stays as written.
        if (number && style_.decimalComma && isNumberInForm(text, '.')) std::replace(text.begin(), text.end(), '.', ',');
        return text;
    }

    void line(std::initializer_list<std::string_view> fields) {
        size_t room = kCsvLineEnd.size();
        // putCsvField needs at most twice the text plus two, and one more covers the separator:
        // fields "a" and "bc" need 2 + 5 + 7 = 16.
        for (std::string_view f : fields) room += 2 * f.size() + 3;
        char* p = out_.room(room);
        bool first = true;
        for (std::string_view f : fields) {
            if (!first) *p++ = style_.separator;
            first = false;
            p = putCsvField(p, f, false, style_.separator);
        }
        for (char c : kCsvLineEnd) *p++ = c;
        // advance commits what was written up to p.
        out_.advance(p);
        out_.rowDone();
    }

    TextOut& out_;
    CsvStyle style_;
    const RecordLayout& layout_;
};

// Compares the two files into the form's sink; true when they differ. Every failure, of the
// files or of standard output, is trouble.
template <typename Form, typename... FormArgs>
bool compareFiles(const std::string& oldPath, const std::string& newPath, bool numeric, FormArgs&&... formArgs) {
    const RecordLayout& layout = layoutOfPath(oldPath);
    const RecordLayout& newLayout = layoutOfPath(newPath);
    // Kinds are compared by layout address, and a mismatch is trouble before either file is read.
    if (&layout != &newLayout)
        throw Trouble("'" + oldPath + "' är en fil med " + std::string(layout.contents) + " (" +
                      std::string(layout.extension) + ") och '" + newPath + "' en fil med " +
                      std::string(newLayout.contents) + " (" + std::string(newLayout.extension) +
                      "); bara filer av samma slag kan jämföras.");
    try {
        const Catalogue older = readCatalogue(oldPath, layout);
        // Both are read with the old file's layout, which the check above proved is the new one's
        // too.
        const Catalogue newer = readCatalogue(newPath, layout);
        TextOut out(standardOutputSink());
        // The sink takes the forwarded arguments first and the output last, matching each form's
        // constructor.
        Form form(std::forward<FormArgs>(formArgs)..., out);
        const bool differ = compareCatalogues(older, newer, numeric, form);
        // Only JsonDocument has end; text lines and the CSV table have nothing to close.
        if constexpr (requires { form.end(); }) form.end(); // a document that closes
        out.flush();
        return differ;
    } catch (const BelmoraError& e) {
        // Rethrown as Trouble so that a failure here gives diff's trouble code, not the Refused
        // code currentFailure gives a BelmoraError.
        throw Trouble(e.what());
    }
}

} // namespace

int diffCommand(const Args& args) {
    const Arguments a(args, {{"--numeric", false}, {"--format", true}, {"--sep", true}, {"--decimal-comma", false}});
    if (a.helpWanted()) return printHelp("diff");
    const std::vector<std::string>& files = a.positionals(2, "Den gamla och den nya materialfilen (GAMMAL NY)");
    // Text unless --format says otherwise.
    const std::string format = a.value("--format").value_or("text");
    if (format != "text" && format != "json" && format != "csv")
        usageError("--format tar text, json eller csv, inte '" + format + "'.");
    for (const char* option : {"--sep", "--decimal-comma"})
        if (format != "csv" && a.has(option)) usageError(std::string(option) + " gäller bara --format csv.");
    // Read for every format; outside csv the options were refused above, so the defaults apply.
    const CsvStyle style = csvStyleOf(a);
    const bool numeric = a.has("--numeric");
    bool differ = false;
    if (format == "json")
        differ = compareFiles<JsonDocument>(files[0], files[1], numeric, layoutOfPath(files[0]));
    else if (format == "csv")
        differ = compareFiles<CsvTable>(files[0], files[1], numeric, layoutOfPath(files[0]), style);
    else
        differ = compareFiles<TextLines>(files[0], files[1], numeric, layoutOfPath(files[0]));
    // 1 when anything differs, 0 for the same catalogue.
    return differ ? 1 : 0;
}

} // namespace belmora::cli
