/*
 * Writes CSV fields and reads CSV records for export and import. CsvReader walks one document view
 * from start to end: next skips empty lines, notes the record's first line, then reads fields
 * until a line end, and readQuoted handles fields that open with a quote. Field texts point into
 * the document where they can, so the document must outlive them. Any field that is not plain
 * ASCII is scanned once for bad UTF-8 and control characters, and every fault ends in malformed
 * with the input name and line.
 */
#include "exchange/csv.h"

#include <algorithm>

#include "exchange/errors.h"
#include "platform/text.h"

namespace belmora::exchange {

std::string notUtf8Message() {
    return "Filen är inte UTF-8. Är den sparad av Excel som CSV? Prova --encoding windows-1252.";
}

std::string separatorName(char separator) {
    return separator == '\t' ? "tab" : "'" + std::string(1, separator) + "'";
}

// With ',' as separator, a,b is written as "a,b" and say"x as "say""x"; abc is copied bare unless
// quoted asks for quotes.
char* putCsvField(char* p, std::string_view text, bool quoted, char separator) {
    const bool needed = std::any_of(text.begin(), text.end(),
                                    [separator](char c) { return c == separator || c == '"' || c == '\r' || c == '\n'; });
    if (!needed && !quoted) return std::copy(text.begin(), text.end(), p);
    *p++ = '"';
    for (char ch : text) {
        if (ch == '"') *p++ = '"';
        *p++ = ch;
    }
    *p++ = '"';
    return p;
}

CsvReader::CsvReader(std::string inputName, std::string_view document, char separator)
    : inputName_(std::move(inputName)), doc_(document), separator_(separator) {
    if (doc_.starts_with(kUtf8ByteOrderMark)) pos_ = kUtf8ByteOrderMark.size();
    // The line-end pass runs last so that the separator, CR and LF end a field even where the
    // first pass marked them for scanning.
    for (int c = 0; c < 256; ++c)
        if (c >= 0x80 || isRefusedControl(static_cast<unsigned char>(c))) byteClass_[c] = kToScan;
    for (unsigned char c : {static_cast<unsigned char>(separator), static_cast<unsigned char>('\r'),
                            static_cast<unsigned char>('\n')})
        byteClass_[c] = kEndsField;
}

void CsvReader::fail(const std::string& what) const {
    malformed(inputName_ + ", rad " + std::to_string(recordLine_) + ": " + what + ".");
}

std::string CsvReader::place(size_t field, std::string_view columnName) const {
    std::string where = inputName_ + ", rad " + std::to_string(recordLine_) + ", kolumn " + std::to_string(field + 1);
    if (!columnName.empty()) where += " (" + std::string(columnName) + ")";
    return where;
}

void CsvReader::fail(size_t field, std::string_view columnName, const std::string& what) const {
    malformed(place(field, columnName) + ": " + what + ".");
}

bool CsvReader::atLineEnd() const {
    return pos_ == doc_.size() || doc_[pos_] == '\r' || doc_[pos_] == '\n';
}

void CsvReader::skipLineEnd() {
    if (pos_ == doc_.size()) return;
    // CRLF counts as one line end; a lone CR or LF also counts as one.
    if (doc_[pos_] == '\r' && pos_ + 1 < doc_.size() && doc_[pos_ + 1] == '\n') ++pos_;
    ++pos_;
    ++line_;
}

bool CsvReader::next(std::vector<CsvField>& fields) {
    while (pos_ < doc_.size() && (doc_[pos_] == '\r' || doc_[pos_] == '\n')) skipLineEnd();
    if (pos_ == doc_.size()) return false;
    recordLine_ = line_;
    // The fields of the record before are used again: their texts keep their memory.
    size_t count = 0;
    while (true) {
        // Fields left from a longer earlier record are cut off by the resize below.
        if (count == fields.size()) fields.emplace_back();
        CsvField& field = fields[count++];
        field.quoted = false;
        field.doubledQuotes = false;
        // A field of plain ASCII skips scanText and takes a default TextScan.
        const TextScan scan = readField(field) ? scanText(field.text()) : TextScan{};
        if (!scan.validUtf8) malformed(place(count - 1, "") + ": " + notUtf8Message());
        if (scan.firstControl) fail(count - 1, "", controlCharacterReason(*scan.firstControl));
        field.firstNotInAnsi = scan.firstNotInAnsi;
        // Only a separator can follow otherwise, so a,,b gives three fields with an empty middle
        // one, and a line ending in a, gives two.
        if (atLineEnd()) break;
        ++pos_; // the separator
    }
    fields.resize(count);
    skipLineEnd();
    return true;
}

bool CsvReader::readField(CsvField& field) {
    if (pos_ < doc_.size() && doc_[pos_] == '"') {
        readQuoted(field);
        return true;
    }
    const size_t begin = pos_;
    unsigned char seen = kPlain;
    for (; pos_ < doc_.size(); ++pos_) {
        const ByteClass c = byteClass_[static_cast<unsigned char>(doc_[pos_])];
        if (c == kEndsField) break;
        seen |= c;
    }
    field.inDocument = doc_.substr(begin, pos_ - begin);
    return seen != kPlain;
}

// A field in quotes: doubled quotes are one, line breaks are part of it; after the closing
// quote comes the separator or the end of the line.
void CsvReader::readQuoted(CsvField& field) {
    field.quoted = true;
    // An unterminated quote is reported at the line where it opened, which can lie after the
    // record's first line when an earlier field held line breaks.
    const int openedOn = line_;
    ++pos_;
    const size_t begin = pos_;
    while (true) {
        const size_t quote = doc_.find('"', pos_);
        if (quote == std::string_view::npos) {
            recordLine_ = openedOn;
            fail("citattecknet som börjar ett fält avslutas aldrig");
        }
        const std::string_view part = doc_.substr(pos_, quote - pos_);
        // Inside quotes, a CR directly followed by LF is not counted; the LF then counts the line
        // once.
        for (size_t i = 0; i < part.size(); ++i)
            if (part[i] == '\n' || (part[i] == '\r' && (i + 1 == part.size() || part[i + 1] != '\n'))) ++line_;
        const bool doubled = quote + 1 < doc_.size() && doc_[quote + 1] == '"';
        // The first pair can only be in the first part.
        if (doubled && !field.doubledQuotes) {
            field.doubledQuotes = true;
            field.unquoted.clear();
        }
        if (field.doubledQuotes) field.unquoted.append(part);
        pos_ = quote + 1;
        if (doubled) {
            field.unquoted += '"';
            ++pos_;
            continue;
        }
        field.inDocument = doc_.substr(begin, quote - begin);
        break;
    }
    // The closing quote must be followed by the separator or a line end; this message takes the
    // current line, which may lie past the record's first line.
    if (!atLineEnd() && doc_[pos_] != separator_)
        malformed(inputName_ + ", rad " + std::to_string(line_) + ": efter ett citerat fält ska " +
                   separatorName(separator_) + " eller radslut följa.");
}

} // namespace belmora::exchange
