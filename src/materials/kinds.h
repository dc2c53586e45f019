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
// The editing row count after a text kind's file is read.
enum class RowCountAfterRead { Kept, RowsPlusOne, One };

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
    RowCountAfterRead rowCountAfterRead = RowCountAfterRead::Kept;
    std::optional<int> insertCopiesFromColumn{}; // an inserted row copies these cells of the row above
    std::vector<int> copiedFromRowAbove{};        // selecting an empty cell of these columns copies it
    bool restoresRowAfterSave = false;
    bool sortsOnQuestionSave = true; // the unsaved-changes question sorts before it saves
    ColumnWidths columnWidths = nullptr;
    PaintRule paint = nullptr;

    bool isValve() const { return layout.family == FileFamily::Valve; }
    bool numeric() const { return layout.numeric(); }
};

const std::vector<KindDescription>& kindTable();
const KindDescription& describe(KindId id);
// The valve kind whose kind name equals `name` without regard to case.
std::optional<KindId> valveKindByName(const std::string& name);
// The kind of a file of that layout: the valve kind its records name, the layout's one kind
// otherwise; none for a valve file naming no valve kind.
std::optional<KindId> kindOfFile(const RecordLayout& layout, const std::string& kindName);

// The text a number kind's cell shows for a row of the store.
std::string cellText(const GridColumn& column, const NumberRow& row);
// Puts a typed cell's text, after the decimal conversion, into the row; an empty text is 0.
// Throws ConversionError.
void enterCellText(const GridColumn& column, NumberRow& row, const std::string& converted, char separator);

} // namespace belmora
