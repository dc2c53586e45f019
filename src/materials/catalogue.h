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
#include "platform/packed_row.h"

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
// The records the writer of the kind gives the catalogue, without check or sort, one after
// another into `out`.
void writeCatalogueRecords(const Catalogue& catalogue, ByteSink& out);
// The same with the text rows held elsewhere (the editor's document): the records of `head`'s
// number rows, or of `textRows` with `head`'s information lines and kind name.
void writeCatalogueRecords(const Catalogue& head, std::span<const PackedRow> textRows, ByteSink& out);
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

// The kind's validation: the kind's message when it refuses the rows. A row with values but no
// key is refused first, for every text kind. Tap-water cells get the
// decimal separator of `mode` (also when refused), as the editor's check gives them.
std::optional<std::string> catalogueRefusal(Catalogue& catalogue, DecimalMode mode);
// The same, a refusal thrown as BelmoraError.
void checkCatalogue(Catalogue& catalogue, DecimalMode mode);
// The kind's order of rows; kinds without a sort keep theirs. When a number cannot be read
// (ConversionError), the rows exchanged until then stay exchanged.
void sortCatalogue(Catalogue& catalogue, DecimalMode mode);

// What the editor's Save does: the kind's check, its sort, its writer, an atomic write. A
// refusal (BelmoraError) writes nothing. A catalogue without a record is an empty file, as the
// editor saves an emptied grid.
void saveCatalogue(Catalogue& catalogue, const std::string& path, DecimalMode mode);

// Whether saveCatalogue writes a catalogue of this layout row by row as the rows stand: a text
// kind without check or sort. Such rows need not be held to be saved.
bool savedAsTheRowsCome(const RecordLayout& layout);
// Takes each text row as it is read, with the catalogue read so far (its layout, information
// lines and kind name); the row is valid only during the call.
using TextRowSink = std::function<void(const Catalogue& head, const PackedRow& row)>;
// saveCatalogue for a layout saved as the rows come, without holding them: `read` reads the
// catalogue, handing each row to the sink, and returns it (without those rows). Each row's
// record goes into the temporary file as it comes. A failure of `read` or a row with values but
// no key writes nothing.
void saveRowsAsTheyCome(const std::string& path, const std::function<Catalogue(const TextRowSink&)>& read);

} // namespace belmora
