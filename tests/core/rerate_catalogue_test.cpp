// "Räkna om katalogen": the converter re-rates the radiator rows the main window shows.
#include "workspace_fixture.h"

#include "tools/nfaktor.h"

using namespace belmora;
using namespace belmora::testing;

namespace {

const std::vector<std::vector<std::string>> kRows = {
    {"PK-1", "600", "400", "500", "1,5", "55", "45", "20", "1,3"},
    {"PK-2", "600", "500", "620", "1,9", "55", "45", "20", "1,28"},
    {"PK-3", "300", "600", "410", "1,2", "55", "45", "20", ""},
    {"PK-4", "300", "700", "480", "1,4", "75", "65", "20", "1,33"},
};

// The radiator file R read in the main window, and the converter set to 45/35/20.
struct Rerating {
    TempDir dir;
    Workspace ws{(dir.write("R.trm", textFile(radiatorLayout(), kRows, "radiator")), dir)};
    TNfaktor converter{ws.fake.platform(), ws.w.get()};
    Rerating() {
        ws.click(KindId::Radiator);
        ws.pick("R");
        converter.FormActivate();
        converter.Edit6.setText("45");
        converter.Edit7.setText("35");
        converter.Edit8.setText("20");
    }
    int first() { return ws->firstDataRow(); }
    Document::Snapshot state() { return ws->doc.snapshot(); }
    void rerate() {
        converter.handleEvent([&] { converter.RerateButtonClick(); });
    }
    // What the converter's own output calculation gives for a row.
    std::string convertedOutput(const std::vector<std::string>& row) {
        TNfaktor one(ws.fake.platform());
        one.RadioGroup1.choose(TNfaktor::kModeUteffekt);
        one.Edit2.setText(row[5]);
        one.Edit3.setText(row[6]);
        one.Edit4.setText(row[7]);
        one.Edit1.setText(row[3]);
        one.Edit5.setText(row[8]);
        one.Edit6.setText("45");
        one.Edit7.setText("35");
        one.Edit8.setText("20");
        one.SpeedButton1Click();
        return one.Edit9.text();
    }
};

} // namespace

TEST(RerateCatalogue, EveryRowGetsTheConvertersOutputAndTheNewSystemAsOneEditThatUndoTakesBack) {
    Rerating r;
    const auto read = r.state();
    r.ws.fake.messages.shown.clear();
    r.rerate();
    for (int i : {0, 1, 3}) {
        const int row = r.first() + i;
        EXPECT_EQ(r.convertedOutput(kRows[i]), r.ws.cell(3, row)) << kRows[i][0];
        EXPECT_EQ("45", r.ws.cell(5, row));
        EXPECT_EQ("35", r.ws.cell(6, row));
        EXPECT_EQ("20", r.ws.cell(7, row));
        for (int col : {0, 1, 2, 4, 8}) EXPECT_EQ(kRows[i][col], r.ws.cell(col, row)) << kRows[i][0] << " " << col;
    }
    // The row without an exponent is named, with its number and designation, and left as it was.
    for (int col = 0; col < 9; ++col) EXPECT_EQ(kRows[2][col], r.ws.cell(col, r.first() + 2));
    ASSERT_EQ(1u, r.ws.messages().size());
    EXPECT_EQ("Dessa rader kunde inte räknas om och är oförändrade:\rRad 3, PK-3: n-faktor saknas", r.ws.messages()[0]);

    const auto rerated = r.state();
    EXPECT_TRUE(r.ws->doc.unsavedChanges());
    r.ws->undo();
    EXPECT_EQ(read, r.state());
    EXPECT_FALSE(r.ws->doc.unsavedChanges());
    EXPECT_FALSE(r.ws->canUndo());
    r.ws->redo();
    EXPECT_EQ(rerated, r.state());
    EXPECT_TRUE(r.ws->doc.unsavedChanges());
}

TEST(RerateCatalogue, ASystemTheCalculationRefusesLeavesEveryRowAsItWas) {
    Rerating r;
    const auto read = r.state();
    r.converter.Edit7.setText("20"); // return at room temperature
    r.ws.fake.messages.shown.clear();
    r.rerate();
    EXPECT_EQ(read, r.state());
    EXPECT_FALSE(r.ws->doc.unsavedChanges());
    ASSERT_EQ(1u, r.ws.messages().size());
    for (const char* name : {"Rad 1, PK-1: ", "Rad 2, PK-2: ", "Rad 3, PK-3: ", "Rad 4, PK-4: "})
        EXPECT_NE(std::string::npos, r.ws.messages()[0].find(name)) << name;
}

TEST(RerateCatalogue, IsEnabledOnlyWhileTheMainWindowShowsRadiatorRows) {
    Rerating r;
    EXPECT_TRUE(r.converter.RerateButton.enabled);
    const std::vector<std::pair<std::string, std::function<void(Workspace&)>>> withoutRows = {
        {"pipes", [](Workspace& ws) { ws.click(KindId::Pipe); }},
        {"a new radiator catalogue", [](Workspace& ws) {
             ws.click(KindId::Pipe);
             ws.click(KindId::Radiator);
         }},
    };
    for (const auto& [what, change] : withoutRows) {
        Rerating shown;
        change(shown.ws);
        shown.converter.FormActivate();
        EXPECT_FALSE(shown.converter.RerateButton.enabled) << what;
        // A click that comes before the window is activated again changes nothing either.
        const auto before = shown.state();
        shown.rerate();
        EXPECT_EQ(before, shown.state()) << what;
    }
    FakePlatform alone{','};
    EXPECT_FALSE(TNfaktor(alone.platform()).RerateButton.enabled) << "no main window";
}
