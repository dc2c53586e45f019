/*
 * Tests of TInmatnHlp, which builds a series of radiator rows from a model row and writes them
 * into the main window's radiator grid. The model row is typed into StringGrid1, one data row of
 * 11 cells, with more values in StringGrid2, whose cell (3, 2) holds the exponent; GranskaClick
 * shows the designation and SkapaButtonClick writes one row per count of the range.
 * FakeRadiatorHost stands for the main window: a 9-column grid under 3 fixed rows that inserts
 * rows as asked and formats decimals in a chosen mode. The tests check designations, computed
 * columns, count padding, width styles, column moves, where the rows go, refusals, cell colouring
 * and column widths.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "materials/numbers.h"
#include "platform/fakes.h"
#include "tools/inmatnhlp.h"

using namespace belmora;

namespace {

// The main window as the builder sees it: a radiator grid of 9 columns under 3 header rows,
// and the radiator kind's row insertion.
class FakeRadiatorHost : public RadiatorGridHost {
public:
    Grid grid;
    bool radiator = true;
    // Counts the calls to LaegTillRad.
    int insertions = 0;

    // The three fixed rows plus one empty data row, the row the builder fills before it asks for
    // more.
    explicit FakeRadiatorHost(DecimalMode mode) : mode_(mode) {
        grid.setColCount(9);
        grid.setFixedRows(3);
        grid.setRowCount(4);
    }

    Grid& radiatorGrid() override { return grid; }
    // Adds a row at the end, shifts rows rad + 1 onward down by one over all 9 columns, and clears
    // row rad + 1 for the builder.
    void LaegTillRad(int rad) override {
        ++insertions;
        grid.setRowCount(grid.rowCount() + 1);
        grid.shiftRows(rad + 1, grid.rowCount() - 1, +1, 9);
        grid.clearCells(0, 8, rad + 1, rad + 1);
    }
    // Formats in this host's decimal mode, not the platform's separator; the volume test sets both
    // together.
    std::string DecimalFormat(const std::string& text) const override { return belmora::DecimalFormat(text, mode_); }
    bool radiatorKindSelected() const override { return radiator; }

    std::vector<std::string> row(int r) const {
        std::vector<std::string> cells;
        for (int c = 0; c < 9; ++c) cells.emplace_back(grid.cell(c, r));
        return cells;
    }
    // Column 0 of each data row; a grid with no built rows still gives one empty string.
    std::vector<std::string> designations() const {
        std::vector<std::string> out;
        for (int r = grid.fixedRows(); r < grid.rowCount(); ++r) out.emplace_back(grid.cell(0, r));
        return out;
    }

private:
    DecimalMode mode_;
};

// Columns of the designation grid where the window starts them.
enum Col { Type, Sep1, Count, Sep2, Shown, Hidden, Sep3, Height, Sep4, Output, Volume };

using Rows = std::vector<std::vector<std::string>>;

class Builder : public ::testing::Test {
protected:
    // A comma separator, to match the host's comma mode.
    FakePlatform fake{','};
    FakeRadiatorHost host{DecimalMode::Comma};
    TInmatnHlp builder{fake.platform(), host};

    // Types into the builder's data row of StringGrid1.
    void type(int col, const std::string& text) { builder.StringGrid1.editCell(col, builder.dataRow(), text); }
    // PK / - / 4-6 / - / 45 / - / 600 / 80,5 / 0,26, exponent 1,3.
    void typeModel() {
        const std::array<const char*, 11> cells = {"PK", "-", "4-6", "-", "45", "", "-", "600", "", "80,5", "0,26"};
        for (int col = 0; col < 11; ++col) type(col, cells[col]);
        builder.StringGrid2.editCell(3, 2, "1,3");
    }
    // Reads the caption after a click, since typing alone does not refresh it.
    std::string preview() {
        builder.GranskaClick();
        return builder.Granska.caption;
    }
    Rows dataRows() const {
        Rows rows;
        for (int r = host.grid.fixedRows(); r < host.grid.rowCount(); ++r) rows.push_back(host.row(r));
        return rows;
    }
};

} // namespace

TEST_F(Builder, WritesTheWorkedExampleInAscendingCountOrder) {
    // Before anything is chosen the preview shows dots.
    EXPECT_EQ("................", builder.Granska.caption);
    typeModel();
    EXPECT_EQ("PK-4-45-600", preview());
    builder.SkapaButtonClick();
    // Counts 4, 5 and 6 times the per-section values: widths 4 × 45 = 180, 225, 270; outputs 4 ×
    // 80.5 = 322, 402.5 shown as 402, 483; volumes 4 × 0.26 = 1.04 shown as 1,0, then 1,3 and 1,6.
    // The last four columns come from the second grid.
    EXPECT_EQ((Rows{{"PK-4-45-600", "600", "180", "322", "1,0", "55", "45", "20", "1,3"},
                    {"PK-5-45-600", "600", "225", "402", "1,3", "55", "45", "20", "1,3"},
                    {"PK-6-45-600", "600", "270", "483", "1,6", "55", "45", "20", "1,3"}}),
              dataRows());
    // The cursor ends on the last written row, grid row 5.
    EXPECT_EQ(5, host.grid.row());
    EXPECT_TRUE(fake.messages.shown.empty());
}

TEST_F(Builder, CountsArePaddedByTheLeadingZeroOfTheSmallest) {
    struct Case { std::string range; std::vector<std::string> counts; };
    // "04-11" pads every count to two digits, "8-11" pads none, "0-1" gives 00 and 01, a one-count
    // range gives one row, and a descending range or one without a dash gives none.
    const std::vector<Case> cases = {
        {"04-11", {"04", "05", "06", "07", "08", "09", "10", "11"}},
        {"8-11", {"8", "9", "10", "11"}},
        {"0-1", {"00", "01"}},
        {"10-10", {"10"}},
        {"6-4", {}},
        {"46", {}},
    };
    for (const Case& c : cases) {
        FakePlatform platform{','};
        FakeRadiatorHost fresh{DecimalMode::Comma};
        TInmatnHlp b{platform.platform(), fresh};
        const std::array<const char*, 11> cells = {"T", "", c.range.c_str(), "", "", "", "", "600", "", "80", "1"};
        for (int col = 0; col < 11; ++col) b.StringGrid1.editCell(col, b.dataRow(), cells[col]);
        // Only the hidden width is given, so the width column takes no part in the designation.
        b.StringGrid1.editCell(Hidden, b.dataRow(), "45");
        b.StringGrid2.editCell(3, 2, "1,3");
        b.SkapaButtonClick();
        std::vector<std::string> expected;
        for (const auto& count : c.counts) expected.push_back("T" + count + "600");
        // With no rows built, the host's one empty data row is all that is left.
        if (expected.empty()) expected.push_back("");
        EXPECT_EQ(expected, fresh.designations()) << c.range;
        EXPECT_TRUE(platform.messages.shown.empty()) << c.range;
    }
}

TEST_F(Builder, StylesChooseCountSectionWidthOrTotalWidth) {
    struct Case { int style; std::string shown, hidden, designation, width; };
    // Each case has the count range 4-4; the designation holds the count, the section width 45 or
    // the total width 4 × 45 = 180.
    const std::vector<Case> cases = {
        {TInmatnHlp::CountAndSectionWidth, "45", "", "PK-4-45-600", "180"},
        {TInmatnHlp::CountOnly, "45", "", "PK-4--600", "180"},
        {TInmatnHlp::CountAndTotalWidth, "", "45", "PK-4-180-600", "180"},
        {TInmatnHlp::TotalWidthOnly, "", "45", "PK-180--600", "180"},
        // The written width comes from the shown width, the designation's total from the hidden one.
        {TInmatnHlp::CountAndTotalWidth, "45", "50", "PK-4-200-600", "180"},
        {TInmatnHlp::TotalWidthOnly, "45", "50", "PK-200--600", "180"},
    };
    for (const Case& c : cases) {
        FakePlatform platform{','};
        FakeRadiatorHost fresh{DecimalMode::Comma};
        TInmatnHlp b{platform.platform(), fresh};
        const std::array<std::string, 11> cells = {"PK", "-", "4-4", "-", c.shown, c.hidden, "-", "600", "", "80", "1"};
        for (int col = 0; col < 11; ++col) b.StringGrid1.editCell(col, b.dataRow(), cells[col]);
        b.StringGrid2.editCell(3, 2, "1,3");
        b.RadiatorBredd.choose(c.style);
        b.GranskaClick();
        EXPECT_EQ(c.designation, b.Granska.caption) << c.style;
        b.SkapaButtonClick();
        EXPECT_EQ(c.designation, fresh.grid.cell(0, 3)) << c.style;
        EXPECT_EQ(c.width, fresh.grid.cell(2, 3)) << c.style;
    }
}

TEST_F(Builder, TotalWidthStylesWithoutAHiddenWidthWriteNothing) {
    typeModel();
    builder.RadiatorBredd.choose(TInmatnHlp::CountAndTotalWidth);
    // Without a hidden width the total-width styles stop the preview after the count, and a click
    // writes no row and shows no message.
    EXPECT_EQ("PK-4-", builder.Granska.caption);
    builder.SkapaButtonClick();
    builder.RadiatorBredd.choose(TInmatnHlp::TotalWidthOnly);
    EXPECT_EQ("PK-", builder.Granska.caption);
    builder.SkapaButtonClick();
    EXPECT_EQ(std::vector<std::string>{""}, host.designations());
    EXPECT_TRUE(fake.messages.shown.empty());
}

TEST_F(Builder, AHiddenHeightIsLeftOutOfTheDesignationOnly) {
    typeModel();
    builder.VisaHojdCheckBox.setChecked(false);
    // Unchecking writes "visa ej" into the height column's header and leaves the height out of the
    // designation; the height column of the row still gets 600.
    EXPECT_EQ("visa ej", builder.StringGrid1.cell(Height, 2));
    EXPECT_EQ("PK-4-45-", builder.Granska.caption);
    builder.SkapaButtonClick();
    EXPECT_EQ("PK-4-45-", host.grid.cell(0, 3));
    EXPECT_EQ("600", host.grid.cell(1, 3));
    builder.VisaHojdCheckBox.setChecked(true);
    EXPECT_EQ("", builder.StringGrid1.cell(Height, 2));
    EXPECT_EQ("PK-4-45-600", builder.Granska.caption);
}

TEST_F(Builder, MovingColumnsReordersOnlyTheDesignation) {
    typeModel();
    builder.SkapaButtonClick();
    const Rows unmoved = dataRows();

    FakeRadiatorHost moved{DecimalMode::Comma};
    TInmatnHlp b{fake.platform(), moved};
    // The moved builder gets the same model row before its columns are moved.
    for (int col = 0; col < 11; ++col) b.StringGrid1.editCell(col, b.dataRow(), std::string(builder.StringGrid1.cell(col, 3)));
    b.StringGrid2.editCell(3, 2, "1,3");
    b.StringGrid1.setColWidth(Height, 40);
    b.StringGrid1ColumnMoved(Height, Type);  // the height first
    b.StringGrid1ColumnMoved(Output, Count); // the output (after the shift, column 9) between type and count
    EXPECT_EQ("höjd", b.StringGrid1.cell(0, 0));
    EXPECT_EQ("600", b.StringGrid1.cell(0, 3));
    // A column's width moves with it.
    EXPECT_EQ(40, b.StringGrid1.colWidth(0));
    EXPECT_EQ("Watt", b.StringGrid1.cell(Count, 2));
    // The designation follows the new column order, the height first.
    EXPECT_EQ("600PK-4-45-", b.Granska.caption);
    b.SkapaButtonClick();
    Rows rows;
    for (int r = 3; r < moved.grid.rowCount(); ++r) rows.push_back(moved.row(r));
    ASSERT_EQ(unmoved.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        // Only column 0 changes with the moves; the other written columns match the unmoved series
        // cell for cell.
        EXPECT_EQ("600PK-" + std::to_string(4 + i) + "-45-", rows[i][0]);
        EXPECT_EQ(std::vector(unmoved[i].begin() + 1, unmoved[i].end()), std::vector(rows[i].begin() + 1, rows[i].end()));
    }
}

TEST(BuilderVolumes, AreWrittenWithOneDecimalAndTheLocaleSeparator) {
    struct Case { char separator; DecimalMode mode; std::string perSection, range, volume; };
    // The per-section volume is read with either separator, and the result is written in the
    // host's mode with one decimal: 12 × 1.3 = 15.6 and 200 × 0.6 = 120.0.
    for (const Case& c : {Case{',', DecimalMode::Comma, "1.3", "12-12", "15,6"},
                          Case{',', DecimalMode::Comma, "0,6", "200-200", "120,0"},
                          Case{'.', DecimalMode::Point, "1,3", "12-12", "15.6"},
                          Case{'.', DecimalMode::Point, "0.6", "200-200", "120.0"}}) {
        FakePlatform platform{c.separator};
        FakeRadiatorHost host{c.mode};
        TInmatnHlp b{platform.platform(), host};
        const std::array<std::string, 11> cells = {"P", "", c.range, "", "45", "", "", "600", "", "80", c.perSection};
        for (int col = 0; col < 11; ++col) b.StringGrid1.editCell(col, b.dataRow(), cells[col]);
        b.StringGrid2.editCell(3, 2, "1.3");
        b.SkapaButtonClick();
        EXPECT_EQ(c.volume, host.grid.cell(4, 3)) << c.perSection;
    }
}

TEST_F(Builder, RowsGoAfterAFilledSelectedRowOrIntoAnEmptyOne) {
    typeModel();
    struct Case { std::vector<std::string> before; int selected; };
    // In the first case the selected row holds A, so the series goes after it; in the second the
    // selected row is empty, so the series starts in it. Either way B follows the series and the
    // cursor ends on row 6.
    for (const Case& c : {Case{{"A", "B"}, 3}, Case{{"A", "", "B"}, 4}}) {
        FakeRadiatorHost main{DecimalMode::Comma};
        TInmatnHlp b{fake.platform(), main};
        for (int col = 0; col < 11; ++col) b.StringGrid1.editCell(col, 3, std::string(builder.StringGrid1.cell(col, 3)));
        b.StringGrid2.editCell(3, 2, "1,3");
        main.grid.setRowCount(3 + static_cast<int>(c.before.size()));
        for (size_t i = 0; i < c.before.size(); ++i) main.grid.setCell(0, 3 + static_cast<int>(i), c.before[i]);
        main.grid.setSelection(0, c.selected);
        b.SkapaButtonClick();
        EXPECT_EQ((std::vector<std::string>{"A", "PK-4-45-600", "PK-5-45-600", "PK-6-45-600", "B"}), main.designations())
            << c.selected;
        EXPECT_EQ(6, main.grid.row()) << c.selected;
    }
}

TEST_F(Builder, AFailingConversionStopsTheSeriesSilently) {
    typeModel();
    // "8O" with a letter O is not a number, so the series stops at the first row.
    type(Output, "8O");
    builder.SkapaButtonClick();
    // The first row is placed and filled up to the width; nothing follows.
    EXPECT_EQ((Rows{{"PK-4-45-600", "600", "180", "", "", "", "", "", ""}}), dataRows());
    EXPECT_TRUE(fake.messages.shown.empty());
}

TEST_F(Builder, AComputedNumberLongerThanItsFieldRefusesTheWholeSeries) {
    struct Case {
        Col col;
        const char* perSection;
        std::string message;
    };
    const std::vector<Case> cases = {
        {Output, "4000", "Radiatorn PK-25-45-600: Max. effekt: talet 100000 har fler än 5 tecken"},
        {Shown, "4000", "Radiatorn PK-25-4000-600: Bredd: talet 100000 har fler än 5 tecken"},
        {Volume, "400", "Radiatorn PK-4-45-600: Vattenvolym: talet 1600.0 har fler än 5 tecken"},
    };
    for (const Case& c : cases) {
        Builder::SetUp();
        FakeRadiatorHost fresh{DecimalMode::Comma};
        TInmatnHlp made{fake.platform(), fresh};
        const std::array<const char*, 11> cells = {"PK", "-", "4-30", "-", "45", "", "-", "600", "", "80,5", "0,26"};
        for (int col = 0; col < 11; ++col) made.StringGrid1.editCell(col, made.dataRow(), cells[col]);
        made.StringGrid1.editCell(c.col, made.dataRow(), c.perSection);
        made.StringGrid2.editCell(3, 2, "1,3");
        // Cleared, so the assertions count only the message of this case.
        fake.messages.shown.clear();
        made.handleEvent([&] { made.SkapaButtonClick(); });
        EXPECT_EQ(std::vector<std::string>{""}, fresh.designations()) << c.message;
        ASSERT_EQ(1u, fake.messages.shown.size()) << c.message;
        EXPECT_EQ(c.message + " och ryms inte i fältet.\rInga radiatorer har skapats.", fake.messages.texts()[0]);
    }
}

TEST_F(Builder, RequiredCellsAreRedWhileEmpty) {
    auto redColumns = [this] {
        std::vector<int> red;
        for (int col = 0; col < 11; ++col)
            if (builder.StringGrid1DrawCell(col, builder.dataRow())) red.push_back(col);
        return red;
    };
    // Empty required cells are red. Shown and Hidden are red together, and typing either clears
    // both.
    EXPECT_EQ((std::vector<int>{Type, Count, Shown, Hidden, Height, Output, Volume}), redColumns());
    EXPECT_FALSE(builder.StringGrid1DrawCell(Type, 0));
    type(Hidden, "45");
    EXPECT_EQ((std::vector<int>{Type, Count, Height, Output, Volume}), redColumns());
    builder.StringGrid1ColumnMoved(Type, Volume);
    // Moving Type to the last place shifts every later column left by one and makes the last
    // column red.
    EXPECT_EQ((std::vector<int>{Count - 1, Height - 1, Output - 1, Volume - 1, Volume}), redColumns());

    // In the second grid only data row 2 is coloured: column 3 is red while empty, column 0 is
    // not, and header row 1 is never red.
    EXPECT_FALSE(builder.StringGrid2DrawCell(0, 2));
    EXPECT_TRUE(builder.StringGrid2DrawCell(3, 2));
    EXPECT_FALSE(builder.StringGrid2DrawCell(3, 1));
}

TEST_F(Builder, SkapaAsksForTheRedCellsAndWritesOnlyIntoARadiatorGrid) {
    typeModel();
    type(Volume, "");
    builder.SkapaButtonClick();
    type(Volume, "0,26");
    builder.StringGrid2.editCell(0, 2, "");
    builder.SkapaButtonClick();
    // Each missing red cell, in either grid, gets the same plain message, and no rows are written.
    EXPECT_EQ((std::vector<std::string>{"Fyll i röda fält", "Fyll i röda fält"}), fake.messages.texts());
    EXPECT_EQ(MessageKind::Plain, fake.messages.shown[0].kind);

    builder.StringGrid2.editCell(0, 2, "55");
    host.radiator = false;
    // With another kind selected in the main window, nothing is written and no message is shown.
    builder.SkapaButtonClick();
    EXPECT_EQ(std::vector<std::string>{""}, host.designations());
    EXPECT_EQ(2u, fake.messages.shown.size());
}

TEST_F(Builder, ThePreviewFollowsSelectionClicksAndMovesButNotTyping) {
    typeModel();
    EXPECT_EQ("................", builder.Granska.caption);
    // Selecting a cell refreshes the preview; typing afterwards does not, but a mouse down, a
    // double click or a column move does.
    builder.StringGrid1.selectCell(Sep1, 3);
    EXPECT_EQ("PK-4-45-600", builder.Granska.caption);
    type(Type, "RV");
    EXPECT_EQ("PK-4-45-600", builder.Granska.caption);
    builder.StringGrid1MouseDown();
    EXPECT_EQ("RV-4-45-600", builder.Granska.caption);
    type(Type, "X");
    builder.StringGrid1DblClick();
    EXPECT_EQ("X-4-45-600", builder.Granska.caption);
    type(Type, "Y");
    builder.StringGrid1ColumnMoved(Sep4, Type);
    EXPECT_EQ("Y-4-45-600", builder.Granska.caption);
}

TEST_F(Builder, TheTypeColumnTakesTheRestOfTheRow) {
    fake.metrics.charWidth = 5; // eleven x: 55 pixels
    builder.StringGrid1ColumnMoved(Type, Shown);
    builder.FormConstrainedResize();
    // The type column, moved to Shown's place, gets what is left of 626 after the other ten
    // columns at 55 each and 11 + 5 more: 626 − 550 − 16 = 60.
    EXPECT_EQ(626 - 10 * 55 - 11 - 5, builder.StringGrid1.colWidth(Shown));
    EXPECT_EQ(55, builder.StringGrid1.colWidth(0));
    EXPECT_EQ(47, builder.StringGrid2.colWidth(0));
    EXPECT_EQ(52, builder.StringGrid2.colWidth(3));

    fake.metrics.charWidth = 7; // no rest left: the type column keeps an ordinary width
    builder.Kolumner();
    // At 7 per character the other columns alone exceed 626, so the type column keeps the ordinary
    // width of 11 × 7 = 77.
    EXPECT_EQ(77, builder.StringGrid1.colWidth(Shown));
}
