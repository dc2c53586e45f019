// "Räkna om katalogen": the converter re-rates the radiator rows the main window shows.
#include "workspace_fixture.h"

#include <array>

#include "tools/nfaktor.h"

using namespace belmora;
using namespace belmora::testing;

namespace {

// Four rows of the nine radiator columns, with decimal commas as the file would hold them: PK-3
// has no n-factor and so cannot be re-rated, and PK-4 is the only row rated at 75/65/20.
const std::vector<std::vector<std::string>> kRows = {
    {"PK-1", "600", "400", "500", "1,5", "55", "45", "20", "1,3"},
    {"PK-2", "600", "500", "620", "1,9", "55", "45", "20", "1,28"},
    {"PK-3", "300", "600", "410", "1,2", "55", "45", "20", ""},
    {"PK-4", "300", "700", "480", "1,4", "75", "65", "20", "1,33"},
};

// The radiator file R read in the main window, and the converter set to 45/35/20.
struct Rerating {
    // Members are built in declaration order, so the directory exists before the workspace reads
    // from it, and the workspace exists before the converter takes its platform and window.
    TempDir dir;
    Workspace ws;
    TNfaktor converter{ws.fake.platform(), ws.w.get()};
    explicit Rerating(const std::string& info1 = "Info 1", const std::string& info2 = "Info 2")
        : ws((dir.write("R.trm", textFile(radiatorLayout(), kRows, "radiator", info1, info2)), dir)) {
        ws.click(KindId::Radiator);
        // Choosing the radiator kind and then picking R puts the file's rows into the main window,
        // which is what the converter re-rates.
        ws.pick("R");
        // Activating the form reads the main window's state; the kind-switch test shows the
        // button's enabled state is taken again on each activation.
        converter.FormActivate();
        converter.Edit6.setText("45");
        converter.Edit7.setText("35");
        converter.Edit8.setText("20");
    }
    int first() { return ws->firstDataRow(); }
    Document::Snapshot state() { return ws->doc.snapshot(); }
    void rerate() {
        // The click runs inside handleEvent, and the out-of-order test then expects the refusal as
        // a shown message rather than as an exception escaping the test.
        converter.handleEvent([&] { converter.RerateButtonClick(); });
    }
    // What the converter's own output calculation gives for a row.
    std::string convertedOutput(const std::vector<std::string>& row) {
        // A second converter built with only the platform has no main window, so it can only
        // compute and never re-rate a catalogue.
        TNfaktor one(ws.fake.platform());
        // The fields are filled from the row by column: supply, return and room from columns 5 to
        // 7, max. output from column 3 and the exponent from column 8, with the same 45/35/20
        // target as the fixture.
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
    // Clearing the shown messages leaves only what the re-rating itself reports.
    r.ws.fake.messages.shown.clear();
    r.rerate();
    // Index 2 is skipped here because PK-3 has no exponent; it is checked on its own below.
    for (int i : {0, 1, 3}) {
        const int row = r.first() + i;
        EXPECT_EQ(r.convertedOutput(kRows[i]), r.ws.cell(3, row)) << kRows[i][0];
        EXPECT_EQ("45", r.ws.cell(5, row));
        EXPECT_EQ("35", r.ws.cell(6, row));
        EXPECT_EQ("20", r.ws.cell(7, row));
        // Designation, height, width, water volume and the exponent's text keep their cells
        // unchanged.
        for (int col : {0, 1, 2, 4, 8}) EXPECT_EQ(kRows[i][col], r.ws.cell(col, row)) << kRows[i][0] << " " << col;
    }
    // The row without an exponent is named, with its number and designation, and left as it was.
    for (int col = 0; col < 9; ++col) EXPECT_EQ(kRows[2][col], r.ws.cell(col, r.first() + 2));
    ASSERT_EQ(1u, r.ws.messages().size());
    // Refused rows are numbered from 1, so index 2 is "Rad 3", and each row follows the heading
    // after a carriage return.
    EXPECT_EQ("Dessa rader kunde inte räknas om och är oförändrade:\rRad 3, PK-3: n-faktorn saknas", r.ws.messages()[0]);

    const auto rerated = r.state();
    EXPECT_TRUE(r.ws->doc.unsavedChanges());
    // One undo brings back the read snapshot and clears the unsaved flag, and no further undo is
    // left, so the whole re-rating was a single edit.
    r.ws->undo();
    EXPECT_EQ(read, r.state());
    EXPECT_FALSE(r.ws->doc.unsavedChanges());
    EXPECT_FALSE(r.ws->canUndo());
    r.ws->redo();
    EXPECT_EQ(rerated, r.state());
    EXPECT_TRUE(r.ws->doc.unsavedChanges());
}

TEST(RerateCatalogue, ANewSystemOutOfOrderIsRefusedWithTheCommandLinesSentenceAndNothingChanges) {
    const std::vector<std::pair<std::array<const char*, 3>, std::string>> cases = {
        {{"45", "20", "20"}, "Kan inte räkna om till 45/20/20 °C: returen måste vara högre än rumstemperaturen."},
        {{"35", "45", "20"}, "Kan inte räkna om till 35/45/20 °C: framledningen måste vara högre än returen."},
    };
    for (const auto& [system, message] : cases) {
        // Info 1 names the system the rows are rated at, so the test can also show that a refused
        // target leaves the line alone.
        Rerating r("Panel vid 55/45/20 °C");
        const auto read = r.state();
        r.converter.Edit6.setText(system[0]);
        r.converter.Edit7.setText(system[1]);
        r.converter.Edit8.setText(system[2]);
        r.ws.fake.messages.shown.clear();
        r.rerate();
        // A refused target changes neither the rows, the information line, the unsaved flag nor
        // the undo history, and it shows exactly one message.
        EXPECT_EQ(read, r.state()) << message;
        EXPECT_EQ("Panel vid 55/45/20 °C", r.ws->doc.field(Document::Field::Info1));
        EXPECT_FALSE(r.ws->doc.unsavedChanges());
        EXPECT_FALSE(r.ws->canUndo());
        EXPECT_EQ(std::vector<std::string>{message}, r.ws.messages());
    }
}

TEST(RerateCatalogue, AnInformationLineStatingASystemNoRowIsLeftAtGetsTheNewOne) {
    // PK-4 is the only row at 75/65/20 and is re-rated, so Info 1 is rewritten; PK-3 stays at
    // 55/45/20, so Info 2 must stay as it is.
    Rerating r("Panel vid 75/65/20 °C", "Panel vid 55/45/20 °C");
    r.rerate();
    // No row stays at 75/65/20, while the row without an exponent stays at 55/45/20.
    EXPECT_EQ("Panel vid 45/35/20 °C", r.ws->doc.field(Document::Field::Info1));
    // Inform1 is the window's own control, so the new line is shown as well as stored in the
    // document.
    EXPECT_EQ("Panel vid 45/35/20 °C", r.ws->Inform1.text());
    EXPECT_EQ("Panel vid 55/45/20 °C", r.ws->doc.field(Document::Field::Info2));
    // The line is part of the re-rating's one edit.
    r.ws->undo();
    EXPECT_EQ("Panel vid 75/65/20 °C", r.ws->Inform1.text());
    EXPECT_FALSE(r.ws->doc.unsavedChanges());
    EXPECT_EQ("Räknar om katalogen", r.ws.fake.work.begun.back());
    // A count of zero open work items means the work begun for the re-rating was also ended.
    EXPECT_EQ(0, r.ws.fake.work.open);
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
        // The click is made while the button is greyed out and must still leave the document as it
        // was.
        shown.rerate();
        EXPECT_EQ(before, shown.state()) << what;
    }
    // A kind switch greys it out at once, without the converter being activated again.
    r.ws.click(KindId::Pipe);
    EXPECT_FALSE(r.converter.RerateButton.enabled);
    r.ws.click(KindId::Radiator);
    r.ws.pick("R");
    EXPECT_TRUE(r.converter.RerateButton.enabled);
    // So does a new system that is no system of whole numbers.
    for (const char* text : {"", "4x", "45,5"}) {
        r.converter.Edit6.setText(text);
        EXPECT_FALSE(r.converter.RerateButton.enabled) << text;
    }
    r.converter.Edit6.setText("45");
    EXPECT_TRUE(r.converter.RerateButton.enabled);
    FakePlatform alone{','};
    // A converter constructed without a main window never enables re-rating.
    EXPECT_FALSE(TNfaktor(alone.platform()).RerateButton.enabled) << "no main window";
}
