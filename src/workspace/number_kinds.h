#pragma once
// The pipe and valve kinds: their rows live in the row store of twenty numeric rows and are
// shown formatted in the grid.
#include <array>
#include <string>
#include <vector>

#include "workspace/kind_branch.h"

namespace belmora {

enum class Entry { Int, Real, Thousandths, IntAsReal };

// One grid column of a numeric kind.
struct NumberColumn {
    std::array<const char*, 3> headers;
    int storeColumn; // kDimColumn or a StoreColumn
    double scale;    // shown value = stored value × scale
    int width, decimals;
    Entry entry;
};

class NumberKind : public KindBranch {
public:
    NumberKind(TMaterialdata& window, KindId kind) : KindBranch(window, kind) {}

    void prepareGrid() override;
    void writeHeaders() override;
    void read() override;
    void write() override;
    void show() override;
    void enterCell(int col, int row, const std::string& converted) override;
    void insertRow(int rad) override;
    void removeRow(int s) override;
    void columnWidths() override;
    bool usesGridStore() const override { return false; }

    virtual const std::vector<NumberColumn>& columns() const = 0;
    // The store columns the kind's rows carry when they move (besides Dim).
    virtual const std::vector<int>& movedColumns() const = 0;

protected:
    // Shows the refusal of a check and sets the check-failed flag.
    bool passOrRefuse(const std::optional<std::string>& refusal);
    NumberRow* storeRows() { return &w.state.rows[1]; }
    virtual void afterRead(const NumberFile&) {}
    virtual float drivKvsToWrite() { return 0; }
    // Values of the inserted store row that are set to zero.
    virtual std::vector<int> zeroedOnInsert() const;
};

class PipeKind : public NumberKind {
public:
    explicit PipeKind(TMaterialdata& window) : NumberKind(window, KindId::Pipe) {}
    bool check() override;
    void sort() override;
    const std::vector<NumberColumn>& columns() const override;
    const std::vector<int>& movedColumns() const override;

protected:
    std::vector<int> zeroedOnInsert() const override;
};

class ValveKind : public NumberKind {
public:
    ValveKind(TMaterialdata& window, KindId kind) : NumberKind(window, kind) {}
    bool check() override;
    void sort() override;
    const std::vector<NumberColumn>& columns() const override;
    const std::vector<int>& movedColumns() const override;

protected:
    void afterRead(const NumberFile& file) override;
    float drivKvsToWrite() override;
};

} // namespace belmora
