/*
 * Checks the valve kinds, whose files hold number records. Each NumberRow carries a 16-bit
 * dimension and a float array indexed by named field constants. valve builds such rows, and
 * sortValveRows and checkValveRows are called on them directly. The other tests go through
 * Workspace: from typed or read values to the shown texts, the file list filtered by the kind name
 * in a file's first record, the drive pressure box Edit2, and the bytes saved.
 */
#include "workspace_fixture.h"

#include <chrono>
#include <thread>

#include "materials/codec.h"
#include "materials/valve.h"
#include "workspace/kind_branch.h"

using namespace belmora;
using namespace belmora::testing;

namespace {

// Every named valve field gets a positive value, so a check refuses only the field a test spoils;
// the dimension, Kvs and inner diameter vary.
NumberRow valve(int16_t dim, float kvs, float invDiam = 0.015f) {
    NumberRow r;
    r.dim = dim;
    r.v[kInvDiam] = invDiam;
    r.v[kKvs] = kvs;
    r.v[kMinKv] = 0.1f;
    r.v[kMaxKv] = 1.2f;
    r.v[kMinTryck] = 5000;
    r.v[kMaxTryck] = 30000;
    r.v[kMinFlode] = 0.03f;
    r.v[kMaxFlode] = 0.9f;
    return r;
}

// Pairs dimension and Kvs so a sorted order can be compared as one vector.
std::vector<std::pair<int, float>> dimsAndKvs(const std::vector<NumberRow>& rows) {
    std::vector<std::pair<int, float>> out;
    for (const auto& r : rows) out.emplace_back(r.dim, r.v[kKvs]);
    return out;
}

} // namespace

TEST(Valves, DifferentialPressureRowIsEnteredAndShown) {
    // Runs in both decimal modes. The typed texts mix a point and a comma, and the same stored
    // numbers are expected from either mode.
    for (char sep : {',', '.'}) {
        TempDir dir;
        Workspace ws(dir, sep);
        ws.click(KindId::Diff);
        const char* typed[] = {"15", "15", "5000", "30000", "2.5", "0,1", "1.2", "30", "900"};
        for (int c = 0; c < 9; ++c) ws.type(c, 3, typed[c]);
        // The typed 15 in column 1 is stored as 0.015, and the typed flows 30 and 900 as 0.03 and
        // 0.9, a thousandth of what is typed; the other fields keep the typed numbers.
        const NumberRow& r = ws->doc.numbers(0);
        EXPECT_EQ(15, r.dim);
        EXPECT_EQ(0.015f, r.v[kInvDiam]);
        EXPECT_EQ(5000.0f, r.v[kMinTryck]);
        EXPECT_EQ(30000.0f, r.v[kMaxTryck]);
        EXPECT_EQ(2.5f, r.v[kKvs]);
        EXPECT_EQ(0.1f, r.v[kMinKv]);
        EXPECT_EQ(1.2f, r.v[kMaxKv]);
        EXPECT_EQ(0.03f, r.v[kMinFlode]);
        EXPECT_EQ(0.9f, r.v[kMaxFlode]);
        // Showing again formats from the stored numbers with a point in both modes: 0.015 comes
        // back as " 15.0" and 2.5 as "2.50".
        ws->branch(KindId::Diff).show();
        std::vector<std::string> shown;
        for (int c = 0; c < 9; ++c) shown.push_back(ws.cell(c, 3));
        EXPECT_EQ((std::vector<std::string>{"15", " 15.0", "5000", "30000", "2.50", "0.10", "1.20", "30", "900"}),
                  shown);
        EXPECT_EQ((std::vector<std::string>{"Min.", "Flöde", " l/h "}),
                  (std::vector<std::string>{ws.cell(7, 0), ws.cell(7, 1), ws.cell(7, 2)}));
    }
}

TEST(Valves, EachKindSortsByItsOwnExchangePasses) {
    struct Case { KindId kind; std::vector<NumberRow> rows; std::vector<std::pair<int, float>> sorted; };
    // Styr orders by dimension descending and, within one dimension, by Kvs descending. FastKv
    // orders by dimension ascending with Kvs descending within one. Stryp orders by dimension
    // ascending with its inner diameter descending.
    const std::vector<Case> cases{
        {KindId::Styr, {valve(10, 1), valve(20, 1), valve(15, 1)}, {{20, 1}, {15, 1}, {10, 1}}},
        {KindId::Styr, {valve(15, 1.0f), valve(15, 2.5f)}, {{15, 2.5f}, {15, 1.0f}}},
        {KindId::FastKv, {valve(20, 1), valve(10, 0.5f), valve(10, 4)}, {{10, 4}, {10, 0.5f}, {20, 1}}},
        {KindId::Stryp, {valve(2, 1), valve(2, 2), valve(1, 3)}, {{1, 3}, {2, 2}, {2, 1}}},
    };
    // c is a copy, so the field swaps below touch only this case.
    for (Case c : cases) {
        // Stryp does not move Kvs: compare by the inner diameter it does move.
        if (c.kind == KindId::Stryp)
            for (auto& r : c.rows) r.v[kInvDiam] = r.v[kKvs];
        // Sorts the rows in place through a pointer and a count.
        sortValveRows(c.kind, c.rows.data(), static_cast<int>(c.rows.size()));
        if (c.kind == KindId::Stryp)
            for (auto& r : c.rows) r.v[kKvs] = r.v[kInvDiam];
        EXPECT_EQ(c.sorted, dimsAndKvs(c.rows));
    }
}

TEST(Valves, DifferentialPressureRowsKeepTheirOwnPressures) {
    // Diff sorts by dimension ascending and moves each whole row. The 2000 minimum pressure set on
    // dimension 20 ends up in the second row, and the 9000 maximum of dimension 10 ends up in the
    // first.
    std::vector<NumberRow> rows{valve(20, 1), valve(10, 1)};
    rows[0].v[kMinTryck] = 2000;
    rows[1].v[kMaxTryck] = 9000;
    sortValveRows(KindId::Diff, rows.data(), 2);
    EXPECT_EQ(10, rows[0].dim);
    EXPECT_EQ(9000.0f, rows[0].v[kMaxTryck]);
    EXPECT_EQ(2000.0f, rows[1].v[kMinTryck]);
}

TEST(Valves, EachKindChecksItsValues) {
    struct Case { KindId kind; int column; float value; const char* message; };
    // Each case spoils one field of the second row, and the message names the columns that kind
    // requires to be positive. Avst with a zero Ksi passes, Ksi not being among the fields Avst
    // refuses.
    const std::vector<Case> cases{
        {KindId::Styr, kKvs, 0, "Alla fälten i kolumn 1 - 3 måste ha värden större än 0"},
        {KindId::FastKv, kMaxKv, 0, "Alla fälten i kolumn 1 - 5 måste ha värden större än 0"},
        {KindId::Avst, kInvDiam, 0, "Alla fälten i kolumn 1 och 2 måste ha värden större än 0"},
        {KindId::Stryp, kMinKv, -1, "Alla fälten i kolumn 1 - 4 måste ha värden större än 0"},
        {KindId::Diff, kMaxFlode, 0, "Alla fälten i matrisen måste ha värden större än 0"},
        {KindId::Avst, kKsi, 0, nullptr},
    };
    for (const Case& c : cases) {
        std::vector<NumberRow> rows{valve(10, 1), valve(15, 1)};
        rows[1].v[c.column] = c.value;
        // An empty optional means the rows passed; value_or turns that into readable text for a
        // failed comparison.
        auto refusal = checkValveRows(c.kind, rows.data(), 2);
        if (c.message)
            EXPECT_EQ(c.message, refusal.value_or("(passed)"));
        else
            EXPECT_FALSE(refusal.has_value());
    }
}

TEST(Valves, FileListsFollowTheKindNameOfTheFirstRecord) {
    TempDir dir;
    // The kind names differ in case from the kinds ("STRYP", "styr"), and each file is still
    // expected in its kind's list; FastKv has none.
    dir.write("A.rvm", numberFile(valveLayout(), {valve(10, 1)}, "STRYP"));
    dir.write("B.rvm", numberFile(valveLayout(), {valve(10, 1)}, "styr"));
    dir.write("C.rvm", numberFile(valveLayout(), {valve(10, 1)}, "Avst"));
    Workspace ws(dir);
    const std::vector<std::pair<KindId, std::vector<std::string>>> expected{
        {KindId::Stryp, {"A"}}, {KindId::Styr, {"B"}}, {KindId::Avst, {"C"}}, {KindId::FastKv, {}}};
    for (const auto& [kind, names] : expected) {
        ws.click(kind);
        EXPECT_EQ(names, ws->ComboBox1.items());
        EXPECT_TRUE(ws->KvTrycket.visible);
    }
    // Once its times are past, a file's kind is remembered; a file written again is read again.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // This click reads the lists again after the wait. A is then rewritten as a Styr file, and the
    // next lists show A under Styr and not under Stryp.
    ws.click(KindId::Stryp);
    dir.write("A.rvm", numberFile(valveLayout(), {valve(10, 1)}, "styr"));
    ws.click(KindId::Styr);
    EXPECT_EQ((std::vector<std::string>{"A", "B"}), ws->ComboBox1.items());
    ws.click(KindId::Stryp);
    EXPECT_EQ(std::vector<std::string>{}, ws->ComboBox1.items());
}

TEST(Valves, EmptyDrivePressureIsSavedAsZeroAndBadTextStopsTheSave) {
    TempDir dir;
    // A Styr file with drive pressure 0.5, stored as a float at byte 20.
    dir.write("V.rvm", numberFile(valveLayout(), {valve(10, 1)}, "Styr", "i1", "i2", 0.5f));
    Workspace ws(dir);
    ws.click(KindId::Styr);
    ws.pick("V");
    EXPECT_EQ(" 0.50", ws->Edit2.text());
    // Text that is not a number stops the save with an error and leaves 0.5 in the file.
    ws->Edit2.setText("abc");
    ws.save();
    EXPECT_EQ(MessageKind::Error, ws.fake.messages.shown.back().kind);
    EXPECT_EQ(0.5f, readSingle(dir.read("V.rvm"), 20));
    // An empty box is saved as 0, and the box then shows " 0.00".
    ws->Edit2.setText("");
    ws.save();
    EXPECT_EQ(0.0f, readSingle(dir.read("V.rvm"), 20));
    EXPECT_EQ(" 0.00", ws->Edit2.text());
    // The kind name at offset 230 is written back unchanged.
    EXPECT_EQ("Styr", readShortString(dir.read("V.rvm"), 230, 10));
}

// The drive pressure is shown whole in its box of 41 pixels (the fake measures 7 a character
// and 6 of margins: 5 characters fit). It is read back from the box on every save: a form
// shorter than its fixed text is written as the number read while the box keeps it, a typed
// text as the number typed.
TEST(Valves, DrivePressureIsShownWholeInItsBoxAndSavedAsItsOwnNumber) {
    const struct {
        float value;
        const char* shown;
    } cases[] = {
        {0.5f, " 0.50"}, {123.456f, "123.5"}, {3.1234567e38f, "3E+38"}, {-3.1234567e38f, "#####"},
    };
    // For 123.456 the box shows "123.5", yet the save writes 123.456. For the large negative value
    // the box shows "#####", yet the value read is written.
    for (const auto& c : cases) {
        TempDir dir;
        dir.write("V.rvm", numberFile(valveLayout(), {valve(10, 1)}, "Styr", "i1", "i2", c.value));
        Workspace ws(dir);
        ws.click(KindId::Styr);
        ws.pick("V");
        EXPECT_EQ(c.shown, ws->Edit2.text()) << c.value;
        ws.save();
        EXPECT_EQ(c.value, readSingle(dir.read("V.rvm"), 20)) << c.value;
        EXPECT_EQ(c.shown, ws->Edit2.text()) << c.value;

        // 1e-50 is refused, and the file keeps the value read.
        ws->Edit2.setText("1e-50");
        ws.save();
        EXPECT_EQ("'1e-50' är inte ett giltigt tal", ws.messages().back());
        EXPECT_EQ(c.value, readSingle(dir.read("V.rvm"), 20)) << c.value;
        // Typing the shown form back, such as "123.5" for 123.456, still writes the value read,
        // since the text matches the form the box was given.
        ws->Edit2.setText(c.shown);
        ws.save();
        EXPECT_EQ(c.value, readSingle(dir.read("V.rvm"), 20)) << c.value;
    }
}

// A number too long for its cell is shown in a shorter form of it (rounded, never cut); in a
// column too narrow even for that, the view gets a form that fits its pixels. The store keeps
// the numbers read while other cells of the row are typed into.
TEST(Valves, ANumberTooWideForItsCellIsShownShorterAndKeptAsRead) {
    TempDir dir;
    // The inner diameter 123456.78125 is shown times 1000, 123456781.25, rounded to "123456781";
    // the maximum flow 1e30 likewise shows as "1.0000E+33".
    NumberRow row = valve(10, 1, 123456.78125f);
    row.v[kMinTryck] = 3.1234567e38f;
    row.v[kMaxFlode] = 1e30f;
    dir.write("V.rvm", numberFile(valveLayout(), {row}, "Diff"));
    Workspace ws(dir);
    ws.click(KindId::Diff);
    ws.pick("V");
    EXPECT_EQ("123456781", ws.cell(1, 3));
    EXPECT_EQ("3.1235E+38", ws.cell(2, 3));
    EXPECT_EQ("1.0000E+33", ws.cell(8, 3));

    // A fit test that accepts up to seven characters, as for a narrow column.
    const TextFits sevenCharacters = [](const std::string& s) { return s.size() <= 7; };
    const struct {
        int col;
        const char* shown;
    } narrow[] = {{1, "1.2E+08"}, {2, "3.1E+38"}, {4, "1.00"}, {8, "1.0E+33"}};
    // In that width the same numbers get shorter forms, such as "1.2E+08" for the inner diameter
    // and "1.00" for Kvs.
    for (const auto& n : narrow) EXPECT_EQ(n.shown, ws->StringGrid1.shownText(n.col, 3, sevenCharacters)) << n.col;

    ws.type(4, 3, "2,5");
    ws.type(7, 3, "123456789012");
    EXPECT_EQ("123456789012", ws->StringGrid1.shownText(7, 3, sevenCharacters)); // as typed
    ws.save();
    const std::string saved = dir.read("V.rvm");
    // Offsets into the saved record are 4 for the inner diameter, 8 for Kvs, 28 for the maximum
    // flow and 32 for the minimum pressure. The untouched fields keep their exact read floats,
    // while Kvs holds the typed 2.5.
    EXPECT_EQ(123456.78125f, readSingle(saved, 4));
    EXPECT_EQ(2.5f, readSingle(saved, 8));
    EXPECT_EQ(3.1234567e38f, readSingle(saved, 32));
    EXPECT_EQ(1e30f, readSingle(saved, 28));
}

TEST(Valves, InsertionMovesOnlyTheKindsOwnValues) {
    TempDir dir;
    NumberRow a = valve(10, 1), b = valve(20, 2);
    a.v[kKsi] = 7;
    b.v[kKsi] = 8;
    dir.write("V.rvm", numberFile(valveLayout(), {a, b}, "Styr"));
    Workspace ws(dir);
    ws.click(KindId::Styr);
    ws.pick("V");
    // Inserting at row 3 puts a new row after the first record, so b moves to index 2 with its
    // Kvs, while its Ksi stays at index 1.
    ws->handleEvent([&] { ws->LaegTillRad(3); });
    EXPECT_EQ((std::vector<std::string>{"10", "0", "20"}), ws.column(0));
    EXPECT_EQ(8.0f, ws->doc.numbers(1).v[kKsi]); // Ksi is not a control valve's value
    EXPECT_EQ(2.0f, ws->doc.numbers(2).v[kKvs]);
}
