// What an edit costs in memory at a million rows: what it changed, not the catalogue.
#include "workspace_fixture.h"

#include <malloc.h>

using namespace belmora;
using namespace belmora::testing;

namespace {

size_t heapInUse() {
    return mallinfo2().uordblks;
}

} // namespace

TEST(EditMemory, ATypedCellAtAMillionRadiatorsKeepsAFewKilobytes) {
    TempDir dir;
    Workspace ws(dir);
    ws.click(KindId::Radiator);
    const KindDescription& radiator = describe(KindId::Radiator);
    constexpr int kRows = 1'000'000;
    {
        std::vector<PackedRow> rows;
        rows.reserve(kRows);
        RowBuilder builder;
        for (int i = 0; i < kRows; ++i) {
            for (const char* cell : {"PK-22-600-1000", "600", "1000", "1520", "5,8", "55", "45", "20", "1,33"})
                builder.add(cell);
            rows.push_back(builder.take());
        }
        ws->doc.loadTextRows(radiator, std::move(rows), "radiator", DecimalMode::Comma);
    }
    const int first = ws->firstDataRow();
    ASSERT_EQ(first + kRows, ws->StringGrid1.rowCount());

    // Each edit in its own cell, so that none joins another; the first one shows the rest.
    const std::vector<std::pair<int, int>> cells = {{0, 10}, {3, kRows / 2}, {8, kRows - 1}};
    for (const auto& [col, row] : cells) {
        const size_t before = heapInUse();
        ws.type(col, first + row, "ändrad");
        const size_t grown = heapInUse() - before;
        EXPECT_LT(grown, 4u * 1024) << "row " << row << ": " << grown << " bytes";
        EXPECT_EQ("ändrad", ws.cell(col, first + row));
    }
    EXPECT_TRUE(ws->doc.unsavedChanges());
    for (size_t i = 0; i < cells.size(); ++i) ws->undo();
    EXPECT_EQ("PK-22-600-1000", ws.cell(0, first + 10));
    EXPECT_EQ("1,33", ws.cell(8, first + kRows - 1));
    EXPECT_FALSE(ws->doc.unsavedChanges());
}
