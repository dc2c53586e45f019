#pragma once
// Export and import of a catalogue in the documents other programs read and write: JSON
// (json.h) and CSV (csv.h). What they share: the export of a file into a document and the
// rules for the texts of cells. Errors as errors.h has them; file errors as the file layer's.
#include <string>
#include <string_view>
#include <vector>

#include "exchange/csv.h"
#include "exchange/text_out.h"
#include "materials/catalogue.h"

namespace belmora::exchange {

// Whether `number`, as an exchange document writes it, has the value of `stored`, the text of
// the cell it replaces. The cell then keeps its text, so that "7.0" or "1,30" survive a tool
// that writes 7 or 1.3.
bool hasValueOf(std::string_view number, std::string_view stored);

// "'Ω' (U+03A9)": a character and its code point, which also names an invisible one.
std::string characterLabel(char32_t codePoint);

// Export's document: JSON, or CSV in a style.
struct ExportForm {
    bool csv = false;
    CsvStyle style;
};

// Writes export's document of the file at `path`, of `layout`, into `out`, refused as
// readCatalogue refuses the file. A text kind's file is read a block of records at a time,
// never whole. MalformedInput for a CSV separator that can stand in a number of a text kind.
void exportFile(const std::string& path, const RecordLayout& layout, const ExportForm& form, TextOut& out);
// The same for the bytes of a file of that layout.
void exportBytes(const RecordLayout& layout, std::string_view bytes, const ExportForm& form, TextOut& out);

} // namespace belmora::exchange

namespace belmora::exchange {

// The documents the window imports and exports, told apart by the file's name: .xlsx, .json,
// and CSV for every other name.
enum class DocumentForm { Json, Csv, Xlsx };
DocumentForm documentFormOf(const std::string& path);

// The style a CSV table is read in when no one says: ';' with a decimal comma (Excel's Swedish
// "CSV (semikolonavgränsad)") when its first line has a ';', else ','; UTF-8 when it begins
// with a byte-order mark or is UTF-8 throughout, else Windows-1252, as Excel saves it.
CsvStyle styleOfTable(std::string_view document);

// The catalogue of `layout` in the document at `path`, in the form its name says. The
// information lines, the kind name and the drive pressure are the document's where it has
// them (JSON, a workbook's sheet Katalog), else those of `current`, whose rows also keep the
// texts of numbers the document has the values of. Throws as the readers do, naming the line
// or the cell.
Catalogue readDocument(const std::string& path, const RecordLayout& layout, const Catalogue& current);

// The bytes of `catalogue` as a document of `form` (a CSV table in `csvStyle`).
std::string documentOf(const Catalogue& catalogue, DocumentForm form, const CsvStyle& csvStyle);

} // namespace belmora::exchange
