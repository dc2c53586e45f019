#pragma once
// What the main window edits: the rows, the fields written into every record with them (the
// information lines, the valves' drive pressure), the kind name its records get, the file they
// came from, and whether they differ from what was saved. Every change of the rows and the
// fields passes through here, in one place, so that the unsaved-changes state and the edit
// history can follow them. The pipe and valve rows live in a store of twenty numeric rows; the
// rows of the other kinds are texts, held here packed row by row, and the grid shows them (its
// data cells).
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "materials/kinds.h"
#include "materials/records.h"
#include "platform/widgets.h"

namespace belmora {

class Document {
public:
    // The grid shows the document's cells from now on.
    explicit Document(Grid& grid) : grid_(grid) { grid_.showCells(cells_); }

    using NumberStore = std::array<NumberRow, kMaxStoreRows + 1>; // rows 1 .. 20; row 0 unused

    // ---- What is edited ---------------------------------------------------------------------
    const NumberStore& rows() const { return rows_; }
    // Rows being edited (number kinds: of the store; the others count as their reader says).
    int rowCount() const { return rowCount_; }
    void setRowCount(int n) { rowCount_ = n; }
    const Grid& cells() const { return grid_; }

    std::string kindName;    // what the writer puts into the records
    std::string currentPath; // the file last read or written
    std::string currentName; // the name it was read or saved under
    bool savedFile = false;  // the name in the file-name box is a file of the kind

    bool unsavedChanges() const { return unsaved_; }
    void markChanged() { unsaved_ = true; }
    void forgetChanges() { unsaved_ = false; }
    // The rows were written to `path`.
    void markSaved(const std::string& path);

    // ---- The fields written with the rows ------------------------------------------------------
    enum class Field { Info1, Info2, DrivePressure };
    // The drive pressure as typed: it is read as a number only when the file is written.
    struct Fields {
        std::string info1, info2, drivePressure;
        bool operator==(const Fields&) const = default;
    };
    const Fields& fields() const { return fields_; }
    const std::string& field(Field f) const;
    // A new text, typed or set by the program, is a change like typing in a cell; an
    // information line keeps at most the characters a record holds.
    void setField(Field f, const std::string& text);
    // The file's information lines, as a reader takes them.
    void readFields(const FileHeader& header);
    // Told after every change of a field, so that its box shows it.
    std::function<void(Field)> onFieldChanged;

    // ---- Number kinds ---------------------------------------------------------------------
    // One empty row, as a kind's selection shows it.
    void resetNumberRows();
    void loadNumberRows(const std::vector<NumberRow>& rows);
    // A typed cell of store row `storeRow`; `converted` went through the decimal conversion.
    void enterNumberCell(const GridColumn& column, int storeRow, const std::string& converted, char separator);
    // An empty row at store row `newRow`; the rows from there move down (the last row falls off).
    void insertNumberRow(const KindDescription& kind, int newRow);
    // Store row `storeRow` goes; the rows below move up.
    void removeNumberRow(const KindDescription& kind, int storeRow);
    std::optional<std::string> checkNumberRows(const KindDescription& kind) const;
    void sortNumberRows(const KindDescription& kind);
    NumberFileContent numberContent() const;

    // ---- Text kinds (rows in the grid's data cells from `firstRow`) ------------------------
    TextRows textRows(int firstRow, int columns) const;
    void putTextRows(int firstRow, const TextRows& rows);
    // The rows of a file just read; `lastKindName` is that of its last record.
    void loadTextRows(const KindDescription& kind, std::vector<PackedRow> rows, const std::string& lastKindName,
                      DecimalMode mode);
    // An empty row after grid row `rad`.
    void insertTextRow(const KindDescription& kind, int rad);
    void removeTextRow(const KindDescription& kind, int gridRow);
    // A data cell was typed into; the grid holds its text already.
    void cellTyped() { unsaved_ = true; }
    // A cell written by the program for the user: the radiator list builder's rows, the
    // carry-down of the radiator grid. A cell that gets another text is a change like typing.
    void writeCell(int col, int row, std::string_view text);

    // ---- Whole states, for undo and redo -----------------------------------------------------
    // The row store and the grid's data rows (from `firstRow`) as they are.
    struct Snapshot {
        NumberStore rows{};
        int rowCount = 0;
        int gridRows = 0;
        std::vector<PackedRow> cells; // shared with the rows as they were, until these change
        bool operator==(const Snapshot&) const = default;
    };
    Snapshot snapshot(int firstRow) const;
    void restore(const Snapshot& state, int firstRow);

private:
    std::string& fieldText(Field f);

    Grid& grid_;
    GridCells cells_;
    NumberStore rows_{};
    int rowCount_ = 1;
    Fields fields_;
    bool unsaved_ = false;
};

} // namespace belmora
