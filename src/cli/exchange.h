#pragma once
// Export and import of a catalogue: its JSON and CSV documents, and the file names
// belmora-cli takes.
#include <string>
#include <string_view>
#include <vector>

#include "cli/csv.h"
#include "cli/text_out.h"
#include "materials/catalogue.h"
#include "materials/tapwater.h"

namespace belmora::cli {

// The layout of a file's extension, without regard to case; a usage Failure for any other.
const RecordLayout& layoutOfPath(const std::string& path);

// Whether `number`, as an exchange document writes it, has the value of `stored`, the text of
// the cell it replaces. The cell then keeps its text, so that "7.0" or "1,30" survive a tool
// that writes 7 or 1.3.
bool hasValueOf(std::string_view number, std::string_view stored);

// Export's document: JSON, or CSV in a style.
struct ExportForm {
    bool csv = false;
    CsvStyle style;
};
// The form `format` ("json" or "csv") names with the CSV style of the arguments; a usage
// Failure for another format, or for --sep or --decimal-comma with JSON.
ExportForm exportFormOf(const std::string& format, const Arguments& arguments);
// Writes export's document of the file at `path` into `out`, refused as readCatalogue refuses
// the file. A text kind's file is read a block of records at a time, never whole. A usage
// Failure for a CSV separator that can stand in a number of a text kind.
void exportFile(const std::string& path, const ExportForm& form, TextOut& out);
// The same for the bytes of a file of that layout.
void exportBytes(const RecordLayout& layout, std::string_view bytes, const ExportForm& form, TextOut& out);
// The catalogue that import reads from export's JSON for a file of `outputLayout`
// (`inputName` names the document in messages). A cell of a text kind is empty for null; a
// number of a text kind that has the value of the same cell in `replaced` (the rows of the file
// being replaced) keeps that cell's text, as readCsvRows does. With `rowSink`, a text kind's
// rows go to it as they are read instead of into the catalogue; after a failure no row goes.
// Failures as import reports them.
Catalogue catalogueFromJson(const std::string& inputName, std::string_view document, const RecordLayout& outputLayout,
                            const std::vector<PackedRow>* replaced = nullptr, const TextRowSink* rowSink = nullptr);

// A usage Failure for a CSV separator that can stand in a number of a text kind: every such
// number would have to be quoted.
void requireSeparatorOutsideNumbers(const RecordLayout& layout, const CsvStyle& style);

// Reads the rows of a CSV document into `catalogue`, whose layout says the kind and which
// keeps its information lines, kind name and drive pressure. A text kind stores a number of
// its columns of numbers with a point whatever the table's decimal separator. A number of a
// text kind that has the value of the same cell in `replaced` (the rows of the file being
// replaced) keeps that cell's text, so "10.0" or "1,30" survive a spreadsheet that writes 10
// or 1,3. With `rowSink`, a text kind's rows go to it as they are read instead of into the
// catalogue. Usage Failures name the line and the column, also for a number of the other table
// form ("1.000" with a decimal comma) and a control character; a refusal for a character
// Windows-1252 lacks, a value that is no finite number, or more pipe or valve rows than a
// file holds.
void readCsvRows(const std::string& inputName, std::string_view document, const CsvStyle& style, Catalogue& catalogue,
                 const std::vector<PackedRow>* replaced = nullptr, const TextRowSink* rowSink = nullptr);

// "'Ω' (U+03A9)": a character and its code point, which also names an invisible one.
std::string characterLabel(const std::string& utf8Character);

} // namespace belmora::cli
