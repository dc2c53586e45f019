#pragma once
// A material file as the programs hold it: the content the reader of its kind gives, and the
// way back to disk through the kind's check, sort and writer.
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "materials/files.h"
#include "materials/kinds.h"
#include "materials/numbers.h"
#include "materials/records.h"
#include "platform/errors.h"
#include "platform/file_io.h"
#include "platform/packed_row.h"
#include "platform/ports.h"

namespace belmora {

struct Catalogue {
    const RecordLayout* layout = nullptr;
    FileHeader header;
    std::string kindName; // as the reader keeps it; tap-water files carry none
    float drivKvs = 0;    // valves
    std::vector<NumberRow> numberRows; // pipes and valves
    std::vector<PackedRow> textRows;   // the other kinds, a cell per field

    int rowCount() const;
};

// A file written by another version of the format; the message is the one the editor shows.
class FormatVersionError : public BelmoraError {
public:
    using BelmoraError::BelmoraError;
};

// The catalogue's kind: for valves the kind it names. Throws BelmoraError when that is no
// valve kind.
KindId kindOf(const Catalogue& catalogue);
// Throws FormatVersionError for a file of another format version.
void requireCurrentVersion(const RecordLayout& layout, int version);

// Reads the file as the editor's reader of its kind does: the version of the first record
// must be the format's, whole records only, at most twenty rows for pipes and valves. A text
// kind's file is read a block at a time, never whole.
// Throws IoError for a missing or unreadable file, FormatVersionError for another format
// version and BelmoraError for too many rows.
Catalogue readCatalogue(const std::string& path, const RecordLayout& layout);
// The same for the bytes of a file of that layout; `path` names it in messages.
Catalogue catalogueFromBytes(const RecordLayout& layout, std::string_view bytes, const std::string& path);
// The records the writer of the kind gives the catalogue, without check or sort.
std::string catalogueBytes(const Catalogue& catalogue);

// A text kind's row that holds values but no name in its first column: the design programs
// could not name it, so it is refused rather than left out. Only a wholly empty row is no record.
bool hasValuesWithoutKey(const KindDescription& kind, const PackedRow& row);
// The first such row of `rows` (counted from 0), if any.
std::optional<int> firstRowWithoutKey(const KindDescription& kind, std::span<const PackedRow> rows);
// "Rad 4 har värden men ingen beteckning. Skriv en beteckning eller ta bort raden." for row
// `row` counted from 1.
std::string rowWithoutKeyMessage(const KindDescription& kind, int row);
// The same words for a place an import names itself: "raden har värden men ingen beteckning;
// skriv en beteckning eller ta bort raden".
std::string rowWithoutKeyReason(const KindDescription& kind);

// ---- Saving: one pipeline for the editor and belmora-cli ------------------------------------
// A save runs its stages in this order: the number kinds' limit of rows, the refusal of a row
// with values but no key, the kind's check, its sort, the kind's writer into the file. A
// refusal writes nothing.

// Why a save writes nothing.
struct SaveRefusal {
    std::string message;
    // The row with values but no key (counted from 0), when that is why.
    std::optional<int> rowWithoutKey;
};
using RefusalReport = std::function<void(const SaveRefusal&)>;
// belmora-cli's report of a refusal: BelmoraError with its message.
[[noreturn]] void throwRefusal(const SaveRefusal& refusal);

// Rows a save holds, wherever its caller keeps them: the stages read them, and the kind's
// check and sort change them.
class HeldRows {
public:
    virtual ~HeldRows() = default;
    virtual const KindDescription& kind() const = 0;
    virtual int numberRowCount() const = 0;
    // None for the number kinds.
    virtual std::span<const PackedRow> textRows() const = 0;
    // Runs `stage` on the rows as one catalogue; what it leaves stays, also when it throws (a
    // sort stopped by a number it cannot read keeps the rows it exchanged until then).
    virtual void change(const std::function<void(Catalogue&)>& stage) = 0;
    // The head and number rows to write, asked once the rows are checked and sorted; the text
    // rows written are textRows().
    virtual const Catalogue& toWrite() = 0;
};

// A catalogue held whole, as belmora-cli reads it.
class HeldCatalogue final : public HeldRows {
public:
    explicit HeldCatalogue(Catalogue& catalogue) : c_(catalogue) {}
    // Throws BelmoraError for a valve file whose kind name is no valve kind.
    const KindDescription& kind() const override { return describe(kindOf(c_)); }
    int numberRowCount() const override { return static_cast<int>(c_.numberRows.size()); }
    std::span<const PackedRow> textRows() const override { return c_.textRows; }
    void change(const std::function<void(Catalogue&)>& stage) override { stage(c_); }
    const Catalogue& toWrite() override { return c_; }

private:
    Catalogue& c_;
};

// Takes each text row as it is read, with the catalogue read so far (its layout, information
// lines and kind name); the row is valid only during the call.
using TextRowSink = std::function<void(const Catalogue& head, const PackedRow& row)>;
// Reads a catalogue, handing each text row to the sink instead of keeping it, and returns it
// without those rows.
using RowReader = std::function<Catalogue(const TextRowSink&)>;

// The rows a save takes: held (a catalogue, or rows held elsewhere, as the editor's document
// holds them), or read as they come, each row's record written as it is read and never held.
// Only a layout savedAsTheRowsCome may be saved as its rows are read.
class RowsToSave {
public:
    RowsToSave(Catalogue& catalogue) : whole_(std::in_place, catalogue) {}
    RowsToSave(HeldRows& rows) : held_(&rows) {}
    RowsToSave(RowReader read) : read_(std::move(read)) {}

    // Null for rows read as they come.
    HeldRows* held() { return whole_ ? &*whole_ : held_; }
    const RowReader& reader() const { return read_; }

private:
    std::optional<HeldCatalogue> whole_;
    HeldRows* held_ = nullptr;
    RowReader read_;
};

// Writes the bytes `produce` gives into `path`; false when nothing was written.
using FileWriter = std::function<bool(const std::string& path, const std::function<void(ByteSink&)>& produce)>;
// writeFileAtomically; always true.
bool writeAtomically(const std::string& path, const std::function<void(ByteSink&)>& produce);

// What a save takes from its caller besides the rows.
struct SaveSteps {
    std::string path;
    // The decimal separator the check gives tap-water cells and the sort reads.
    DecimalMode mode = DecimalMode::Point;
    // The kind's sort; the editor's question about unsaved edits saves without it.
    bool sorts = true;
    RefusalReport refused = throwRefusal;
    // Runs once the rows are checked and sorted, before they are written (the editor shows them).
    std::function<void()> rowsTidied = {};
    FileWriter writeFile = writeAtomically;
    // Where a long save shows "Sparar <file>" and how far its records have come; none in belmora-cli.
    WorkIndicator* work = nullptr;
};

// Saves the rows by the stages above; true when the file was written. A catalogue without a
// record is an empty file, as the editor saves an emptied grid.
bool saveCatalogue(RowsToSave rows, const SaveSteps& steps);
// The check and, with `sorts`, the sort of a save, on their own: false, after `refused`, when
// the check refuses the rows.
bool checkAndSort(HeldRows& rows, DecimalMode mode, bool sorts, const RefusalReport& refused);
// The check of a save on its own, a refusal thrown as BelmoraError. Tap-water cells get the
// decimal separator of `mode` (also when refused), as the editor's check gives them.
void checkCatalogue(Catalogue& catalogue, DecimalMode mode);

// Whether a catalogue of this layout is written row by row as the rows stand: a text kind
// without check or sort. Such rows need not be held to be saved.
bool savedAsTheRowsCome(const RecordLayout& layout);

} // namespace belmora
