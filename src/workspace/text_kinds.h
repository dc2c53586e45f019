#pragma once
// Tap-water pipes, radiators, absorbents, ducts and duct bends: their rows are the texts of
// the grid cells, stored cell by cell as short strings. One branch serves all five; what
// differs between them is data of the kind table and a few small rules below.
#include "workspace/kind_branch.h"

namespace belmora {

class TextKind : public KindBranch {
public:
    TextKind(TMaterialdata& window, KindId kind) : KindBranch(window, kind) {}

    void prepareGrid() override;
    void writeHeaders() override;
    void read() override;
    bool check() override;
    void sort() override;
    void write() override;
    void insertRow(int rad) override;
    void removeRow(int s) override;
    void columnWidths() override;
    CellPaint paint(int col, int row) const override;

private:
    int columnCount() const { return info().columns; }
    int firstRow() const { return info().fixedRows; }
    void fillRows(TextFile& file);
    std::vector<std::vector<std::string>> dataRows() const;
    void putDataRows(const std::vector<std::vector<std::string>>& rows);
};

} // namespace belmora
