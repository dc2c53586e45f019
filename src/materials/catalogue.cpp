#include "materials/catalogue.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "platform/long_work.h"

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

// The records the writer of the kind gives `head`'s number rows, or `textRows` with `head`'s
// information lines and kind name.
void writeCatalogueRecords(const Catalogue& head, std::span<const PackedRow> textRows, ByteSink& out) {
    const std::string kindName = head.layout->kindNameOffset ? kindNameToWrite(head) : std::string();
    RecordEncoder records(*head.layout, head.header.info1, head.header.info2, kindName, head.drivKvs);
    for (const NumberRow& row : head.numberRows) out.write(records.number(row));
    // A row without its first cell is empty (one with values is refused before): no record.
    for (const PackedRow& row : textRows)
        if (!row.cell(0).empty()) out.write(records.text(row));
}

} // namespace

std::string catalogueBytes(const Catalogue& c) {
    StringSink bytes;
    writeCatalogueRecords(c, c.textRows, bytes);
    return std::move(bytes.text);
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

// ---- Saving -------------------------------------------------------------------------------

namespace {

// A refusal on its way out of the stages; when it leaves a write, nothing is written.
struct Refused {
    SaveRefusal refusal;
};

std::string tooManyRowsMessage(int count) {
    return "Högst " + std::to_string(kMaxStoreRows) + " rader kan sparas i en fil av detta slag; här finns " +
           std::to_string(count) + ".";
}

void refuseTooManyRows(const HeldRows& rows) {
    const int count = rows.numberRowCount();
    if (count > kMaxStoreRows) throw Refused{{tooManyRowsMessage(count), std::nullopt}};
}

// The kind's own check of rows that all have their key; kinds without a check (radiators,
// absorbents, ducts, bends) pass.
std::optional<std::string> kindCheckRefusal(const KindDescription& kind, Catalogue& c, DecimalMode mode) {
    if (kind.checkNumbers) return kind.checkNumbers(kind.id, c.numberRows.data(), c.rowCount());
    if (!kind.checkTexts) return std::nullopt;
    TextRows texts = unpacked(c.textRows, static_cast<int>(kind.columns.size()));
    std::optional<std::string> refusal = kind.checkTexts(texts, mode);
    c.textRows = packed(texts);
    return refusal;
}

// The kind's order of rows. When a number cannot be read (ConversionError), the rows
// exchanged until then stay exchanged.
void sortByKind(const KindDescription& kind, Catalogue& c, DecimalMode mode) {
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

// A row with values but no key first, then the kind's check: the rows are only handed over for
// a check the kind has.
void refuseUnchecked(HeldRows& rows, DecimalMode mode) {
    const KindDescription& kind = rows.kind();
    if (auto row = firstRowWithoutKey(kind, rows.textRows())) throw Refused{{rowWithoutKeyMessage(kind, *row + 1), *row}};
    if (!kind.checkNumbers && !kind.checkTexts) return;
    std::optional<std::string> refusal;
    rows.change([&](Catalogue& c) { refusal = kindCheckRefusal(kind, c, mode); });
    if (refusal) throw Refused{{*refusal, std::nullopt}};
}

void sortRows(HeldRows& rows, DecimalMode mode) {
    const KindDescription& kind = rows.kind();
    if (!kind.sortNumbers && !kind.sortTexts) return;
    rows.change([&](Catalogue& c) { sortByKind(kind, c, mode); });
}

// The records on their way into the file, counted for the indicator of a long save; `records`
// is 0 when their number cannot be told.
class RecordsCounted : public ByteSink {
public:
    RecordsCounted(ByteSink& out, LongWork& work, size_t records) : out_(out), work_(work), records_(records) {}
    void write(std::string_view record) override {
        out_.write(record);
        work_.advance(++written_, records_);
    }

private:
    ByteSink& out_;
    LongWork& work_;
    size_t records_;
    size_t written_ = 0;
};

// Writes what `records` gives through the caller's writer, counted where a long save is shown.
bool writeRecords(const SaveSteps& steps, size_t recordCount, const std::function<void(ByteSink&)>& records) {
    if (!steps.work) return steps.writeFile(steps.path, records);
    LongWork work(*steps.work, "Sparar " + baseNameOf(steps.path) + extensionOf(steps.path));
    return steps.writeFile(steps.path, [&](ByteSink& out) {
        RecordsCounted counted(out, work, recordCount);
        records(counted);
    });
}

bool writeHeldRows(HeldRows& rows, const SaveSteps& steps) {
    const Catalogue& head = rows.toWrite();
    const std::span<const PackedRow> textRows = rows.textRows();
    return writeRecords(steps, head.numberRows.size() + textRows.size(),
                        [&](ByteSink& out) { writeCatalogueRecords(head, textRows, out); });
}

// Each row's record goes into the file as the row is read.
bool writeRowsAsRead(const RowReader& read, const SaveSteps& steps) {
    return writeRecords(steps, 0, [&](ByteSink& out) {
        std::optional<RecordEncoder> records; // made with the first row, when the head is known
        const KindDescription* kind = nullptr;
        int rowsRead = 0;
        read([&](const Catalogue& head, const PackedRow& row) {
            if (!records) {
                if (!savedAsTheRowsCome(*head.layout))
                    throw std::logic_error("rows that are checked or sorted are saved only when held");
                kind = &describe(kindOf(head));
                records.emplace(*head.layout, head.header.info1, head.header.info2,
                                head.layout->kindNameOffset ? kindNameToWrite(head) : std::string(), head.drivKvs);
            }
            if (hasValuesWithoutKey(*kind, row)) throw Refused{{rowWithoutKeyMessage(*kind, rowsRead + 1), rowsRead}};
            ++rowsRead;
            // A wholly empty row is no record.
            if (!row.cell(0).empty()) out.write(records->text(row));
        });
    });
}

void tidyForSaving(HeldRows& rows, DecimalMode mode, bool sorts) {
    refuseUnchecked(rows, mode);
    if (sorts) sortRows(rows, mode);
}

} // namespace

void throwRefusal(const SaveRefusal& refusal) {
    throw BelmoraError(refusal.message);
}

bool writeAtomically(const std::string& path, const std::function<void(ByteSink&)>& produce) {
    writeFileAtomically(path, produce);
    return true;
}

bool saveCatalogue(RowsToSave rows, const SaveSteps& steps) {
    try {
        HeldRows* held = rows.held();
        if (held) {
            refuseTooManyRows(*held);
            tidyForSaving(*held, steps.mode, steps.sorts);
        }
        if (steps.rowsTidied) steps.rowsTidied();
        return held ? writeHeldRows(*held, steps) : writeRowsAsRead(rows.reader(), steps);
    } catch (const Refused& r) {
        steps.refused(r.refusal);
        return false;
    }
}

bool checkAndSort(HeldRows& rows, DecimalMode mode, bool sorts, const RefusalReport& refused) {
    try {
        tidyForSaving(rows, mode, sorts);
        return true;
    } catch (const Refused& r) {
        refused(r.refusal);
        return false;
    }
}

void checkCatalogue(Catalogue& c, DecimalMode mode) {
    HeldCatalogue rows(c);
    checkAndSort(rows, mode, false, throwRefusal);
}

bool savedAsTheRowsCome(const RecordLayout& layout) {
    if (layout.numeric()) return false;
    const KindDescription& kind = describe(*kindOfFile(layout, ""));
    return !kind.checkTexts && !kind.sortTexts;
}

} // namespace belmora
