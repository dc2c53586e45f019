#pragma once
// One description per material kind, shared by the editor, the listings and belmora-cli: its
// records, its grid columns with their header texts and formats, and the rules in which the
// kinds differ, as data or as small strategies of the kind's own module.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "materials/kind_id.h"
#include "materials/numbers.h"
#include "materials/records.h"

namespace belmora {

class Grid;
class ScreenMetrics;

// The design program whose files a kind is; a host with one program shows only its kinds.
enum class DesignProgram { Pipes, TapWater, Heat, Acoustics };

// How a cell's text becomes a field value: typed into a number kind's cell, or read from a
// text kind's file.
enum class Entry { Int, Real, Thousandths, IntAsReal, Text, DecimalText };

struct GridColumn {
    std::vector<const char*> headers; // the texts of the fixed rows, top down
    const FieldSpec* field = nullptr; // number kinds: the field of the row store shown
    double scale = 1;                 // shown value = stored value × scale
    int width = 0;                    // shown as fixed(width, decimals)
    int decimals = 0;
    Entry entry = Entry::Text;
    bool holdsNumbers = false; // text kinds: its texts are numbers to a spreadsheet
};

// What the file list reads of each file of the kind's extension.
enum class FileList {
    NamesOnly,           // every name is listed
    FirstRecordReadable, // an unreadable file ends the list
    SameValveKind,       // only files whose first record names this valve kind
};
// What the file-name check does with an existing file of the typed name.
enum class NameCheck { ExistingFileIsSaved, OtherValveKindRefused };
// The kind name the writer puts into every record.
enum class KindNameRule { Own, LastRecordRead };
enum class Listing { None, Blank, Pipe, Valve, Radiator, Absorbent };

// How a data cell is painted besides the grid's standard painting.
enum class CellPaint { Standard, HeadingGreenCentred, EmptyRed };

using NumberCheck = std::optional<std::string> (*)(KindId, const NumberRow* rows, int n);
using NumberSort = void (*)(KindId, NumberRow* rows, int n);
using TextCheck = std::optional<std::string> (*)(TextRows& rows, DecimalMode mode);
using TextSort = void (*)(TextRows& rows, char localeSeparator);
using ColumnWidths = void (*)(Grid& grid, ScreenMetrics& metrics);
using PaintRule = CellPaint (*)(const Grid& grid, int col, int row);

struct KindDescription {
    KindId id;
    std::string_view buttonName; // `StrypVentilButton` …
    std::string_view caption;    // with its & mnemonic
    std::string_view kindName;   // written into the records
    int nameLength;              // characters of the file-name box
    const RecordLayout& layout;
    DesignProgram program;
    bool dormant = false; // its button is never shown
    int fixedRows = 3;
    std::vector<GridColumn> columns{};
    std::optional<int> rowLimit{}; // rows the editor holds

    // Number kinds: the store columns a row carries when rows move, and those an inserted
    // row starts from zero in.
    std::vector<int> carried{};
    std::vector<int> zeroedOnInsert{};
    NumberCheck checkNumbers = nullptr;
    NumberSort sortNumbers = nullptr;
    TextCheck checkTexts = nullptr;
    TextSort sortTexts = nullptr;

    FileList fileList = FileList::FirstRecordReadable;
    NameCheck nameCheck = NameCheck::ExistingFileIsSaved;
    KindNameRule kindNameRule = KindNameRule::Own;
    Listing listing = Listing::None;

    // The editor's behaviour for the kind.
    bool opensFromCommandLine = true;
    bool cellEntry = true;       // typed cells go into the rows
    bool hasBuilder = false;     // the radiator list builder works on its grid
    bool keepsDrivePressureText = false;
    bool startsWithOneRow = false;           // selecting it leaves one empty data row
    bool notesPathBeforeVersionCheck = true; // the file read counts as current even when refused
    bool emptyRowAfterRows = false;          // an empty row follows the rows read
    std::optional<int> insertCopiesFromColumn{}; // an inserted row copies these cells of the row above
    std::vector<int> copiedFromRowAbove{};        // selecting an empty cell of these columns copies it
    bool restoresRowAfterSave = false;
    bool sortsOnQuestionSave = true; // the unsaved-changes question sorts before it saves
    ColumnWidths columnWidths = nullptr;
    PaintRule paint = nullptr;
    // Text kinds: the first column names the row, and a row without a name is no record.
    // "Rad 4 har värden men {missing}. Skriv {one} eller ta bort raden."
    struct KeyWords {
        std::string_view missing; // "ingen beteckning"
        std::string_view one;     // "en beteckning"
    } key{};

    bool isValve() const { return layout.family == FileFamily::Valve; }
    bool numeric() const { return layout.numeric(); }
};

const std::vector<KindDescription>& kindTable();
const KindDescription& describe(KindId id);
// The valve kinds' names as a message lists them: "Stryp, Styr, FastKv, Diff eller Avst".
std::string valveKindNames();
// The valve kind whose kind name equals `name` without regard to case.
std::optional<KindId> valveKindByName(const std::string& name);
// The kind of a file of that layout: the valve kind its records name, the layout's one kind
// otherwise; none for a valve file naming no valve kind.
std::optional<KindId> kindOfFile(const RecordLayout& layout, const std::string& kindName);

// The most characters a number kind's cell text has.
inline constexpr size_t kCellCharacters = 10;
// The text a number kind's cell holds for a row of the store: the column's fixed text, or the
// most precise form of the number within ten characters.
std::string cellText(const GridColumn& column, const NumberRow& row);
// The same where `fits` also says what fits: what a cell too narrow for its text shows.
std::string cellTextWithin(const GridColumn& column, const NumberRow& row, const TextFits& fits);
// Puts a typed cell's text, after the decimal conversion, into the row; an empty text is 0.
// Throws ConversionError.
void enterCellText(const GridColumn& column, NumberRow& row, const std::string& converted, char separator);

// Field values as texts outside the grid (JSON, CSV), with `separator` as decimal separator.
// A number field exactly as stored: Dim as a whole number, a Single as the shortest decimal
// that reads back to the same value, in the stored unit ("0.0216" metres).
std::string fieldText(const FieldSpec& field, const NumberRow& row, char separator);
// The inverse, with cell entry's parsers (parseInt16; parseReal's grammar read into the
// nearest Single); digit groups ("1 200") are read, an empty text is 0. Throws
// ConversionError.
void enterFieldText(const FieldSpec& field, NumberRow& row, const std::string& text, char separator);

// -?[0-9]+(S[0-9]+)? for the separator S; `leadingZero` says whether "007" counts. Inline, as
// export asks it of every cell of a column of numbers.
inline bool isPlainNumber(std::string_view text, char separator, bool leadingZero) {
    auto digitsFrom = [&text](size_t i) {
        size_t n = 0;
        while (i + n < text.size() && text[i + n] >= '0' && text[i + n] <= '9') ++n;
        return n;
    };
    size_t i = !text.empty() && text[0] == '-' ? 1 : 0;
    const size_t whole = digitsFrom(i);
    if (whole == 0 || (!leadingZero && whole > 1 && text[i] == '0')) return false;
    i += whole;
    if (i == text.size()) return true;
    if (text[i] != separator) return false;
    const size_t fraction = digitsFrom(i + 1);
    return fraction > 0 && i + 1 + fraction == text.size();
}

// Whether a stored text is a number as JSON writes one, so that it can travel as a number
// and come back as the same text: -?(0|[1-9][0-9]*)(\.[0-9]+)? and nothing else (no blank,
// no plus sign, no exponent, no comma; "2.0" and "0.30" are numbers, "1,30" and " 600" not).
inline bool isCanonicalNumber(std::string_view text) {
    return isPlainNumber(text, '.', false);
}

// Whether a text is a number as a table whose decimal separator is `separator` writes one: a
// minus or none, digits, the separator and digits or nothing, an exponent or nothing; digit
// groups of a blank, a no-break space or a narrow one allowed ("055", "1 200,5", "5,5E-05"
// for a comma).
bool isNumberInForm(std::string_view text, char separator);
// A number of the other table form, where `separator` is the table's decimal separator: with
// the other decimal separator ("1,5" or "1,000" where it is the point, "1.000" where it is the
// comma) or in digit groups of it ("1,000.5", "1.000,5"); given back in the table's form
// ("1.5", "1.000", "1,000", "1000.5", "1000,5"). None for any other text. The design programs
// take a comma and a point alike for the decimal separator, so such a text stored as it is
// would mean another number than the table's.
std::optional<std::string> numberOfOtherForm(std::string_view text, char separator);

// A text kind's cell outside the grid: in a column of numbers a canonical number gets the
// decimal separator; every other text is as stored.
std::string exchangedText(const GridColumn& column, const std::string& stored, char separator);
// The inverse: in a column of numbers, a number in the form of that separator (see
// isNumberInForm) gets back its point and loses its digit groups ("1 200,5" → "1200.5",
// "5,5E-05" → "5.5E-05"); every other text is kept as it is. So a stored text for which
// storedText(exchangedText(t)) is not t ("1,30" or "1 200" in a table with a decimal comma)
// comes back as the same number written as the kind stores numbers.
std::string storedText(const GridColumn& column, const std::string& exchanged, char separator);
// True when storedText surely gives the text back as it is, found without making it; false
// says nothing (storedText may still give it back).
bool storedAsExchanged(const GridColumn& column, std::string_view exchanged, char separator);
// Whether a number in a column of numbers is longer than its field: cut to fit, it would be
// another number ("600000" → "60000"), so import refuses it instead.
bool numberLongerThanField(const GridColumn& column, const FieldSpec& field, std::string_view stored);
// The refusal's words for such a number.
std::string numberLongerThanFieldReason(const FieldSpec& field, std::string_view stored);

} // namespace belmora
