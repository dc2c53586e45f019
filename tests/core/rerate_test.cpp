// Re-rating radiator rows gives each row what the converter gives it, and names the rows it cannot re-rate.
#include <gtest/gtest.h>

#include "platform/errors.h"
#include "tools/rerate.h"

using namespace belmora;

namespace {

// Beteckning, Höjd, Bredd, Max. effekt, Vattenvolym, Tillopp, Retur, Rums, n-faktor.
PackedRow radiator(const std::vector<std::string>& cells) {
    RowBuilder b;
    for (const std::string& c : cells) b.add(c);
    return b.take();
}

std::vector<std::string> cellsOf(const PackedRow& row) {
    std::vector<std::string> cells;
    row.forEachCell(9, [&](std::string_view c) { cells.emplace_back(c); });
    return cells;
}

const TemperatureSystem k45_35_20{45, 35, 20};

} // namespace

TEST(Rerate, EachRowGetsTheConvertersOutputAndTheNewSystem) {
    std::vector<PackedRow> rows = {
        radiator({"PK-11-600", "600", "1000", "1000", "2,5", "55", "45", "20", "1.3"}),
        radiator({"PK-22-600", "600", "1000", "2150.0", "5.1", "75", "65", "20", "1,28"}),
        radiator({"PK-33-300", "300", "400", "518", "1.0", "80", "60", "20", "1.30"}),
    };
    EXPECT_TRUE(rerateRadiatorRows(rows, k45_35_20).empty());
    const std::vector<std::pair<TemperatureSystem, std::pair<int, float>>> asked = {
        {{55, 45, 20}, {1000, 1.3f}}, {{75, 65, 20}, {2150, 1.28f}}, {{80, 60, 20}, {518, 1.3f}}};
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto& [system, rating] = asked[i];
        const auto cells = cellsOf(rows[i]);
        EXPECT_EQ(std::to_string(outputAtSystem(rating.first, system, k45_35_20, rating.second)), cells[3]) << i;
        EXPECT_EQ((std::vector<std::string>{"45", "35", "20"}), std::vector<std::string>(cells.begin() + 5, cells.begin() + 8));
    }
    // The other cells stay as they were, the exponent's text too.
    const auto second = cellsOf(rows[1]);
    EXPECT_EQ((std::vector<std::string>{"PK-22-600", "600", "1000"}), std::vector<std::string>(second.begin(), second.begin() + 3));
    EXPECT_EQ("5.1", second[4]);
    EXPECT_EQ("1,28", second[8]);
    // The converter's worked example: 1000 W at 80/60/20 with n = 1.3 is 518 W at 55/45/20.
    std::vector<PackedRow> worked = {radiator({"R", "", "", "1000", "", "80", "60", "20", "1.3"})};
    rerateRadiatorRows(worked, {55, 45, 20});
    EXPECT_EQ("518", cellsOf(worked[0])[3]);
}

TEST(Rerate, RowsTheConverterRefusesAreNamedAndLeftAsTheyWere) {
    const std::vector<std::pair<PackedRow, std::string>> cases = {
        {radiator({"Utan effekt", "600", "1000", "", "2", "55", "45", "20", "1.3"}), "Max. effekt saknas"},
        {radiator({"Text", "600", "1000", "ca 900", "2", "55", "45", "20", "1.3"}), "Max. effekt: "},
        {radiator({"Halv watt", "600", "1000", "900.5", "2", "55", "45", "20", "1.3"}), "Max. effekt: "},
        {radiator({"Decimal temp", "600", "1000", "900", "2", "55,5", "45", "20", "1.3"}), "Tilloppstemperatur: "},
        {radiator({"Utan n", "600", "1000", "900", "2", "55", "45", "20", ""}), "n-faktor saknas"},
        {radiator({"Retur = rum", "600", "1000", "900", "2", "55", "20", "20", "1.3"}), "beräkningen går inte"},
    };
    std::vector<PackedRow> rows;
    for (const auto& c : cases) rows.push_back(c.first);
    rows.insert(rows.begin() + 2, PackedRow()); // an empty row is no radiator and is passed over
    const std::vector<PackedRow> before = rows;
    const auto refused = rerateRadiatorRows(rows, k45_35_20);
    EXPECT_EQ(before, rows);
    ASSERT_EQ(cases.size(), refused.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(std::string(cases[i].first.cell(0)), refused[i].designation);
        EXPECT_EQ(0u, refused[i].reason.rfind(cases[i].second, 0)) << refused[i].reason;
    }
    EXPECT_EQ((std::vector<int>{1, 2, 4, 5, 6, 7}), [&] {
        std::vector<int> numbers;
        for (const auto& r : refused) numbers.push_back(r.row);
        return numbers;
    }());
}
