#include "materials/catalogue.h"

#include <algorithm>
#include <optional>

namespace belmora {

namespace {

// The kind name the editor's writer puts into every record: the kind's own, or for ducts and
// bends the name their file was read with.
std::string kindNameToWrite(const Catalogue& c) {
    const KindDescription& kind = describe(kindOf(c));
    if (kind.kindNameRule == KindNameRule::LastRecordRead && !c.kindName.empty()) return c.kindName;
    return std::string(kind.kindName);
}

class StringSink : public ByteSink {
public:
    void write(std::string_view bytes) override { text.append(bytes); }
    std::string text;
};

// The rows as the kinds' checks and sorts take them, and back.
TextRows unpacked(const std::vector<PackedRow>& rows, int columns) {
    TextRows texts;
    texts.reserve(rows.size());
    for (const PackedRow& row : rows) {
        std::vector<std::string>& cells = texts.emplace_back();
        row.forEachCell(columns, [&](std::string_view cell) { cells.emplace_back(cell); });
    }
    return texts;
}

std::vector<PackedRow> packed(const TextRows& texts) {
    std::vector<PackedRow> rows;
    rows.reserve(texts.size());
    RowBuilder row;
    for (const auto& cells : texts) {
        for (const std::string& cell : cells) row.add(cell);
        rows.push_back(row.take());
    }
    return rows;
}

} // namespace

void writeCatalogueRecords(const Catalogue& c, ByteSink& out) {
    writeCatalogueRecords(c, c.textRows, out);
}

void writeCatalogueRecords(const Catalogue& head, std::span<const PackedRow> textRows, ByteSink& out) {
    const std::string kindName = head.layout->kindNameOffset ? kindNameToWrite(head) : std::string();
    RecordEncoder records(*head.layout, head.header.info1, head.header.info2, kindName, head.drivKvs);
    for (const NumberRow& row : head.numberRows) out.write(records.number(row));
    // A row without its first cell is empty (one with values is refused before): no record.
    for (const PackedRow& row : textRows)
        if (!row.cell(0).empty()) out.write(records.text(row));
}

std::string catalogueBytes(const Catalogue& c) {
    StringSink bytes;
    writeCatalogueRecords(c, bytes);
    return std::move(bytes.text);
}

void sortCatalogue(Catalogue& c, DecimalMode mode) {
    const KindDescription& kind = describe(kindOf(c));
    if (kind.sortNumbers) kind.sortNumbers(kind.id, c.numberRows.data(), c.rowCount());
    if (!kind.sortTexts) return;
    TextRows texts = unpacked(c.textRows, static_cast<int>(kind.columns.size()));
    try {
        kind.sortTexts(texts, separatorOf(mode));
    } catch (const ConversionError&) {
        c.textRows = packed(texts);
        throw;
    }
    c.textRows = packed(texts);
}

int Catalogue::rowCount() const {
    return static_cast<int>(layout->numeric() ? numberRows.size() : textRows.size());
}

void requireCurrentVersion(const RecordLayout& layout, int version) {
    if (version != layout.version) throw FormatVersionError(versionMessage(layout, version));
}

KindId kindOf(const Catalogue& catalogue) {
    auto kind = kindOfFile(*catalogue.layout, catalogue.kindName);
    if (!kind)
        throw BelmoraError("Materialtypen \"" + catalogue.kindName + "\" är ingen ventiltyp (" + valveKindNames() +
                           ").");
    return *kind;
}

namespace {

Catalogue numberCatalogue(const RecordLayout& layout, std::string_view bytes, const std::string& path) {
    Catalogue c;
    c.layout = &layout;
    NumberFile file = decodeNumberFile(layout, bytes, path);
    c.header = std::move(file.header);
    c.kindName = std::move(file.kindName);
    c.drivKvs = file.drivKvs;
    c.numberRows = std::move(file.rows);
    return c;
}

Catalogue textCatalogue(const RecordLayout& layout, TextFileDecoder& file, const std::string& path) {
    Catalogue c;
    c.layout = &layout;
    c.header = file.header(path);
    // The name the editor's reader keeps: the last record's where the writer keeps it.
    const bool lastName = describe(*kindOfFile(layout, "")).kindNameRule == KindNameRule::LastRecordRead;
    c.kindName = lastName ? file.lastKindName() : file.firstKindName();
    c.textRows = std::move(file.rows());
    return c;
}

void requireReadable(const Catalogue& c, const std::string& path) {
    requireCurrentVersion(*c.layout, c.header.version);
    if (c.layout->numeric() && c.rowCount() > kMaxStoreRows)
        throw BelmoraError("Filen\r" + path + "\rhar " + std::to_string(c.rowCount()) + " rader. Högst " +
               std::to_string(kMaxStoreRows) + " rader kan visas,\rså filen öppnas inte.");
}

} // namespace

Catalogue readCatalogue(const std::string& path, const RecordLayout& layout) {
    if (layout.numeric()) return catalogueFromBytes(layout, readWholeFile(path), path);
    TextFileDecoder file(layout);
    readFileInBlocks(path, file.blockSize(), [&file](std::string_view block) { file.feed(block); });
    Catalogue c = textCatalogue(layout, file, path);
    requireReadable(c, path);
    return c;
}

Catalogue catalogueFromBytes(const RecordLayout& layout, std::string_view bytes, const std::string& path) {
    Catalogue c;
    if (layout.numeric()) {
        c = numberCatalogue(layout, bytes, path);
    } else {
        TextFileDecoder file(layout);
        file.feed(bytes);
        c = textCatalogue(layout, file, path);
    }
    requireReadable(c, path);
    return c;
}

bool hasValuesWithoutKey(const KindDescription& kind, const PackedRow& row) {
    if (!row.cell(0).empty()) return false;
    for (int col = 1; col < static_cast<int>(kind.columns.size()); ++col)
        if (!row.cell(col).empty()) return true;
    return false;
}

std::optional<int> firstRowWithoutKey(const KindDescription& kind, std::span<const PackedRow> rows) {
    for (size_t r = 0; r < rows.size(); ++r)
        if (hasValuesWithoutKey(kind, rows[r])) return static_cast<int>(r);
    return std::nullopt;
}

std::string rowWithoutKeyMessage(const KindDescription& kind, int row) {
    return "Rad " + std::to_string(row) + " har värden men " + std::string(kind.key.missing) + ". Skriv " +
           std::string(kind.key.one) + " eller ta bort raden.";
}

std::string rowWithoutKeyReason(const KindDescription& kind) {
    return "raden har värden men " + std::string(kind.key.missing) + "; skriv " + std::string(kind.key.one) +
           " eller ta bort raden";
}

// Kinds without a check (radiators, absorbents, ducts, bends) are refused only for a row
// without its key.
std::optional<std::string> catalogueRefusal(Catalogue& c, DecimalMode mode) {
    const KindDescription& kind = describe(kindOf(c));
    if (auto row = firstRowWithoutKey(kind, c.textRows)) return rowWithoutKeyMessage(kind, *row + 1);
    if (kind.checkNumbers) return kind.checkNumbers(kind.id, c.numberRows.data(), c.rowCount());
    if (!kind.checkTexts) return std::nullopt;
    TextRows texts = unpacked(c.textRows, static_cast<int>(kind.columns.size()));
    std::optional<std::string> refusal = kind.checkTexts(texts, mode);
    c.textRows = packed(texts);
    return refusal;
}

void checkCatalogue(Catalogue& c, DecimalMode mode) {
    if (auto refusal = catalogueRefusal(c, mode)) throw BelmoraError(*refusal);
}

void saveCatalogue(Catalogue& c, const std::string& path, DecimalMode mode) {
    if (c.layout->numeric() && c.rowCount() > kMaxStoreRows)
        throw BelmoraError("Högst " + std::to_string(kMaxStoreRows) + " rader kan sparas i en fil av detta slag; här finns " +
               std::to_string(c.rowCount()) + ".");
    checkCatalogue(c, mode);
    sortCatalogue(c, mode);
    writeFileAtomically(path, [&c](ByteSink& out) { writeCatalogueRecords(c, out); });
}

bool savedAsTheRowsCome(const RecordLayout& layout) {
    if (layout.numeric()) return false;
    const KindDescription& kind = describe(*kindOfFile(layout, ""));
    return !kind.checkTexts && !kind.sortTexts;
}

void saveRowsAsTheyCome(const std::string& path, const std::function<Catalogue(const TextRowSink&)>& read) {
    writeFileAtomically(path, [&read](ByteSink& out) {
        std::optional<RecordEncoder> records; // made with the first row, when the head is known
        const KindDescription* kind = nullptr;
        int rowsRead = 0;
        read([&](const Catalogue& head, const PackedRow& row) {
            if (!records) {
                records.emplace(*head.layout, head.header.info1, head.header.info2,
                                head.layout->kindNameOffset ? kindNameToWrite(head) : std::string(), head.drivKvs);
                kind = &describe(kindOf(head));
            }
            ++rowsRead;
            if (hasValuesWithoutKey(*kind, row)) throw BelmoraError(rowWithoutKeyMessage(*kind, rowsRead));
            // A wholly empty row is no record.
            if (row.cell(0).empty()) return;
            out.write(records->text(row));
        });
    });
}

} // namespace belmora
