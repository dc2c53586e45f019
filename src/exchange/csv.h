#pragma once
// The CSV of export and import, as RFC 4180 has it and spreadsheets write it: fields between
// separators, in double quotes (quotes inside doubled) when they hold the separator, a quote
// or a line break; records end in CRLF. The reader also takes LF or CR alone, a UTF-8
// byte-order mark before the first record and line breaks inside quotes.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "materials/catalogue.h"

namespace belmora::exchange {

enum class TextEncoding { Utf8, Windows1252 };

struct CsvStyle {
    char separator = ',';
    bool decimalComma = false;
    // Of a table read: Excel's "CSV (semikolonavgränsad)" is saved in Windows-1252.
    TextEncoding encoding = TextEncoding::Utf8;
    // Of a table written: a UTF-8 byte-order mark first, by which Excel knows UTF-8.
    bool byteOrderMark = false;
    char decimalSeparator() const { return decimalComma ? ',' : '.'; }
};

inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// Why a table with bytes that are not UTF-8 is refused, where a table in UTF-8 is expected.
std::string notUtf8Message();

// "';'", or "tab" for the tab, for messages.
std::string separatorName(char separator);

struct CsvField {
    bool quoted = false; // in quotes in the input
    // The text, valid until the next record is read: where it can, it is where it stands in
    // the document.
    std::string_view text() const { return doubledQuotes ? unquoted : inDocument; }

    std::string_view inDocument;
    bool doubledQuotes = false; // then the text is `unquoted`, each pair made one quote
    std::string unquoted;
    // Found as the record was read, which refuses malformed UTF-8 and control characters.
    std::optional<char32_t> firstNotInAnsi;
};

// One field of a record written at `p`, which has room for twice the text and two more:
// in quotes (quotes inside doubled) when it holds the separator, a quote or a line break, or
// when `quoted` asks for them. Returns the end.
char* putCsvField(char* p, std::string_view text, bool quoted, char separator);
inline constexpr std::string_view kCsvLineEnd = "\r\n";

// Reads the records of a document one at a time. Complaints name the input and the line
// (and the field) as MalformedInput; a field that is not UTF-8 or holds a control character is
// one, found in the same pass that finds its first character outside Windows-1252.
class CsvReader {
public:
    CsvReader(std::string inputName, std::string_view document, char separator);

    // The next record, false at the end of the document. Empty lines are skipped.
    bool next(std::vector<CsvField>& fields);
    // The line the record last read begins on, from 1.
    int line() const { return recordLine_; }
    // "Panel.csv, rad 3: what."
    [[noreturn]] void fail(const std::string& what) const;
    // "Panel.csv, rad 3, kolumn 2 (Hojd): what."
    [[noreturn]] void fail(size_t field, std::string_view columnName, const std::string& what) const;
    std::string place(size_t field, std::string_view columnName) const;

private:
    // Reads a field; true when its text needs scanText, false for one of plain ASCII found as
    // its end was looked for.
    bool readField(CsvField& field);
    void readQuoted(CsvField& field);
    bool atLineEnd() const;
    void skipLineEnd();

    std::string inputName_;
    std::string_view doc_;
    char separator_;
    // Of an unquoted field's bytes: the separator and the line breaks end it; a byte beyond
    // ASCII or a control character (tab aside) asks for scanText.
    enum ByteClass : unsigned char { kPlain = 0, kToScan = 1, kEndsField = 2 };
    std::array<ByteClass, 256> byteClass_{};
    size_t pos_ = 0;
    int line_ = 1;       // line of pos_
    int recordLine_ = 0; // line the last record began on
};

// MalformedInput for a CSV separator that can stand in a number of a text kind: every such
// number would have to be quoted. A table read may have the decimal separator for its
// separator (gnumeric's Swedish CSV: "1,2" with ','), since a number that holds it is quoted
// there; the writer never quotes a number.
void requireSeparatorOutsideNumbers(const RecordLayout& layout, const CsvStyle& style, bool reading);

// Reads the rows of a CSV document into `catalogue`, whose layout says the kind and which
// keeps its information lines, kind name and drive pressure. A document in Windows-1252 (by
// the style, unless it begins with a UTF-8 byte-order mark) is read as its characters in
// UTF-8, its unassigned bytes as the C1 controls the editor reads them as. A text kind stores a number of
// its columns of numbers with a point whatever the table's decimal separator. A number of a
// text kind that has the value of the same cell in `replaced` (the rows of the file being
// replaced) keeps that cell's text, so "10.0" or "1,30" survive a spreadsheet that writes 10
// or 1,3. With `rowSink`, a text kind's rows go to it as they are read instead of into the
// catalogue. MalformedInput names the line and the column, also for a number of the other
// table form ("1.000" with a decimal comma) and a control character; RefusedInput for a
// character Windows-1252 lacks, a value that is no finite number, or more pipe or valve rows
// than a file holds.
void readCsvRows(const std::string& inputName, std::string_view document, const CsvStyle& style, Catalogue& catalogue,
                 const std::vector<PackedRow>* replaced = nullptr, const TextRowSink* rowSink = nullptr);

} // namespace belmora::exchange
