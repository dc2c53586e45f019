// What the user manual (manual/Belmora.md) says the main window does, held against the window's
// logic: which message appears when, which button does what. Each case names the manual's words.
#include <functional>

#include "workspace_fixture.h"

using namespace belmora;
using namespace belmora::testing;

namespace {

// A program directory with two pipe catalogues and a throttle valve; pipe file A is open.
struct Opened {
    // The program directory with the catalogue files; declared before ws, so it is built before
    // the workspace and destroyed after it.
    TempDir dir;
    // Created in the constructor body only after the three files are written, so the workspace
    // starts on a directory that already holds them.
    std::unique_ptr<Workspace> ws;
    // Every Opened starts the same way: pipe files A and B and valve V on disk, the pipe kind
    // chosen and A open with its two rows.
    Opened() {
        // A gets two rows so that adding after or deleting the first row leaves a neighbour; the
        // second row (dimension 15, with 200 in its third value) is the one later claims read back
        // as "15" and "  200".
        dir.write("A.rrm", numberFile(pipeLayout(), {pipeRow(10, 0.0125f), pipeRow(15, 0.0216f, 200, 0.0001f, 0.7f)}, "Rör"));
        dir.write("B.rrm", numberFile(pipeLayout(), {pipeRow(20, 0.0273f)}, "Rör"));
        // The valve row has nonzero dimension, inner diameter, minimum and maximum Kv, which the
        // insertion claim later finds unchanged in the moved old row (dimension 10, maximum Kv 2).
        NumberRow valve;
        valve.dim = 10;
        valve.v[kInvDiam] = 0.01f;
        valve.v[kMinKv] = 1;
        valve.v[kMaxKv] = 2;
        // The kind name "Stryp" stored in V.rvm makes V a throttle valve, which is why saving a
        // Styr valve under the name V is refused.
        dir.write("V.rvm", numberFile(valveLayout(), {valve}, "Stryp"));
        ws = std::make_unique<Workspace>(dir);
        // The kind is chosen before A is picked by its stem, as a user would do in the window.
        ws->click(KindId::Pipe);
        ws->pick("A");
    }
    // Dereferencing gives the Workspace helper, so (*o).click and the like drive the window, while
    // (*o)-> goes on through the Workspace to the window's controls and document.
    Workspace& operator*() { return *ws; }
    // Grid row index of the first data row; document row 0 is shown at this grid row, so tests
    // address cells with it and read values through doc.numbers(0).
    int firstRow() { return (*ws)->firstDataRow(); }
    // Calls a window handler inside handleEvent, so it runs as a user event would, with its
    // messages recorded by the fake message service.
    void run(const std::function<void(TMaterialdata&)>& handler) {
        (*ws)->handleEvent([&] { handler(*ws->w); });
    }
};

// A manual quotation, the actions it describes, and the text and buttons of the message the window
// must show last; "\r" separates the message's lines.
struct MessageClaim {
    const char* claim;
    std::function<void(Opened&)> act;
    std::string message;
    MessageButtons buttons;
};

// Each claim runs in its own fresh Opened, so no claim sees the files, answers or messages left by
// another.
TEST(ManualClaims, EachMessageAppearsWhereTheManualSaysWithItsButtons) {
    const MessageClaim claims[] = {
        {"Radera ... förblir tillgänglig efter ett byte av materialslag ... med tom ruta svarar den bara",
         [](Opened& o) {
             (*o).click(KindId::Stryp);
             // After switching to Stryp the name box is empty, yet Radera stays enabled and
             // answers with the no-file message.
             EXPECT_TRUE((*o)->Radera.enabled);
             EXPECT_EQ("", (*o)->ComboBox1.text());
             // Earlier answers are not queued, so the last message shown is the no-file notice
             // itself.
             o.run([](TMaterialdata& w) { w.RaderaClick(); });
         },
         "Ingen materialfil är vald!", MessageButtons::Ok},
        {"Radera frågar ... och tar bort filen", [](Opened& o) { o.run([](TMaterialdata& w) { w.RaderaClick(); }); },
         "Skall markerad fil\rA\rraderas?", MessageButtons::YesNoDefaultNo},
        {"Ta bort frågar", [](Opened& o) { o.run([](TMaterialdata& w) { w.TaBortClick(); }); },
         "Skall markerad dimension / rad tas bort ? ", MessageButtons::YesNoDefaultNo},
        {"står markeringen på första raden frågar programmet först",
         [](Opened& o) {
             (*o).select(0, o.firstRow());
             // With the selection on the first data row, Lägg till first asks whether the row goes
             // before it.
             o.run([](TMaterialdata& w) { w.LaegTillClick(); });
         },
         "Skall rad läggas till före markerad rad?", MessageButtons::YesNo},
        {"När du lämnar rutan frågar programmet",
         [](Opened& o) {
             (*o).typeName("Ny");
             // Leaving the name box after typing a name that is not a file triggers the question
             // about clearing the table.
             o.run([](TMaterialdata& w) { w.ComboBox1.leave(); });
         },
         "Nytt filnamn. Skall materialtabell raderas?", MessageButtons::YesNoDefaultNo},
        {"Sparar du under ett annat befintligt namn än filen du öppnade",
         [](Opened& o) {
             (*o).typeName("B");
             (*o).save();
         },
         "Skall filen\rA\rersättas med\rB", MessageButtons::YesNoDefaultNo},
        {"En ventilfil får inte ta ett namn som en annan ventiltyp redan har",
         [](Opened& o) {
             (*o).click(KindId::Styr);
             (*o).typeName("V");
             (*o).save();
         },
         "Ventilnamn finns som\rstrypventil!\rVälj annat filnamn!", MessageButtons::Ok},
        {"Underkänns de visas slagets meddelande",
         [](Opened& o) {
             (*o).type(1, o.firstRow(), "0");
             (*o).save();
         },
         "Alla fälten i kolumn 1 - 4 måste ha värden större än 0", MessageButtons::Ok},
        {"Byter du ... materialslag ... medan ändringar är osparade",
         [](Opened& o) {
             (*o).type(1, o.firstRow(), "13");
             (*o).click(KindId::Stryp);
         },
         "Skall ändringar i filen\rA\rsparas?", MessageButtons::YesNoCancel},
        {"Har ändringarna ännu ingen fil, till exempel ... efter Radera",
         [](Opened& o) {
             (*o).fake.messages.answer(Answer::Yes);
             // Yes is queued before the click, so A is deleted and the typed change has no file;
             // Cancel then answers the save question, which is the last message shown.
             o.run([](TMaterialdata& w) { w.RaderaClick(); });
             (*o).type(1, o.firstRow(), "13");
             (*o).fake.messages.answer(Answer::Cancel);
             (*o).click(KindId::Stryp);
         },
         "Ändringarna har ännu inget filnamn.\rSkall de sparas?", MessageButtons::YesNoCancel},
        {"Hittar ej manual: Manualer/Belmora2.pdf saknas i programbiblioteket",
         [](Opened& o) { o.run([](TMaterialdata& w) { w.SpeedButton2Click(); }); }, "Hittar ej manual",
         MessageButtons::Ok},
    };
    // Only the last shown message is compared, so confirmations shown earlier in a claim, such as
    // the deletion question, do not disturb it.
    for (const MessageClaim& c : claims) {
        Opened o;
        c.act(o);
        const auto& shown = (*o).fake.messages.shown;
        ASSERT_FALSE(shown.empty()) << c.claim;
        EXPECT_EQ(c.message, shown.back().text) << c.claim;
        EXPECT_EQ(c.buttons, shown.back().buttons) << c.claim;
    }
}

// holds may act further on the window itself and returns false at the first check that fails.
struct StateClaim {
    const char* claim;
    std::function<void(Opened&)> act;
    std::function<bool(Opened&)> holds;
};

// True for an empty list; false at the first control whose enabled flag differs from expected.
bool allEnabled(std::initializer_list<Control*> controls, bool expected) {
    for (Control* c : controls)
        if (c->enabled != expected) return false;
    return true;
}

TEST(ManualClaims, EachButtonDoesWhatTheManualSays) {
    // Counts document rows, not grid rows, so header rows do not affect the expected counts.
    auto rowCount = [](Opened& o) { return (*o)->doc.rowCount(); };
    const StateClaim claims[] = {
        {"Spara, Utskrift, Ta bort och Lägg till är gråa tills filnamnsrutan har ett namn",
         [](Opened& o) { (*o).click(KindId::Stryp); },
         [](Opened& o) {
             TMaterialdata& w = *(*o).w;
             // Right after switching kind the name box is empty, so all four buttons must be grey,
             // and typing a name must enable each of them.
             if (!allEnabled({&w.Spara, &w.Utskrift, &w.TaBort, &w.LaegTill}, false)) return false;
             (*o).typeName("Ny");
             return allEnabled({&w.Spara, &w.Utskrift, &w.TaBort, &w.LaegTill}, true);
         }},
        {"”Spara” när namnet är en befintlig fil av valt slag, annars ”Spara som”", [](Opened&) {},
         [](Opened& o) {
             // A stays open, so the caption starts as "&Spara" and turns to "&Spara som" once the
             // box holds a name with no file of the pipe kind.
             if ((*o)->Spara.caption != "&Spara") return false;
             (*o).typeName("Ny");
             return (*o)->Spara.caption == "&Spara som";
         }},
        {"Radera blir tillgänglig när namnet i rutan är en fil i listan ... tills rutan får ett nytt namn",
         [](Opened& o) { (*o).typeName("Ny"); },
         [](Opened& o) {
             // After a new name Radera is disabled; picking the existing file B enables it again.
             if ((*o)->Radera.enabled) return false;
             (*o).pick("B");
             return (*o)->Radera.enabled;
         }},
        {"Radera ... tar bort filen i programbiblioteket", [](Opened& o) {
             (*o).fake.messages.answer(Answer::Yes);
             // Yes confirms the deletion; the check then finds A.rrm gone and B.rrm still present.
             o.run([](TMaterialdata& w) { w.RaderaClick(); });
         },
         [](Opened& o) { return !o.dir.exists("A.rrm") && o.dir.exists("B.rrm"); }},
        {"Drivtryck Kvs ... visas bara för ventilslagen", [](Opened&) {},
         [](Opened& o) {
             // Opened starts on pipes, so the Kv field is hidden at first, must show for each of
             // the five valve kinds, and hide again for radiators.
             if ((*o)->KvTrycket.visible) return false;
             for (KindId valve : {KindId::Stryp, KindId::Styr, KindId::FastKv, KindId::Diff, KindId::Avst}) {
                 (*o).click(valve);
                 if (!(*o)->KvTrycket.visible) return false;
             }
             (*o).click(KindId::Radiator);
             return !(*o)->KvTrycket.visible;
         }},
        {"knappen Skapa radiator syns bara för radiatorer", [](Opened&) {},
         [](Opened& o) {
             // The button is hidden for pipes, visible for radiators and hidden again for
             // absorbents.
             if ((*o)->InmatnHlpButton.visible) return false;
             (*o).click(KindId::Radiator);
             if (!(*o)->InmatnHlpButton.visible) return false;
             (*o).click(KindId::Absorbent);
             return !(*o)->InmatnHlpButton.visible;
         }},
        {"Alt+S Spara, Alt+A Avsluta, Alt+K Skapa radiator; R av Radera och Radiator, M av "
         "Materialinformation och Manual",
         [](Opened&) {},
         [](Opened& o) {
             TMaterialdata& w = *(*o).w;
             // An ampersand marks a caption's Alt letter; the radiator caption is only required to
             // contain "&R" somewhere.
             return w.Spara.caption == "&Spara" && w.Avsluta.caption == "&Avsluta" &&
                    w.InmatnHlpButton.caption == "S&kapa radiator" && w.Radera.caption == "&Radera" &&
                    w.RadiatorButton.caption.find("&R") != std::string::npos &&
                    w.GroupBox1.caption == "&Materialinformation" && w.SpeedButton2.caption == "&Manual";
         }},
        {"Om visar programnamn och version", [](Opened& o) { o.run([](TMaterialdata& w) { w.SpeedButton1Click(); }); },
         [](Opened& o) { return (*o)->About.ProductName == "BELMORA" && (*o)->About.Version == "Version 2.09"; }},
        {"Manual öppnar den här manualen",
         [](Opened& o) {
             // The manual file needs only to exist in Manualer; its content is a minimal
             // placeholder.
             std::filesystem::create_directory(o.dir.file("Manualer"));
             o.dir.write("Manualer/Belmora2.pdf", "%PDF-");
             o.run([](TMaterialdata& w) { w.SpeedButton2Click(); });
         },
         [](Opened& o) {
             // The shell must have been asked to open exactly this one path, with no message
             // shown.
             return (*o).fake.shell.opened == std::vector<std::string>{o.dir.file("Manualer/Belmora2.pdf")} &&
                    (*o).fake.messages.shown.empty();
         }},
        {"Lägg till lägger en ny rad efter markerad rad ... För rör ... dimension och innerdiameter 0 "
         "... ytråhet, Max R och KSI från raden under",
         [](Opened& o) {
             (*o).select(0, o.firstRow());
             (*o).fake.messages.answer(Answer::No);
             // No places the new row after the selected first row, so it lands at firstRow + 1 and
             // the original second row moves below it.
             o.run([](TMaterialdata& w) { w.LaegTillClick(); });
         },
         [rowCount](Opened& o) {
             const int added = o.firstRow() + 1;
             bool keeps = true;
             // Columns 2 to 4 of the new row must equal those of the row under it, while dimension
             // and inner diameter show zero.
             for (int col : {2, 3, 4}) keeps = keeps && (*o).cell(col, added) == (*o).cell(col, added + 1);
             return rowCount(o) == 3 && (*o).cell(0, added) == "0" && (*o).cell(1, added) == "  0.0" &&
                    (*o).cell(2, added) == "  200" && keeps;
         }},
        {"ventilernas nya rad har nollor i alla fält",
         [](Opened& o) {
             (*o).click(KindId::Stryp);
             (*o).pick("V");
             (*o).select(0, o.firstRow());
             (*o).fake.messages.answer(Answer::Yes); // before the first row, where the old row was
             // Yes inserts before the first row, so document row 0 is the new all-zero row and row
             // 1 is the old valve.
             o.run([](TMaterialdata& w) { w.LaegTillClick(); });
         },
         [rowCount](Opened& o) {
             const NumberRow& added = (*o)->doc.numbers(0);
             const NumberRow& old = (*o)->doc.numbers(1);
             return rowCount(o) == 2 && added.dim == 0 && added.v[kInvDiam] == 0 && added.v[kMinKv] == 0 &&
                    added.v[kMaxKv] == 0 && old.dim == 10 && old.v[kMaxKv] == 2;
         }},
        {"Ta bort ... (även tangenten Delete när tabellen har fokus)",
         [](Opened& o) {
             (*o).select(0, o.firstRow());
             (*o).fake.messages.answer(Answer::Yes);
             // Delete with Yes removes the first row (dimension 10), leaving the row with
             // dimension 15 as the first data row.
             o.run([](TMaterialdata& w) { w.GridDeleteKey(); });
         },
         [rowCount](Opened& o) { return rowCount(o) == 1 && (*o).cell(0, o.firstRow()) == "15"; }},
        {"Nytt filnamn ...: Nej behåller raderna så att de kan sparas under det nya namnet",
         [](Opened& o) {
             (*o).typeName("Ny");
             (*o).fake.messages.answer(Answer::No);
             // Answering No keeps A's rows, so saving under Ny writes a file identical in bytes to
             // A.rrm.
             o.run([](TMaterialdata& w) { w.ComboBox1.leave(); });
             (*o).save();
         },
         [](Opened& o) { return o.dir.exists("Ny.rrm") && o.dir.read("Ny.rrm") == o.dir.read("A.rrm"); }},
        {"Avbryt ... tar tillbaka det du just gjorde: ... materialslaget ... och ändringarna finns kvar",
         [](Opened& o) {
             (*o).type(1, o.firstRow(), "13");
             (*o).fake.messages.answer(Answer::Cancel);
             (*o).click(KindId::Stryp);
         },
         [](Opened& o) {
             // Cancel keeps the pipe kind and the unsaved edit; the typed 13 is held as 0.013, a
             // thousandth of the typed value.
             return (*o)->selectedKind() == KindId::Pipe && (*o)->doc.unsavedChanges() &&
                    (*o)->doc.numbers(0).v[kInvDiam] == 0.013f;
         }},
        {"Tal får skrivas med decimalkomma eller decimalpunkt ...: 2,5 och 2.5 läses lika",
         [](Opened& o) {
             (*o).type(1, o.firstRow(), "2,5");
             (*o).type(1, o.firstRow() + 1, "2.5");
         },
         [](Opened& o) {
             // "2,5" and "2.5" both become 0.0025 with no message, so either separator is read the
             // same way.
             return (*o)->doc.numbers(0).v[kInvDiam] == 0.0025f && (*o)->doc.numbers(1).v[kInvDiam] == 0.0025f &&
                    (*o).messages().empty();
         }},
    };
    for (const StateClaim& c : claims) {
        Opened o;
        c.act(o);
        EXPECT_TRUE(c.holds(o)) << c.claim << "\nmessages: " << ::testing::PrintToString((*o).messages());
    }
}

// The table of the valve types: each type's check refuses a row with its own message.
TEST(ManualClaims, EachValveTypeRefusesWithItsMessage) {
    const std::pair<KindId, const char*> types[] = {
        {KindId::Stryp, "Alla fälten i kolumn 1 - 4 måste ha värden större än 0"},
        {KindId::Styr, "Alla fälten i kolumn 1 - 3 måste ha värden större än 0"},
        {KindId::FastKv, "Alla fälten i kolumn 1 - 5 måste ha värden större än 0"},
        {KindId::Diff, "Alla fälten i matrisen måste ha värden större än 0"},
        {KindId::Avst, "Alla fälten i kolumn 1 och 2 måste ha värden större än 0"},
    };
    // Each valve kind gets its own directory and workspace, so no earlier T file is there to be
    // replaced.
    for (const auto& [kind, message] : types) {
        TempDir dir;
        Workspace ws(dir);
        ws.click(kind);
        ws.typeName("T");
        // Only the dimension of the first row is filled; the other fields stay zero, so the kind's
        // check must refuse the row.
        ws.type(0, ws->firstDataRow(), "10");
        ws.save();
        EXPECT_EQ(message, ws.messages().back()) << message;
        // All valve kinds share the .rvm extension, so a refused save must leave no T.rvm behind.
        EXPECT_FALSE(dir.exists("T.rvm")) << message;
    }
}

} // namespace
