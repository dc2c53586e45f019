// Re-rating radiator rows gives each row what the converter gives it, and names the rows it cannot re-rate.
#include <gtest/gtest.h>

#include "platform/errors.h"
#include "tools/rerate.h"

using namespace belmora;

namespace {

// Beteckning, Höjd, Bredd, Max. effekt, Vattenvolym, Tillopp, Retur, Rums, n-faktor.
PackedRow radiator(const std::vector<std::string>& cells) {
    // Builds one packed row from the cells in the order given, matching the nine-column layout
    // named above.
    RowBuilder b;
    for (const std::string& c : cells) b.add(c);
    return b.take();
}

std::vector<std::string> cellsOf(const PackedRow& row) {
    std::vector<std::string> cells;
    // Reads back all nine cells, empty ones included, so that indexes match the layout.
    row.forEachCell(9, [&](std::string_view c) { cells.emplace_back(c); });
    return cells;
}

const TemperatureSystem k45_35_20{45, 35, 20};

} // namespace

// The rows mix decimal points and commas and include "2150.0" and "1.30", so parsing must accept
// both separators and a whole number written with a fraction of zero.
TEST(Rerate, EachRowGetsTheConvertersOutputAndTheNewSystem) {
    std::vector<PackedRow> rows = {
        radiator({"PK-11-600", "600", "1000", "1000", "2,5", "55", "45", "20", "1.3"}),
        radiator({"PK-22-600", "600", "1000", "2150.0", "5.1", "75", "65", "20", "1,28"}),
        radiator({"PK-33-300", "300", "400", "518", "1.0", "80", "60", "20", "1.30"}),
    };
    EXPECT_TRUE(rerateRadiatorRows(rows, k45_35_20).refused.empty());
    const std::vector<std::pair<TemperatureSystem, std::pair<int, float>>> asked = {
        {{55, 45, 20}, {1000, 1.3f}}, {{75, 65, 20}, {2150, 1.28f}}, {{80, 60, 20}, {518, 1.3f}}};
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto& [system, rating] = asked[i];
        const auto cells = cellsOf(rows[i]);
        // The new output is written as a whole number, the text std::to_string gives for
        // outputAtSystem's integer result.
        EXPECT_EQ(std::to_string(outputAtSystem(rating.first, system, k45_35_20, rating.second)), cells[3]) << i;
        EXPECT_EQ((std::vector<std::string>{"45", "35", "20"}), std::vector<std::string>(cells.begin() + 5, cells.begin() + 8));
    }
    // The other cells stay as they were, the exponent's text too.
    const auto second = cellsOf(rows[1]);
    EXPECT_EQ((std::vector<std::string>{"PK-22-600", "600", "1000"}), std::vector<std::string>(second.begin(), second.begin() + 3));
    // Cells that are not rewritten keep their exact text, including their own decimal separator.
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
        {radiator({"Utan n", "600", "1000", "900", "2", "55", "45", "20", ""}), "n-faktorn saknas"},
        {radiator({"Retur = rum", "600", "1000", "900", "2", "55", "20", "20", "1.3"}),
         "returen måste vara högre än rumstemperaturen (55/20/20 °C)"},
        {radiator({"Tillopp = retur", "600", "1000", "900", "2", "45", "45", "20", "1.3"}),
         "framledningen måste vara högre än returen (45/45/20 °C)"},
        {radiator({"Tillopp under retur", "600", "1000", "900", "2", "40", "45", "20", "1.3"}),
         "framledningen måste vara högre än returen (40/45/20 °C)"},
        {radiator({"n noll", "600", "1000", "900", "2", "55", "45", "20", "0"}), "n-faktorn måste vara större än 0"},
        {radiator({"n negativ", "600", "1000", "900", "2", "55", "45", "20", "-1,3"}), "n-faktorn måste vara större än 0"},
        {radiator({"n enorm", "600", "1000", "900", "2", "55", "45", "20", "1e30"}),
         "den nya effekten blir för stor för att räknas ut"},
        // At the lower system the output is about 3.7 times that at 45/35/20: 220 kW is six digits.
        {radiator({"Ryms inte", "600", "1000", "60000", "2", "30", "25", "20", "1.3"}),
         "Max. effekt: talet 2"},
    };
    std::vector<PackedRow> rows;
    for (const auto& c : cases) rows.push_back(c.first);
    // The empty row sits at the third position and is neither re-rated nor reported, yet it still
    // counts in the row numbers.
    rows.insert(rows.begin() + 2, PackedRow()); // an empty row is no radiator and is passed over
    const std::vector<PackedRow> before = rows;
    const auto refused = rerateRadiatorRows(rows, k45_35_20).refused;
    // No row is changed, because every radiator row here is refused.
    EXPECT_EQ(before, rows);
    ASSERT_EQ(cases.size(), refused.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(std::string(cases[i].first.cell(0)), refused[i].designation);
        // rfind with position 0 checks that the reason begins with the expected text; anything
        // after that prefix is not checked.
        EXPECT_EQ(0u, refused[i].reason.rfind(cases[i].second, 0)) << refused[i].reason;
        EXPECT_EQ(std::string::npos, refused[i].reason.find("Flyttal")) << refused[i].reason;
    }
    // Row numbers count from 1 over every row: the empty third row is skipped, so the twelve
    // refused rows are numbered 1, 2 and 4 to 13.
    EXPECT_EQ((std::vector<int>{1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}), [&] {
        std::vector<int> numbers;
        for (const auto& r : refused) numbers.push_back(r.row);
        return numbers;
    }());
}

TEST(Rerate, ATargetOutOfOrderOrTooLongForItsFieldIsRefusedBeforeAnyRow) {
    const std::vector<std::pair<TemperatureSystem, std::string>> cases = {
        {{35, 45, 20}, "Kan inte räkna om till 35/45/20 °C: framledningen måste vara högre än returen."},
        {{45, 45, 20}, "Kan inte räkna om till 45/45/20 °C: framledningen måste vara högre än returen."},
        {{45, 20, 20}, "Kan inte räkna om till 45/20/20 °C: returen måste vara högre än rumstemperaturen."},
        {{100000, 45, 20}, "Kan inte räkna om till 100000/45/20 °C: Tilloppstemperatur: talet 100000 har fler "
                           "än 5 tecken och ryms inte i fältet."},
        {{90, 70, -10000}, "Kan inte räkna om till 90/70/-10000 °C: Rumstemperatur: talet -10000 har fler "
                           "än 5 tecken och ryms inte i fältet."},
    };
    for (const auto& [target, message] : cases) {
        // One valid row shows that a bad target is refused before any row is touched.
        std::vector<PackedRow> rows = {radiator({"A", "600", "1000", "1000", "2", "55", "45", "20", "1.3"})};
        const std::vector<PackedRow> before = rows;
        try {
            rerateRadiatorRows(rows, target);
            // Reaching this point means no exception was thrown, which is itself a failure of the
            // case.
            ADD_FAILURE() << message;
        } catch (const BelmoraError& e) {
            EXPECT_EQ(message, e.what());
        }
        // The row must be unchanged even though the call ended with an exception.
        EXPECT_EQ(before, rows) << message;
    }
    // The longest temperatures that fit are taken.
    EXPECT_NO_THROW(checkRerateTarget({99999, 45, -9999}));
}

TEST(Rerate, InformationLinesStatingALeftSystemGetTheNewOne) {
    std::vector<PackedRow> rows = {
        radiator({"A", "600", "1000", "1000", "2", "55", "45", "20", "1.3"}),
        radiator({"B", "600", "1000", "1000", "2", "75", "65", "20", "1.3"}),
        radiator({"C", "600", "1000", "1000", "2", "75", "65", "20", ""}), // stays at 75/65/20
    };
    // Row A leaves 55/45/20 and B leaves 75/65/20, but C still holds 75/65/20, so only 55/45/20 is
    // a system no row remains at.
    const RerateOutcome outcome = rerateRadiatorRows(rows, k45_35_20);
    EXPECT_EQ(std::vector<TemperatureSystem>{(TemperatureSystem{55, 45, 20})}, outcome.leftSystems);
    const std::vector<std::pair<std::string, std::string>> lines = {
        {"Panelradiatorer vid 55/45/20 °C", "Panelradiatorer vid 45/35/20 °C"},
        {"55/45/20°C, förr 55/45/20 °C", "45/35/20°C, förr 45/35/20 °C"},
        {"vid 55/45/20", "vid 55/45/20"},          // no °C: not a temperature system
        {"vid 75/65/20 °C", "vid 75/65/20 °C"},    // a row is still rated so
        {"vid 155/45/20 °C", "vid 155/45/20 °C"},  // another system
        {"typ 1/55/45/20 °C", "typ 1/55/45/20 °C"}, // part of a longer series
        {"vid 5,55/45/20 °C", "vid 5,55/45/20 °C"},
        {"", ""},
    };
    // The first argument is the information line's number, 1 or 2, the same numbering as Info 1
    // and Info 2.
    for (const auto& [line, rerated] : lines) EXPECT_EQ(rerated, reratedInfoLine(1, line, outcome, k45_35_20)) << line;

    // A line the new system makes longer than its 80 characters is refused.
    const std::string full = std::string(65, 'x') + "vid 55/45/20 °C"; // 80 characters
    // Replacing the system with one of the same length keeps the line within its limit.
    EXPECT_EQ(std::string(65, 'x') + "vid 45/35/20 °C", reratedInfoLine(2, full, outcome, k45_35_20));
    // A supply of 100 adds one character and pushes the line past its limit, so the call throws.
    EXPECT_THROW(reratedInfoLine(2, full, outcome, {100, 45, 20}), BelmoraError);
}
