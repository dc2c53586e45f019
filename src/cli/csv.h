#pragma once
// The CSV of export and import, as RFC 4180 has it and spreadsheets write it: fields between
// separators, in double quotes (quotes inside doubled) when they hold the separator, a quote
// or a line break; records end in CRLF. The reader also takes LF or CR alone, a UTF-8
// byte-order mark before the first record and line breaks inside quotes.
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace belmora::cli {

class Arguments;

struct CsvStyle {
    char separator = ',';
    bool decimalComma = false;
    char decimalSeparator() const { return decimalComma ? ',' : '.'; }
};

// --sep and --decimal-comma; a usage Failure for a separator that is no single character or
// is a quote or a line break. "tab" and "\t" name the tab.
CsvStyle csvStyleOf(const Arguments& arguments);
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
};

// One field of a record written at `p`, which has room for twice the text and two more:
// in quotes (quotes inside doubled) when it holds the separator, a quote or a line break, or
// when `quoted` asks for them. Returns the end.
char* putCsvField(char* p, std::string_view text, bool quoted, char separator);
inline constexpr std::string_view kCsvLineEnd = "\r\n";

// Reads the records of a document one at a time. Complaints name the input and the line
// (and the field) as usage errors.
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
    void readField(CsvField& field);
    void readQuoted(CsvField& field);
    bool atLineEnd() const;
    void skipLineEnd();

    std::string inputName_;
    std::string_view doc_;
    char separator_;
    std::array<bool, 256> endsField_{}; // the separator and the line breaks
    size_t pos_ = 0;
    int line_ = 1;       // line of pos_
    int recordLine_ = 0; // line the last record began on
};

} // namespace belmora::cli
