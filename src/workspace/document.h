#pragma once
// What the main window edits: the rows, the fields written into every record with them (the
// information lines, the valves' drive pressure), the kind name its records get, the file they
// came from, and the history of its edits, which tells whether they differ from what was saved.
// Every change of the rows and the fields passes through here, in one place, and each function
// that changes them is an edit of its own, or a part of the edit that encloses it: nothing
// changes outside the history.
// The rows are the grid's rows below its header rows: one count of them, and one row table whose
// journal tells the history of every change. A row holds its texts as the grid shows them (the
// text kinds' rows themselves); a pipe or valve row holds beside them its numbers, the values
// saved, which its texts need not show exactly (a text as typed, a number with more digits than
// shown). Typing, adding and removing a row change the texts and numbers of the same rows, and
// undo and redo take both back and make both again. Numbers are kept for at most twenty rows; a
// row beyond the count keeps what it held.
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "materials/catalogue.h"
#include "materials/files.h"
#include "materials/kinds.h"
#include "materials/records.h"
#include "platform/row_table.h"
#include "platform/widgets.h"
#include "tools/rerate.h"
#include "workspace/edit_history.h"

namespace belmora {

// Why a file shown read-only is not changed or saved.
inline constexpr const char* kReadOnlyRefusal =
    "Filen redigeras av någon annan och visas skrivskyddad: ingenting ändras eller sparas här.";

class Document : public GridRows, private RowTableWithValues<NumberRow>::Journal {
    // The grid hears of the shown rows' changes once the outermost hold ends: of the one cell
    // when only one changed, else of all rows.
    class [[nodiscard]] Hold {
    public:
        explicit Hold(Document& doc) : doc_(doc) { ++doc_.holding_; }
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        Document& doc_;
    };

public:
    Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    // ---- The rows below the grid's header rows (row 0 first), always at least one -----------
    int rowCount() const { return rowCount_; }
    void setRowCount(int n);
    std::string_view cell(int col, int row) const { return rows_.cell(col, row); }
    // A pipe or valve row's numbers; zero in a row never given any.
    const NumberRow& numbers(int row) const { return rows_.values(row); }
    // Empties columns [0, columns) of rows [firstRow, lastRow], shown or not.
    void clearRows(int columns, int firstRow, int lastRow);
    // A cell typed by the user, or written by the program for the user: the radiator list
    // builder's rows, the carry-down of the radiator grid.
    void writeCell(int col, int row, std::string_view text);

    std::string kindName;    // what the writer puts into the records
    std::string currentPath; // the file last read or written
    std::string currentName; // the name it was read or saved under
    bool savedFile = false;  // the name in the file-name box is a file of the kind

    // The rows or fields differ from those of the file: the history is not where it was saved.
    bool unsavedChanges() const { return !history_.atSaved(); }
    // The rows were written to `path`.
    void markSaved(const std::string& path);

    // ---- The edit history ---------------------------------------------------------------------
    using MergeKey = EditHistory::MergeKey;
    // The changes made while it lives are one edit, recorded when the outermost one ends;
    // keystrokes in one cell or field pass the same `merge` and join one edit. On failure an
    // `OnFailure::Undo` change takes back what it made (a block goes in whole or not at all);
    // the others keep it as an edit.
    enum class OnFailure { Keep, Undo };
    // A place in the changes not yet recorded: how many rows, values and fields changes came before.
    struct Mark {
        size_t rows = 0, values = 0, fields = 0;
    };
    // Read-only, a change is refused (BelmoraError) before it begins; reading is not refused.
    void setReadOnly(bool readOnly) { readOnly_ = readOnly; }
    class [[nodiscard]] Change {
    public:
        explicit Change(Document& doc, std::optional<MergeKey> merge = std::nullopt,
                        OnFailure onFailure = OnFailure::Keep);
        ~Change();
        Change(const Change&) = delete;
        Change& operator=(const Change&) = delete;

    private:
        Document& doc_;
        std::optional<MergeKey> merge_;
        int exceptions_;
        Hold hold_;
        // Where the changes that a change that may be taken back makes begin.
        std::optional<Mark> before_;
    };
    // The rows are read again (or made empty) while it lives: what it changes is no edit, and
    // the history starts again from the rows and fields as they are when it ends.
    class [[nodiscard]] Reload {
    public:
        explicit Reload(Document& doc) : doc_(doc), hold_(doc) { ++doc_.reloading_; }
        ~Reload();
        Reload(const Reload&) = delete;
        Reload& operator=(const Reload&) = delete;

    private:
        Document& doc_;
        Hold hold_;
    };
    bool canUndo() const { return history_.canUndo(); }
    bool canRedo() const { return history_.canRedo(); }
    void undo();
    void redo();

    // ---- The files, as this editor last read or wrote them ------------------------------------
    // The readers and writers go through these: each file is remembered as it was read or
    // written, so that a file someone else has changed since is not replaced or deleted without
    // a question. A directory, device or pipe is refused instead of read.
    std::string readFile(const std::string& path);
    // The file in blocks of `blockSize` bytes, each handed to `block` as it is read.
    void readFile(const std::string& path, size_t blockSize, const std::function<void(std::string_view)>& block);
    // The bytes `produce` gives are written as they come. When someone else saves the file while
    // it is being written, `replaceChanged` is asked; false: nothing is written.
    [[nodiscard]] bool writeFile(const std::string& path, const std::function<void(ByteSink&)>& produce,
                                 const std::function<bool()>& replaceChanged);
    // Someone else has changed the file since it was read or written here: the early look,
    // which trusts what the system tells of an ordinary write and reads the file only otherwise.
    bool changedByOthers(const std::string& path) const;
    // The same, the bytes always compared: the last look before the file is deleted.
    bool bytesChangedByOthers(const std::string& path) const;
    // The file was deleted.
    void forgetFile(const std::string& path) { stamps_.erase(path); }

    // ---- The fields written with the rows ------------------------------------------------------
    enum class Field { Info1, Info2, DrivePressure };
    // The drive pressure as typed: it is read as a number only when the file is written.
    struct Fields {
        std::string info1, info2, drivePressure;
        bool operator==(const Fields&) const = default;
    };
    const Fields& fields() const { return fields_; }
    const std::string& field(Field f) const;
    // A new text, typed or set by the program; an information line keeps at most the
    // characters a record holds. Keystrokes in one field are one edit, as in a cell.
    void setField(Field f, const std::string& text);
    // The file's information lines, as a reader takes them.
    void readFields(const FileHeader& header);
    // Told after every change of a field, so that its box shows it.
    std::function<void(Field)> onFieldChanged;

    // ---- Number kinds: the rows' numbers, their texts formatted from them -------------------
    // One row of zeros, as a kind's selection shows it.
    void resetNumberRows();
    // Every row's texts formatted from its numbers by the kind's columns.
    void showNumberRows(const KindDescription& kind);
    // The rows of a file just read, or one row of zeros for none.
    void loadNumberRows(const std::vector<NumberRow>& rows);
    // The number of a cell of `row` typed; `converted` went through the decimal conversion.
    void enterNumberCell(const GridColumn& column, int row, const std::string& converted, char separator);
    // A new row at `newRow`: the rows from there move down the kind's values (the last row's
    // fall off) and `newRow` keeps those the kind leaves in place.
    void insertNumberRow(const KindDescription& kind, int newRow);
    // `row` goes: the rows below move up the kind's values and one row less is counted.
    void removeNumberRow(const KindDescription& kind, int row);

    // ---- Text kinds: the shown rows are the catalogue's ---------------------------------------
    std::span<const PackedRow> textRows() const;
    // The rows of a file just read; `lastKindName` is that of its last record.
    void loadTextRows(const KindDescription& kind, std::vector<PackedRow> rows, const std::string& lastKindName,
                      DecimalMode mode);
    // The rows and information lines of a catalogue read from another program's document
    // replace those shown, as one edit.
    void importRows(const KindDescription& kind, const Catalogue& catalogue, DecimalMode mode);
    // An empty row after shown row `after` (-1: before the first).
    void insertTextRow(const KindDescription& kind, int after);
    void removeTextRow(const KindDescription& kind, int row);
    // Whether a shown row holds text.
    bool hasRows() const;
    // Every radiator row re-rated to `target`, with the information lines that state the
    // rows' old system, as one edit; the rows refused stay as they were (numbered from 1).
    // Throws BelmoraError, changing nothing, when no row can be re-rated to `target` or an
    // information line would no longer fit.
    std::vector<RerateRefusal> rerateRadiatorRows(const TemperatureSystem& target, const RowProgress& progress = {});

    // ---- The rows as a catalogue: what the kind's check, sort and writer take ------------------
    // The fields and rows as a catalogue of `kind`: its number rows, and its text rows with
    // `withTextRows` (they share their texts with the document's until one of them changes).
    Catalogue catalogue(const KindDescription& kind, bool withTextRows) const;
    // The catalogue's rows, as a check or sort left them, become the rows; every row changed is
    // a change of the edit being made.
    void takeRows(const KindDescription& kind, const Catalogue& catalogue);

    // ---- Whole states, to compare ------------------------------------------------------------
    // The rows as they are: the texts of those counted, the numbers of all that may have some.
    struct Snapshot {
        int rowCount = 0;
        std::vector<PackedRow> cells; // shared with the rows as they were, until these change
        std::vector<NumberRow> numbers;
        bool operator==(const Snapshot&) const = default;
    };
    Snapshot snapshot() const;

private:
    // GridRows: the grid shows every row counted.
    int shownRowCount() const override { return rowCount_; }
    const PackedRow& shownRow(int r) const override { return rows_.row(r); }

    std::string& fieldText(Field f);
    void putField(int field, const std::string& text);
    void changeRowCount(int n);
    // A text kind's rows become the rows, read or imported.
    void putTextRows(const KindDescription& kind, std::vector<PackedRow> rows, const std::string& lastKindName,
                     DecimalMode mode);

    // The row table's journal: the rows' changes since the last recorded edit.
    void rowReplaced(int row, const PackedRow& before, const PackedRow& after) override;
    void rowsShifted(int from, int to, int delta, int cols, const PackedRow& overwritten) override;
    void valuesReplaced(int row, const NumberRow& before, const NumberRow& after) override;
    bool tracking() const { return reloading_ == 0 && !replaying_; }

    void shownRowChanged(int row, int col);
    void shownRowsChanged();

    // The changes made since the last recorded edit, as one edit.
    Edit takeChanges();
    void record(std::optional<MergeKey> merge);
    Mark mark() const { return {unrecorded_.rows.size(), unrecorded_.values.size(), unrecorded_.fields.size()}; }
    // Takes back the changes not yet recorded from `first` on.
    void takeBackSince(const Mark& first);
    // Each change of `edit` taken back, the last first, or made again, the first first.
    void revert(const Edit& edit);
    void apply(const Edit& edit);
    void startHistory();

    std::map<std::string, FileStamp> stamps_; // by path: each file as last read or written here
    RowTableWithValues<NumberRow> rows_;
    int rowCount_ = 1;
    int holding_ = 0;
    enum class Pending { Nothing, OneCell, AllRows };
    Pending pending_ = Pending::Nothing;
    int pendingRow_ = 0, pendingCol_ = 0;
    Fields fields_;
    EditHistory history_;
    Edit unrecorded_; // the changes not yet recorded, each as it was made
    // The first change a row's next change may join: none before a change that may be taken back.
    Mark joinsFrom_{};
    int changeDepth_ = 0;
    int reloading_ = 0;
    bool readOnly_ = false;
    bool replaying_ = false;
};

} // namespace belmora
