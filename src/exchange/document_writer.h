#pragma once
// What the writers of export's documents share: the interface a document is written through
// as the rows come, and the fields of a text kind's record as they stand in it.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "exchange/csv.h"
#include "exchange/text_out.h"
#include "materials/catalogue.h"
#include "materials/kinds.h"
#include "platform/text.h"

namespace belmora::exchange {

// One document: its head, then its rows as they come, then its end.
class DocumentWriter {
public:
    virtual ~DocumentWriter() = default;
    virtual void head(const Catalogue& head) = 0;
    virtual void numberRow(const NumberRow& row) = 0;
    virtual void textRow(const unsigned char* record) = 0;
    virtual void end(int rows) = 0;
};

// A writer of JSON or of CSV in `style`. `textColumns`: a text kind's columns, which follow
// its record's fields one to one; none for a number kind.
std::unique_ptr<DocumentWriter> jsonDocumentWriter(const RecordLayout& layout,
                                                   const std::vector<GridColumn>* textColumns, TextOut& out);
std::unique_ptr<DocumentWriter> csvDocumentWriter(const RecordLayout& layout,
                                                  const std::vector<GridColumn>* textColumns, const CsvStyle& style,
                                                  TextOut& out);

// A short string of a record: its Windows-1252 bytes, as many as its length says and its
// field holds.
struct FieldBytes {
    const unsigned char* data;
    size_t size;
};
inline FieldBytes fieldBytes(const unsigned char* record, const FieldSpec& field) {
    return {record + field.offset + 1, std::min<size_t>(record[field.offset], static_cast<size_t>(field.capacity))};
}

// The fields of a text kind's record as UTF-8: ASCII as it stands in the record, anything
// else converted into a buffer that serves one field at a time.
class FieldTexts {
public:
    explicit FieldTexts(const RecordLayout& layout) : layout_(layout) {}

    std::string_view text(const unsigned char* record, size_t col) {
        const auto bytes = fieldBytes(record, layout_.columns[col]);
        if (isAscii(bytes.data, bytes.size)) return {reinterpret_cast<const char*>(bytes.data), bytes.size};
        return {converted_, ansiToUtf8(bytes.data, bytes.size, converted_)};
    }

private:
    // Eight bytes at a time: most fields are ASCII, and this is done for every one.
    static bool isAscii(const unsigned char* bytes, size_t n) {
        uint64_t high = 0;
        size_t i = 0;
        for (; i + 8 <= n; i += 8) {
            uint64_t word;
            std::memcpy(&word, bytes + i, 8);
            high |= word;
        }
        for (; i < n; ++i) high |= bytes[i];
        return (high & 0x8080808080808080ULL) == 0;
    }

    const RecordLayout& layout_;
    char converted_[3 * 255];
};

// Short texts byte by byte: most cells are a few bytes, too few for a call to memcpy.
inline char* putBytes(char* p, std::string_view bytes) {
    for (char c : bytes) *p++ = c;
    return p;
}

// The most a record's row can take: `perByte` bytes for each byte of a field (its Windows-1252
// character as UTF-8, escaped or quoted) and `perField` more for quotes and separators.
inline size_t rowRoom(const RecordLayout& layout, size_t perByte, size_t perField) {
    size_t room = 0;
    for (const FieldSpec& field : layout.columns) room += perByte * static_cast<size_t>(field.capacity) + perField;
    return room;
}


} // namespace belmora::exchange
