// export: a material file as JSON or CSV, exactly as it is stored. A text kind's file is read a
// block of records at a time and each record goes into the document as it comes, its fields
// straight from Windows-1252: neither the file nor the document is ever whole in memory.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

#include "cli/arguments.h"
#include "cli/exchange.h"
#include "cli/commands.h"
#include "cli/failure.h"
#include "cli/help.h"
#include "cli/json.h"
#include "materials/codec.h"
#include "materials/files.h"
#include "platform/text.h"

namespace belmora::cli {

namespace {

// A number as a JSON number; the three words for what has no decimal form as strings.
std::string jsonNumber(const std::string& text) {
    return text == "NaN" || text == "Infinity" || text == "-Infinity" ? jsonString(text) : text;
}

std::string jsonList(const std::vector<std::string>& texts) {
    std::string list = "[";
    for (size_t i = 0; i < texts.size(); ++i) list += (i ? ", " : "") + jsonString(texts[i]);
    return list + "]";
}

// A short string of a record: its Windows-1252 bytes, as many as its length says and its
// field holds.
struct FieldBytes {
    const unsigned char* data;
    size_t size;
};
FieldBytes fieldBytes(const unsigned char* record, const FieldSpec& field) {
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
char* putBytes(char* p, std::string_view bytes) {
    for (char c : bytes) *p++ = c;
    return p;
}

// The most a record's row can take: `perByte` bytes for each byte of a field (its Windows-1252
// character as UTF-8, escaped or quoted) and `perField` more for quotes and separators.
size_t rowRoom(const RecordLayout& layout, size_t perByte, size_t perField) {
    size_t room = 0;
    for (const FieldSpec& field : layout.columns) room += perByte * static_cast<size_t>(field.capacity) + perField;
    return room;
}

// The Windows-1252 bytes from 0x80 up as UTF-8 (two or three bytes, padded to four).
struct HighAnsi {
    std::array<std::array<char, 4>, 128> utf8{};
    std::array<unsigned char, 128> length{};
    HighAnsi() {
        for (unsigned b = 0; b < 128; ++b) {
            const auto byte = static_cast<unsigned char>(0x80 + b);
            length[b] = static_cast<unsigned char>(ansiToUtf8(&byte, 1, utf8[b].data()));
        }
    }
};

// A JSON string of Windows-1252 bytes, converted as it is written; `p` has room for six bytes
// per byte and two more.
char* putJsonStringOfAnsi(char* p, const unsigned char* bytes, size_t n) {
    static const HighAnsi high;
    *p++ = '"';
    for (size_t i = 0; i < n; ++i) {
        const unsigned char c = bytes[i];
        if (c >= 0x80) {
            std::memcpy(p, high.utf8[c - 0x80].data(), 4);
            p += high.length[c - 0x80];
        } else if (c >= 0x20 && c != '"' && c != '\\') {
            *p++ = static_cast<char>(c);
        } else {
            p = putJsonEscape(p, c);
        }
    }
    *p++ = '"';
    return p;
}

// One document: its head, then its rows as they come, then its end.
class DocumentWriter {
public:
    virtual ~DocumentWriter() = default;
    virtual void head(const Catalogue& head) = 0;
    virtual void numberRow(const NumberRow& row) = 0;
    virtual void textRow(const unsigned char* record) = 0;
    virtual void end(int rows) = 0;
};

class JsonWriter : public DocumentWriter {
public:
    JsonWriter(const RecordLayout& layout, const std::vector<GridColumn>* textColumns, TextOut& out)
        : layout_(layout), textColumns_(textColumns), out_(out), rowRoom_(rowRoom(layout, 6, 4) + 8) {}

    void head(const Catalogue& c) override {
        std::string head = "{\n  \"kind\": " + jsonString(c.layout->familyName) + ",\n";
        if (c.layout->kindNameOffset) head += "  \"kindName\": " + jsonString(c.kindName) + ",\n";
        head += "  \"version\": " + std::to_string(c.header.version) + ",\n";
        head += "  \"info\": " + jsonList({c.header.info1, c.header.info2}) + ",\n";
        if (c.layout->drivKvsOffset) head += "  \"drivKvs\": " + jsonNumber(singleText(c.drivKvs)) + ",\n";
        std::vector<std::string> names;
        for (const FieldSpec& field : c.layout->columns) names.emplace_back(field.name);
        out_.append(head + "  \"columns\": " + jsonList(names) + ",\n  \"rows\": [");
    }

    void numberRow(const NumberRow& row) override {
        std::string items;
        for (const FieldSpec& field : layout_.columns)
            items += (items.empty() ? "" : ", ") + jsonNumber(fieldText(field, row, '.'));
        startRow();
        out_.append("[" + items + "]");
    }

    // A text of a column of numbers is a JSON number when it is one as it stands (all ASCII,
    // so the record's bytes are its text), and null when it is empty.
    void textRow(const unsigned char* record) override {
        char* p = out_.room(rowRoom_);
        p = putBytes(p, firstRow_ ? "\n    [" : ",\n    [");
        firstRow_ = false;
        for (size_t col = 0; col < layout_.columns.size(); ++col) {
            const auto bytes = fieldBytes(record, layout_.columns[col]);
            if (col) p = putBytes(p, ", ");
            const std::string_view ascii(reinterpret_cast<const char*>(bytes.data), bytes.size);
            if ((*textColumns_)[col].holdsNumbers && ascii.empty())
                p = putBytes(p, "null");
            else if ((*textColumns_)[col].holdsNumbers && isCanonicalNumber(ascii))
                p = putBytes(p, ascii);
            else
                p = putJsonStringOfAnsi(p, bytes.data, bytes.size);
        }
        *p++ = ']';
        out_.advance(p);
    }

    void end(int rows) override { out_.append(rows ? "\n  ]\n}\n" : "]\n}\n"); }

private:
    void startRow() {
        out_.append(firstRow_ ? "\n    " : ",\n    ");
        firstRow_ = false;
    }

    const RecordLayout& layout_;
    const std::vector<GridColumn>* textColumns_;
    TextOut& out_;
    const size_t rowRoom_;
    bool firstRow_ = true;
};

class CsvWriter : public DocumentWriter {
public:
    CsvWriter(const RecordLayout& layout, const std::vector<GridColumn>* textColumns, const CsvStyle& style,
              TextOut& out)
        : layout_(layout), textColumns_(textColumns), style_(style), out_(out), fields_(layout),
          rowRoom_(rowRoom(layout, 6, 3) + kCsvLineEnd.size()) {
        requireSeparatorOutsideNumbers(layout, style);
    }

    void head(const Catalogue&) override {
        for (size_t i = 0; i < layout_.columns.size(); ++i) field(layout_.columns[i].name, false, i == 0);
        out_.append(kCsvLineEnd);
    }

    void numberRow(const NumberRow& row) override {
        for (size_t i = 0; i < layout_.columns.size(); ++i)
            field(fieldText(layout_.columns[i], row, style_.decimalSeparator()), false, i == 0);
        out_.append(kCsvLineEnd);
    }

    // Only a column of numbers changes a text on its way out or in; see numberField.
    void textRow(const unsigned char* record) override {
        const std::vector<GridColumn>& columns = *textColumns_;
        const char decimal = style_.decimalSeparator();
        char* p = out_.room(rowRoom_);
        for (size_t col = 0; col < layout_.columns.size(); ++col) {
            const std::string_view stored = fields_.text(record, col);
            if (col) *p++ = style_.separator;
            if (!columns[col].holdsNumbers) {
                p = putCsvField(p, stored, false, style_.separator);
            } else if (isCanonicalNumber(stored)) {
                // The common case, done here: it goes out with the decimal separator and comes back.
                char* number = p;
                p = putBytes(p, stored);
                std::replace(number, p, '.', decimal);
            } else {
                p = numberField(p, std::string(stored));
            }
        }
        p = putBytes(p, kCsvLineEnd);
        out_.advance(p);
    }

    void end(int) override {}

private:
    // A stored text of a column of numbers that is no canonical number. A number of the other
    // table form ("1,30" from an editor in comma mode, in a table with a decimal point) goes
    // out in the table's form, as the number the design programs read: import would refuse it
    // as it stands. Any other text goes out as it is; a number among them comes back with a
    // point and without digit groups ("1 200" as 1200), any other text as it is.
    char* numberField(char* p, const std::string& text) const {
        const auto number = numberOfOtherForm(text, style_.decimalSeparator());
        return putCsvField(p, number ? *number : text, false, style_.separator);
    }

    // One field after the separator before it (none before the first).
    void field(std::string_view text, bool quoted, bool first) {
        char* p = out_.room(2 * text.size() + 3);
        if (!first) *p++ = style_.separator;
        out_.advance(putCsvField(p, text, quoted, style_.separator));
    }

    const RecordLayout& layout_;
    const std::vector<GridColumn>* textColumns_;
    const CsvStyle& style_;
    TextOut& out_;
    FieldTexts fields_;
    const size_t rowRoom_;
};

// Text kinds' columns follow their record's fields one to one.
std::unique_ptr<DocumentWriter> writerFor(const RecordLayout& layout, const ExportForm& form, TextOut& out) {
    const std::vector<GridColumn>* textColumns = layout.numeric() ? nullptr : &describe(*kindOfFile(layout, "")).columns;
    if (form.csv) return std::make_unique<CsvWriter>(layout, textColumns, form.style, out);
    return std::make_unique<JsonWriter>(layout, textColumns, out);
}

// A file's bytes into its document as they come, a block of whole records at a time (the
// last block may end in part of one, which is left out as the readers leave it out).
class FileExport {
public:
    // `lastKindName`: the kind name of the file's last record, which ducts and bends keep.
    FileExport(const RecordLayout& layout, const ExportForm& form, TextOut& out, std::string path,
               std::string lastKindName)
        : layout_(layout), out_(out), writer_(writerFor(layout, form, out)), path_(std::move(path)),
          lastKindName_(std::move(lastKindName)) {}

    void feed(std::string_view block) {
        // Pipes and valves are a few records, read whole as the editor reads them.
        if (layout_.numeric()) {
            numberBytes_.append(block);
            return;
        }
        if (!headWritten_) writeTextHead(block);
        const auto* records = reinterpret_cast<const unsigned char*>(block.data());
        const size_t n = block.size() / layout_.recordSize;
        for (size_t i = 0; i < n; ++i) {
            writer_->textRow(records + i * layout_.recordSize);
            out_.rowDone();
        }
        rows_ += static_cast<int>(n);
    }

    void finish() {
        if (layout_.numeric()) {
            const Catalogue c = catalogueFromBytes(layout_, numberBytes_, path_);
            writer_->head(c);
            for (const NumberRow& row : c.numberRows) writer_->numberRow(row);
            rows_ = c.rowCount();
        } else if (!headWritten_) {
            writeTextHead({});
        }
        writer_->end(rows_);
    }

private:
    // The head as the editor's reader sees the file; refused as it refuses the file.
    void writeTextHead(std::string_view firstBlock) {
        Catalogue head;
        head.layout = &layout_;
        head.header = decodeHeader(layout_, firstBlock, path_);
        requireCurrentVersion(layout_, head.header.version);
        if (layout_.kindNameOffset) {
            const bool lastName = describe(*kindOfFile(layout_, "")).kindNameRule == KindNameRule::LastRecordRead;
            head.kindName = lastName ? lastKindName_ : readShortString(firstBlock, *layout_.kindNameOffset, kKindNameCapacity);
        }
        writer_->head(head);
        headWritten_ = true;
    }

    const RecordLayout& layout_;
    TextOut& out_;
    std::unique_ptr<DocumentWriter> writer_;
    std::string path_;
    std::string lastKindName_;
    std::string numberBytes_;
    bool headWritten_ = false;
    int rows_ = 0;
};

std::string lastKindNameOf(const RecordLayout& layout, std::string_view lastRecord) {
    if (!layout.kindNameOffset || lastRecord.size() < static_cast<size_t>(layout.recordSize)) return {};
    return readShortString(lastRecord, *layout.kindNameOffset, kKindNameCapacity);
}

} // namespace

void exportFile(const std::string& path, const ExportForm& form, TextOut& out) {
    const RecordLayout& layout = layoutOfPath(path);
    const std::string lastRecord = layout.numeric() ? std::string() : readLastRecord(path, layout.recordSize);
    FileExport file(layout, form, out, path, lastKindNameOf(layout, lastRecord));
    readFileInBlocks(path, recordBlockSize(layout), [&file](std::string_view block) { file.feed(block); });
    file.finish();
}

void exportBytes(const RecordLayout& layout, std::string_view bytes, const ExportForm& form, TextOut& out) {
    const size_t records = bytes.size() / layout.recordSize;
    const std::string_view lastRecord =
        records ? bytes.substr((records - 1) * layout.recordSize, layout.recordSize) : std::string_view();
    FileExport file(layout, form, out, "", lastKindNameOf(layout, lastRecord));
    file.feed(bytes);
    file.finish();
}

ExportForm exportFormOf(const std::string& format, const Arguments& a) {
    if (format != "json" && format != "csv") usageError("--format tar json eller csv, inte '" + format + "'.");
    if (format == "json" && (a.has("--sep") || a.has("--decimal-comma")))
        usageError("--sep och --decimal-comma gäller bara --format csv.");
    return {format == "csv", csvStyleOf(a)};
}

int exportCommand(const Args& args) {
    const Arguments a(args, {{"--format", true}, {"--sep", true}, {"--decimal-comma", false}});
    if (a.helpWanted()) return printHelp("export");
    const std::string path = a.positionals(1, "Materialfilen (FIL)")[0];
    const ExportForm form = exportFormOf(a.value("--format").value_or("json"), a);
    TextOut out(standardOutputSink());
    exportFile(path, form, out);
    out.flush();
    return 0;
}

} // namespace belmora::cli
