/*
 * Moves a catalogue between a material file's bytes and its rows in memory, and guards what is
 * saved. Reading picks the record layout from the path's extension, decodes numeric or text
 * records, and rejects a wrong version or too many numeric rows. Saving limits the rows, runs the
 * kind's check and sort, encodes the rows and writes the file atomically. kindOf finds the kind's
 * description from the layout and the kind name. That description supplies the kind-name rule, the
 * checks and the sorts, so a name matching no kind is refused at the first step that needs the
 * description.
 */
#include "cli/catalogue.h"

#include <algorithm>

#include "cli/failure.h"
#include "materials/files.h"

namespace belmora::cli {

namespace {

class TextRowsSource : public TextRowSource {
public:
    // Only a reference is held, so the rows must outlive the source; catalogueBytes uses it within
    // one expression.
    explicit TextRowsSource(const TextRows& rows) : rows_(rows) {}
    int rowCount() const override { return static_cast<int>(rows_.size()); }
    const std::string& cell(int row, int col) const override { return rows_[row][col]; }

private:
    const TextRows& rows_;
};

// The kind name the editor's writer puts into every record: the kind's own, or for ducts and
// bends the name their file was read with.
std::string kindNameToWrite(const Catalogue& c) {
    const KindDescription& kind = describe(kindOf(c));
    // A duct file read with some name gets that name written back. An empty name read falls back
    // to the kind's own.
    if (kind.kindNameRule == KindNameRule::LastRecordRead && !c.kindName.empty()) return c.kindName;
    return std::string(kind.kindName);
}

} // namespace

std::string catalogueBytes(const Catalogue& c) {
    if (c.layout->numeric()) {
        NumberFileContent content;
        content.info1 = c.header.info1;
        content.info2 = c.header.info2;
        content.drivKvs = c.drivKvs;
        content.kindName = kindNameToWrite(c);
        // The content points into numberRows instead of copying them, so the rows must not change
        // before encoding.
        content.rows = c.numberRows.data();
        content.rowCount = static_cast<int>(c.numberRows.size());
        return encodeNumberFile(*c.layout, content);
    }
    // A layout without a kind-name offset gets an empty name and skips the kind lookup, including
    // its refusal.
    const std::string kindName = c.layout->kindNameOffset ? kindNameToWrite(c) : std::string();
    return encodeTextFile(*c.layout, TextRowsSource(c.textRows), c.header.info1, c.header.info2, kindName);
}

namespace {

// Kinds without a sort keep the order of their rows.
void sortCatalogue(Catalogue& c, DecimalMode mode) {
    const KindDescription& kind = describe(kindOf(c));
    // Number rows are sorted in place through their data pointer; text rows are sorted with the
    // separator of the decimal mode.
    if (kind.sortNumbers) kind.sortNumbers(kind.id, c.numberRows.data(), c.rowCount());
    if (kind.sortTexts) kind.sortTexts(c.textRows, separatorOf(mode));
}

} // namespace

// Counts the row vector that matches the layout: number rows for a numeric layout, text rows
// otherwise.
int Catalogue::rowCount() const {
    return static_cast<int>(layout->numeric() ? numberRows.size() : textRows.size());
}

const RecordLayout& layoutOfPath(const std::string& path) {
    const RecordLayout* layout = layoutForExtension(extensionOf(path));
    if (!layout)
        usageError("'" + path + "' har ingen materialfils filändelse (.rrm, .rvm, .wrm, .trm, .lab, .lm3, .lm4).");
    return *layout;
}

KindId kindOf(const Catalogue& catalogue) {
    auto kind = kindOfFile(*catalogue.layout, catalogue.kindName);
    if (!kind)
        refuse("Materialtypen \"" + catalogue.kindName +
               "\" är ingen ventiltyp (Stryp, Styr, FastKv, Diff eller Avst).");
    return *kind;
}

Catalogue readCatalogue(const std::string& path) {
    const RecordLayout& layout = layoutOfPath(path);
    return catalogueFromBytes(layout, readWholeFile(path), path);
}

Catalogue catalogueFromBytes(const RecordLayout& layout, std::string_view bytes, const std::string& path) {
    Catalogue c;
    c.layout = &layout;
    if (c.layout->numeric()) {
        NumberFile file = decodeNumberFile(*c.layout, bytes, path);
        c.header = std::move(file.header);
        c.kindName = std::move(file.kindName);
        c.drivKvs = file.drivKvs;
        c.numberRows = std::move(file.rows);
    } else {
        TextFile file = decodeTextFile(*c.layout, bytes, path);
        c.header = std::move(file.header);
        // The name the editor's reader keeps: the last record's where the writer keeps it.
        const bool lastName = describe(*kindOfFile(*c.layout, "")).kindNameRule == KindNameRule::LastRecordRead;
        c.kindName = std::move(lastName ? file.lastKindName : file.firstKindName);
        c.textRows = std::move(file.rows);
    }
    // A version mismatch ends with ExitCode::FileError rather than a refusal.
    if (c.header.version != c.layout->version)
        throw Failure(ExitCode::FileError, versionMessage(*c.layout, c.header.version));
    // Only numeric catalogues are capped at kMaxStoreRows when read; a text file of any length is
    // read.
    if (c.layout->numeric() && c.rowCount() > kMaxStoreRows)
        refuse("Filen\r" + path + "\rhar " + std::to_string(c.rowCount()) + " rader. Högst " +
               std::to_string(kMaxStoreRows) + " rader kan visas,\rså filen öppnas inte.");
    return c;
}

// Kinds without a check (radiators, absorbents, ducts, bends) are never refused.
void checkCatalogue(Catalogue& c, DecimalMode mode) {
    const KindDescription& kind = describe(kindOf(c));
    std::optional<std::string> refusal;
    if (kind.checkNumbers) refusal = kind.checkNumbers(kind.id, c.numberRows.data(), c.rowCount());
    if (kind.checkTexts) refusal = kind.checkTexts(c.textRows, mode);
    // With no refusal the optional is empty and the save goes on.
    if (refusal) refuse(*refusal);
}

void saveCatalogue(Catalogue& c, const std::string& path, DecimalMode mode) {
    // The row limit is tested before the kind's check sees the rows.
    if (c.layout->numeric() && c.rowCount() > kMaxStoreRows)
        refuse("Högst " + std::to_string(kMaxStoreRows) + " rader kan sparas i en fil av detta slag; här finns " +
               std::to_string(c.rowCount()) + ".");
    checkCatalogue(c, mode);
    // Sorting changes the catalogue itself, which is why saveCatalogue takes it by non-const
    // reference.
    sortCatalogue(c, mode);
    const std::string bytes = catalogueBytes(c);
    // An empty file could not be read back, and it would replace a catalogue that could.
    if (bytes.empty())
        refuse(c.layout->numeric() ? std::string("Ingen rad att spara.")
                                   : "Ingen rad att spara: en rad sparas bara när dess första kolumn (" +
                                         std::string(c.layout->columns.front().name) + ") inte är tom.");
    // The bytes go to the file only after the limit, the check and the empty-file test have all
    // passed.
    writeFileAtomically(path, bytes);
}

} // namespace belmora::cli
