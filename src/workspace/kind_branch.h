#pragma once
// One material kind's branch of the main window's operations: its headers, reader, check,
// sort, display, writer, cell entry, row insertion and removal, column widths and painting.
#include <string>

#include "materials/kinds.h"
#include "workspace/materialdata.h"

namespace belmora {

class KindBranch {
public:
    KindBranch(TMaterialdata& window, KindId kind) : w(window), kind(kind) {}
    virtual ~KindBranch() = default;

    const KindInfo& info() const { return kindInfo(kind); }

    // The grid shape and header cells of the kind (steps of the kind selection).
    virtual void prepareGrid() = 0;
    virtual void writeHeaders() = 0;
    // The reader of the file named in the file-name box.
    virtual void read() = 0;
    // The kind's check; true when the rows may be written. Sets the check-failed flag.
    virtual bool check() { return true; }
    virtual void sort() {}
    virtual void show() {}
    virtual void write() = 0;
    // A keystroke in a data cell; `converted` went through the decimal conversion.
    virtual void enterCell(int /*col*/, int /*row*/, const std::string& /*converted*/) {}
    virtual void insertRow(int rad) = 0;
    virtual void removeRow(int s) = 0;
    virtual void columnWidths() = 0;
    virtual CellPaint paint(int /*col*/, int /*row*/) const { return CellPaint::Standard; }
    // Rows live in the grid cells (true) or in the row store.
    virtual bool usesGridStore() const { return true; }

protected:
    TMaterialdata& w;
    KindId kind;
};

} // namespace belmora
