#pragma once
// The record layouts of the material files, each described once as a table of fields.
// The editor's readers and writers, the listings and belmora-cli all work from these tables.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/packed_row.h"

namespace belmora {

enum class FieldType { Int16, Single, ShortString };

// The twelve Single columns of the row store shared by the pipe and valve kinds; the row's
// one Int16 field is its Dim.
enum StoreColumn : int {
    kInvDiam, kKvs, kMinKv, kMaxKv, kMinFlode, kMaxFlode, kMinTryck, kMaxTryck, kKsi,
    kMaxR, kYtrahet, kKsiBojar, kStoreSingles
};

struct FieldSpec {
    std::string_view name; // column name in exports
    int offset;
    FieldType type;
    int capacity = 0;                   // short strings only
    StoreColumn single = kStoreSingles; // Single fields only: their column of the row store
};

enum class FileFamily { Pipe, Valve, TapWater, Radiator, Absorbent, Duct, Bend };

struct RecordLayout {
    FileFamily family;
    std::string_view familyName; // "pipe", "valve", ... as in exports
    std::string_view contents;   // what its records are, in Swedish: "ventiler"
    std::string_view extension;  // ".rrm", in lower case
    int recordSize;
    int16_t version;
    std::vector<FieldSpec> columns; // the row's fields in column order
    int info1Offset;
    int info2Offset;
    std::optional<int> kindNameOffset; // none: the format carries no kind name
    std::optional<int> drivKvsOffset;  // none: no file-wide drive pressure
    // A file shorter than one record has version 0 (instead of being a read error).
    bool shortFileIsVersionZero;
    // The version message has a blank before "konvertering behövs".
    bool blankInVersionMessage;
    // Number kinds keep rows in the row store, text kinds in the grid.
    bool numeric() const { return family == FileFamily::Pipe || family == FileFamily::Valve; }
    // The field of that export name; the tables name every field they use.
    const FieldSpec& field(std::string_view name) const;
    // The column of the field of that export name.
    int column(std::string_view name) const { return static_cast<int>(&field(name) - columns.data()); }
};

constexpr int kInfoCapacity = 80;
constexpr int kKindNameCapacity = 10;

const RecordLayout& pipeLayout();
const RecordLayout& valveLayout();
const RecordLayout& tapWaterLayout();
const RecordLayout& radiatorLayout();
const RecordLayout& absorbentLayout();
const RecordLayout& ductLayout();
const RecordLayout& bendLayout();
// The layout of a file extension, compared without regard to case; nullptr when none.
const RecordLayout* layoutForExtension(std::string_view extension);
const std::vector<const RecordLayout*>& allLayouts();

constexpr int kMaxStoreRows = 20;

struct NumberRow {
    int16_t dim = 0;
    std::array<float, kStoreSingles> v{};
    // The value of a number field: Dim for the Int16 field, a Single column otherwise.
    double number(const FieldSpec& field) const {
        return field.type == FieldType::Int16 ? dim : static_cast<double>(v[field.single]);
    }
    bool operator==(const NumberRow&) const = default;
};

struct FileHeader {
    int16_t version = 0;
    std::string info1;
    std::string info2;
};

// The place of the first Single of rows[0 .. n-1] that is no finite number (infinite or NaN),
// as a message naming its row and column, both counted from 1; the design programs cannot
// compute with such a value.
std::optional<std::string> nonFiniteValueMessage(const RecordLayout& layout, const NumberRow* rows, int n);

struct NumberFile {
    FileHeader header;
    float drivKvs = 0;
    std::string kindName; // of the first record
    std::vector<NumberRow> rows;
};

using TextRows = std::vector<std::vector<std::string>>;

// "Fil från programversion N\r konvertering behövs" with or without the blank.
std::string versionMessage(const RecordLayout& layout, int version);

// Version and information lines of the first record. A file shorter than one record gives
// version 0 where the layout says so, and an IoError otherwise.
FileHeader decodeHeader(const RecordLayout& layout, std::string_view bytes, const std::string& path);
// Whole records only; bytes after the last whole record are ignored.
NumberFile decodeNumberFile(const RecordLayout& layout, std::string_view bytes, const std::string& path);

// Bytes of a file of the layout to read at a time: about a megabyte of whole records.
size_t recordBlockSize(const RecordLayout& layout);

// A text kind's file decoded straight into the packed rows the grid shows, each field from
// Windows-1252 to UTF-8 once, as its records come in: the file never has to be in memory whole.
// Whole records only; bytes after the last whole record are ignored.
class TextFileDecoder {
public:
    // Whose rows are decoded: the editor reads only a file of the layout's version and refuses
    // the others unread; a listing prints any file as it is stored.
    enum class RowsOf { CurrentVersion, AnyVersion };
    explicit TextFileDecoder(const RecordLayout& layout, RowsOf rowsOf = RowsOf::CurrentVersion)
        : layout_(layout), rowsOf_(rowsOf) {}
    // Bytes to hand over at a time: whole records.
    size_t blockSize() const { return recordBlockSize(layout_); }
    // The next bytes of the file, in order; every block but the last holds whole records.
    void feed(std::string_view block);
    // The file's version and information lines, as decodeHeader gives them; throws the same.
    FileHeader header(const std::string& path) const;
    // The rows: with RowsOf::CurrentVersion none when the version is another.
    std::vector<PackedRow>& rows() { return rows_; }
    const std::string& firstKindName() const { return firstKindName_; }
    const std::string& lastKindName() const { return lastKindName_; }

private:
    const RecordLayout& layout_;
    RowsOf rowsOf_;
    std::optional<FileHeader> header_;
    std::vector<PackedRow> rows_;
    std::string firstKindName_;
    std::string lastKindName_;
    RowBuilder row_;
};

// Encodes the records of one file one at a time; each carries the file's information lines,
// kind name and drive pressure, and zeros in every byte no field uses.
class RecordEncoder {
public:
    RecordEncoder(const RecordLayout& layout, const std::string& info1, const std::string& info2,
                  const std::string& kindName, float drivKvs = 0);
    // The record of a pipe or valve row; valid until the next record is encoded.
    std::string_view number(const NumberRow& row);
    // The record of a text row; valid until the next record is encoded. A file holds a record
    // only for each row whose first cell is not empty.
    std::string_view text(const PackedRow& row);

private:
    const RecordLayout& layout_;
    std::string record_;
};

struct NumberFileContent {
    std::string info1, info2;
    float drivKvs = 0;
    std::string kindName;
    const NumberRow* rows = nullptr;
    int rowCount = 0;
};
std::string encodeNumberFile(const RecordLayout& layout, const NumberFileContent& content);

// The kind name of a valve file's first record, as stored.
std::string valveKindNameOf(std::string_view firstRecord);

} // namespace belmora
