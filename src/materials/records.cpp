/*
 * Describes each material file kind once, as a table of field offsets and types, and drives every
 * read and write from those tables. A file is a run of fixed-size records; the first record also
 * carries the version, two information lines and, where the layout has them, a kind name and a
 * drive pressure. Pipe and valve files decode whole into NumberRow values through
 * decodeNumberFile, while text kinds stream block by block through TextFileDecoder into packed
 * rows. RecordEncoder keeps one zeroed record buffer and rewrites only the field bytes for each
 * row, so each view it returns lasts only until the next call.
 */
#include "materials/records.h"

#include <cmath>
#include <stdexcept>

#include "materials/codec.h"
#include "platform/errors.h"
#include "platform/text.h"

namespace belmora {

namespace {

// A short string takes capacity + 1 bytes, a length byte at offset followed by the characters: the
// tap water Dim at 2 with capacity 8 ends at 10, so InvDiam starts at 11.
FieldSpec text(std::string_view name, int offset, int capacity) {
    return {.name = name, .offset = offset, .type = FieldType::ShortString, .capacity = capacity};
}

FieldSpec single(std::string_view name, int offset, StoreColumn column) {
    return {.name = name, .offset = offset, .type = FieldType::Single, .single = column};
}

// Dim is the Int16 right after the Int16 version at offset 0 of every record.
FieldSpec dim() {
    return {.name = "Dim", .offset = 2, .type = FieldType::Int16};
}

// Band fields of capacity 5 laid side by side from `offset`.
void addBands(std::vector<FieldSpec>& columns, const std::vector<std::string_view>& names, int offset) {
    // Each band takes six bytes, a length byte and five characters: the ten tap water bands from
    // 38 lie at 38, 44, ..., 92, and the last one ends with byte 97.
    for (size_t i = 0; i < names.size(); ++i) columns.push_back(text(names[i], offset + 6 * static_cast<int>(i), 5));
}

RecordLayout makePipe() {
    // In the layouts with a kind name, the tail has the same shape: info1, then info2 81 bytes
    // later (a length byte and 80 characters), then an 11-byte kind name. Here 68 + 81 = 149, 149
    // + 81 = 230 and 230 + 11 = 241, the record size.
    return {.family = FileFamily::Pipe, .familyName = "pipe", .contents = "rör för värme och kyla", .extension = ".rrm", .recordSize = 241, .version = 2,
            .columns = {dim(), single("InvDiam", 4, kInvDiam), single("MaxR", 56, kMaxR),
                        single("Ytrahet", 60, kYtrahet), single("KsiBojar", 64, kKsiBojar)},
            .info1Offset = 68, .info2Offset = 149, .kindNameOffset = 230, .drivKvsOffset = std::nullopt,
            .shortFileIsVersionZero = false, .blankInVersionMessage = true};
}

RecordLayout makeValve() {
    // Valves share the pipe's offsets for Dim, InvDiam and the tail, and keep a file-wide drive
    // pressure Single at offset 20, outside the columns.
    return {.family = FileFamily::Valve, .familyName = "valve", .contents = "ventiler", .extension = ".rvm", .recordSize = 241,
            .version = 2,
            .columns = {dim(), single("InvDiam", 4, kInvDiam), single("Kvs", 8, kKvs), single("MinKv", 12, kMinKv),
                        single("MaxKv", 16, kMaxKv), single("MinFlode", 24, kMinFlode),
                        single("MaxFlode", 28, kMaxFlode), single("MinTryck", 32, kMinTryck),
                        single("MaxTryck", 36, kMaxTryck), single("Ksi", 40, kKsi)},
            .info1Offset = 68, .info2Offset = 149, .kindNameOffset = 230, .drivKvsOffset = 20,
            .shortFileIsVersionZero = false, .blankInVersionMessage = true};
}

RecordLayout makeTapWater() {
    // Every tap water field, Dim too, is a short string, so these rows go to the grid as text;
    // with no kind name the record ends right after info2: 245 + 81 = 326.
    std::vector<FieldSpec> c{text("Dim", 2, 8), text("InvDiam", 11, 8), text("Ytrahet", 20, 8),
                             text("KsiBojar", 29, 8)};
    addBands(c, {"KvUtbFord", "KvEjUtbFord", "KvUtbKoppl", "KvEjUtbKoppl", "VvUtbFord", "VvEjUtbFord",
                 "VvUtbKoppl", "VvEjUtbKoppl", "VvcUtb", "VvcEjUtb"},
             38);
    return {.family = FileFamily::TapWater, .familyName = "tapwater", .contents = "tappvattenrör", .extension = ".wrm", .recordSize = 326,
            .version = 1, .columns = c, .info1Offset = 164, .info2Offset = 245, .kindNameOffset = std::nullopt,
            .drivKvsOffset = std::nullopt, .shortFileIsVersionZero = false, .blankInVersionMessage = false};
}

RecordLayout makeRadiator() {
    // Radiator, absorbent, duct and bend records each start with one name field followed by bands,
    // and for all four a file shorter than a record counts as version 0.
    std::vector<FieldSpec> c{text("Beteckning", 2, 30)};
    addBands(c, {"Hojd", "Bredd", "MaxEffekt", "Vattenvolym", "TilloppTemp", "ReturTemp", "RumsTemp", "NFaktor"},
             33);
    return {.family = FileFamily::Radiator, .familyName = "radiator", .contents = "radiatorer", .extension = ".trm", .recordSize = 266,
            .version = 1, .columns = c, .info1Offset = 93, .info2Offset = 174, .kindNameOffset = 255,
            .drivKvsOffset = std::nullopt, .shortFileIsVersionZero = true, .blankInVersionMessage = true};
}

RecordLayout makeAbsorbent() {
    std::vector<FieldSpec> c{text("Material", 2, 80)};
    addBands(c, {"Abs125", "Abs250", "Abs500", "Abs1000", "Abs2000", "Abs4000"}, 83);
    return {.family = FileFamily::Absorbent, .familyName = "absorbent", .contents = "ljudabsorbenter", .extension = ".lab", .recordSize = 310,
            .version = 1, .columns = c, .info1Offset = 137, .info2Offset = 218, .kindNameOffset = 299,
            .drivKvsOffset = std::nullopt, .shortFileIsVersionZero = true, .blankInVersionMessage = true};
}

RecordLayout makeDuct() {
    std::vector<FieldSpec> c{text("Dimension", 2, 12)};
    addBands(c, {"Isol", "C1", "a1_63", "a2_63", "a1_125", "a2_125", "a1_250", "a2_250", "a1_500", "a2_500",
                 "a1_1k", "a2_1k", "a1_2k", "a2_2k", "a1_4k", "a2_4k", "a1_8k", "a2_8k"},
             15);
    return {.family = FileFamily::Duct, .familyName = "duct", .contents = "kanaler", .extension = ".lm3", .recordSize = 314,
            .version = 1, .columns = c, .info1Offset = 141, .info2Offset = 222, .kindNameOffset = 303,
            .drivKvsOffset = std::nullopt, .shortFileIsVersionZero = true, .blankInVersionMessage = false};
}

RecordLayout makeBend() {
    std::vector<FieldSpec> c{text("FrittMatt", 2, 12)};
    addBands(c, {"IsolMin",  "Oisol_63",  "In_63",  "Ut_63",  "Oisol_125", "In_125", "Ut_125",
                 "Oisol_250", "In_250",   "Ut_250", "Oisol_500", "In_500",   "Ut_500", "Oisol_1k",
                 "In_1k",    "Ut_1k",     "Oisol_2k", "In_2k",   "Ut_2k",     "Oisol_4k", "In_4k",
                 "Ut_4k",    "Oisol_8k",  "In_8k",  "Ut_8k"},
             15);
    return {.family = FileFamily::Bend, .familyName = "bend", .contents = "kanalböjar", .extension = ".lm4", .recordSize = 356,
            .version = 1, .columns = c, .info1Offset = 183, .info2Offset = 264, .kindNameOffset = 345,
            .drivKvsOffset = std::nullopt, .shortFileIsVersionZero = true, .blankInVersionMessage = false};
}

// Integer division: 500 bytes of pipe records are two whole records (482 bytes), and the last 18
// bytes are ignored.
int wholeRecords(const RecordLayout& layout, std::string_view bytes) {
    return static_cast<int>(bytes.size() / layout.recordSize);
}

std::string_view recordAt(const RecordLayout& layout, std::string_view bytes, int index) {
    return bytes.substr(static_cast<size_t>(index) * layout.recordSize, layout.recordSize);
}

} // namespace

// Each layout is built on first use and kept for the whole run; function-local static
// initialisation runs only once, even with several threads.
const RecordLayout& pipeLayout() {
    static const RecordLayout l = makePipe();
    return l;
}
const RecordLayout& valveLayout() {
    static const RecordLayout l = makeValve();
    return l;
}
const RecordLayout& tapWaterLayout() {
    static const RecordLayout l = makeTapWater();
    return l;
}
const RecordLayout& radiatorLayout() {
    static const RecordLayout l = makeRadiator();
    return l;
}
const RecordLayout& absorbentLayout() {
    static const RecordLayout l = makeAbsorbent();
    return l;
}
const RecordLayout& ductLayout() {
    static const RecordLayout l = makeDuct();
    return l;
}
const RecordLayout& bendLayout() {
    static const RecordLayout l = makeBend();
    return l;
}

const std::vector<const RecordLayout*>& allLayouts() {
    static const std::vector<const RecordLayout*> all{&pipeLayout(),     &valveLayout(),     &tapWaterLayout(),
                                                      &radiatorLayout(), &absorbentLayout(), &ductLayout(),
                                                      &bendLayout()};
    return all;
}

// A linear search over the few columns. An unknown name is a programming error, so it throws
// logic_error rather than a file error, and column() relies on the reference pointing into
// columns.
const FieldSpec& RecordLayout::field(std::string_view name) const {
    for (const FieldSpec& f : columns)
        if (f.name == name) return f;
    throw std::logic_error("no field " + std::string(name) + " in the " + std::string(familyName) + " records");
}

const RecordLayout* layoutForExtension(std::string_view extension) {
    // The tables keep extensions in lower case, so ".RRM" finds the pipe layout.
    std::string lower = utf8Lower(std::string(extension));
    for (const RecordLayout* l : allLayouts())
        if (l->extension == lower) return l;
    return nullptr;
}

std::string versionMessage(const RecordLayout& layout, int version) {
    // For a version 1 pipe file this gives "Fil från programversion 1\r konvertering behövs",
    // while a tap water file gets no blank after the carriage return.
    return "Fil från programversion " + std::to_string(version) + "\r" +
           (layout.blankInVersionMessage ? " " : "") + "konvertering behövs";
}

FileHeader decodeHeader(const RecordLayout& layout, std::string_view bytes, const std::string& path) {
    FileHeader h;
    // A file without one whole record has no header to read: the kinds that allow this get version
    // 0 and empty information lines.
    if (wholeRecords(layout, bytes) == 0) {
        if (layout.shortFileIsVersionZero) return h;
        throw IoError(path, "Filen är kortare än en post (läsning efter filens slut).");
    }
    std::string_view first = recordAt(layout, bytes, 0);
    // The version is the Int16 at offset 0 of the first record, and TextFileDecoder compares it
    // with layout.version.
    h.version = readInt16(first, 0);
    h.info1 = readShortString(first, layout.info1Offset, kInfoCapacity);
    h.info2 = readShortString(first, layout.info2Offset, kInfoCapacity);
    return h;
}

NumberFile decodeNumberFile(const RecordLayout& layout, std::string_view bytes, const std::string& path) {
    NumberFile f;
    // For pipe and valve, decodeHeader throws on a file shorter than one record, so the first
    // record read below is a whole one.
    f.header = decodeHeader(layout, bytes, path);
    std::string_view first = recordAt(layout, bytes, 0);
    // The drive pressure and the kind name are read from the first record only.
    if (layout.drivKvsOffset) f.drivKvs = readSingle(first, *layout.drivKvsOffset);
    if (layout.kindNameOffset) f.kindName = readShortString(first, *layout.kindNameOffset, kKindNameCapacity);
    int n = wholeRecords(layout, bytes);
    f.rows.reserve(n);
    for (int i = 0; i < n; ++i) {
        std::string_view rec = recordAt(layout, bytes, i);
        NumberRow row;
        for (const FieldSpec& field : layout.columns) {
            // Every field that is not Int16 is read as a Single into its store column, so the
            // layout's fields must be Int16 or Single, as in pipe and valve.
            if (field.type == FieldType::Int16)
                row.dim = readInt16(rec, field.offset);
            else
                row.v[field.single] = readSingle(rec, field.offset);
        }
        f.rows.push_back(row);
    }
    return f;
}

// The block holds 4096 records, which is 241 * 4096 = 987136 bytes for pipes; since 4096 is a
// multiple of eight, so is the product.
size_t recordBlockSize(const RecordLayout& layout) {
    // A multiple of eight bytes as well, for the content hash.
    return static_cast<size_t>(layout.recordSize) * 4096;
}

void TextFileDecoder::feed(std::string_view block) {
    // The header comes from the first block that holds a whole record. A smaller block can only be
    // the whole file, and it leaves header_ empty, so header() then answers as for a short file.
    if (!header_) {
        if (wholeRecords(layout_, block) == 0) return;
        header_ = decodeHeader(layout_, block, {});
        if (layout_.kindNameOffset) firstKindName_ = readShortString(block, *layout_.kindNameOffset, kKindNameCapacity);
    }
    // Once the version differs, this block and every later one add no rows, so the editor refuses
    // the file without decoding it.
    if (rowsOf_ == RowsOf::CurrentVersion && header_->version != layout_.version) return;
    const int n = wholeRecords(layout_, block);
    for (int i = 0; i < n; ++i) {
        const auto* record = reinterpret_cast<const unsigned char*>(block.data()) + static_cast<size_t>(i) * layout_.recordSize;
        for (const FieldSpec& field : layout_.columns)
            row_.addAnsi(record + field.offset + 1, std::min<int>(record[field.offset], field.capacity));
        rows_.push_back(row_.take());
    }
    // Each block with records overwrites this, so after the last block it holds the kind name of
    // the file's last record.
    if (n > 0 && layout_.kindNameOffset)
        lastKindName_ = readShortString(recordAt(layout_, block, n - 1), *layout_.kindNameOffset, kKindNameCapacity);
}

FileHeader TextFileDecoder::header(const std::string& path) const {
    // If no whole record was ever fed, decodeHeader on empty bytes gives version 0 or throws an
    // IoError naming path.
    return header_ ? *header_ : decodeHeader(layout_, {}, path);
}

RecordEncoder::RecordEncoder(const RecordLayout& layout, const std::string& info1, const std::string& info2,
                             const std::string& kindName, float drivKvs)
    : layout_(layout), record_(layout.recordSize, '\0') {
    writeInt16(record_, 0, layout.version);
    writeShortString(record_, layout.info1Offset, kInfoCapacity, info1);
    writeShortString(record_, layout.info2Offset, kInfoCapacity, info2);
    if (layout.kindNameOffset) writeShortString(record_, *layout.kindNameOffset, kKindNameCapacity, kindName);
    if (layout.drivKvsOffset) writeSingle(record_, *layout.drivKvsOffset, drivKvs);
}

std::string_view RecordEncoder::number(const NumberRow& row) {
    for (const FieldSpec& field : layout_.columns) {
        if (field.type == FieldType::Int16)
            writeInt16(record_, field.offset, row.dim);
        else
            writeSingle(record_, field.offset, row.v[field.single]);
    }
    return record_;
}

std::string_view RecordEncoder::text(const PackedRow& row) {
    int c = 0;
    // Takes as many cells as the layout has columns, and c pairs each cell with its field in
    // order.
    row.forEachCell(static_cast<int>(layout_.columns.size()), [&](std::string_view cell) {
        const FieldSpec& field = layout_.columns[c++];
        // As writeShortString, zeroing only what the field's previous text left: the bytes of
        // the record beyond a field's length are zero already.
        char* length = record_.data() + field.offset;
        const auto before = static_cast<unsigned char>(*length);
        const size_t after = ansiInto(cell, length + 1, static_cast<size_t>(field.capacity));
        // A field that held "12345" and now gets "12" has its characters 3 to 5 set back to zero,
        // so no trace of the longer text stays behind.
        for (size_t i = after; i < before; ++i) length[1 + i] = '\0';
        *length = static_cast<char>(after);
    });
    return record_;
}

std::string encodeNumberFile(const RecordLayout& layout, const NumberFileContent& content) {
    RecordEncoder encoder(layout, content.info1, content.info2, content.kindName, content.drivKvs);
    std::string out;
    // With rowCount 0 the result is empty: the header lives inside the records, so no rows means
    // no header bytes.
    out.reserve(static_cast<size_t>(content.rowCount) * layout.recordSize);
    for (int i = 0; i < content.rowCount; ++i) out += encoder.number(content.rows[i]);
    return out;
}

std::string valveKindNameOf(std::string_view firstRecord) {
    // The valve layout has a kind name offset (230), so the optional holds a value here.
    return readShortString(firstRecord, *valveLayout().kindNameOffset, kKindNameCapacity);
}

std::optional<std::string> nonFiniteValueMessage(const RecordLayout& layout, const NumberRow* rows, int n) {
    for (int r = 0; r < n; ++r)
        for (size_t c = 0; c < layout.columns.size(); ++c) {
            const FieldSpec& field = layout.columns[c];
            // Dim and short strings are skipped; only Single fields can hold an infinity or a NaN.
            if (field.type == FieldType::Single && !std::isfinite(rows[r].v[field.single]))
                return "Rad " + std::to_string(r + 1) + ", kolumn " + std::to_string(c + 1) + " (" +
                       std::string(field.name) + "): värdet är inget ändligt tal.";
        }
    return std::nullopt;
}

} // namespace belmora
