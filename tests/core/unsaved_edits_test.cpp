// Every change to the rows counts as unsaved, and the questions about it name the file that
// answering Yes writes.
#include "workspace_fixture.h"

#include <algorithm>
#include <array>
#include <functional>

#include "materials/codec.h"
#include "tools/inmatnhlp.h"

using namespace belmora;
using namespace belmora::testing;

namespace {

// Builds the expected save question. The \r separates the lines of a message, so the file name
// stands on a line of its own.
std::string saveQuestion(const std::string& name) {
    return "Skall ändringar i filen\r" + name + "\rsparas?";
}

// Returns a placeholder when nothing was shown, so a failed comparison prints readable text
// instead of reading from an empty list.
std::string lastMessage(const Workspace& ws) {
    const auto shown = ws.messages();
    return shown.empty() ? "(ingen fråga)" : shown.back();
}

// Gives n copies of one text, enough to fill a record of any kind.
std::vector<std::string> cells(int n, const std::string& text) {
    return std::vector<std::string>(static_cast<size_t>(n), text);
}

// Decodes the file with the given layout and returns the first cell of the first record; at(0)
// throws if the file holds no record.
std::string firstCellOf(const TempDir& dir, const RecordLayout& layout, const std::string& file) {
    return std::string(textRowsOf(layout, dir.read(file)).at(0).cell(0));
}

} // namespace

// Runs the same open, type and close path for each kind, so the unsaved flag and the save on Yes
// are checked against every layout.
TEST(UnsavedEdits, TypingInACellOfAnyKindIsAnUnsavedChange) {
    struct Kind {
        KindId id;
        const RecordLayout& layout;
        int columns;
        const char* kindName;
    };
    // Column counts and kind names used to build one record of each kind; tap water carries an
    // empty kind name.
    const std::vector<Kind> kinds{
        {KindId::TapWater, tapWaterLayout(), 14, ""},   {KindId::Radiator, radiatorLayout(), 9, "radiator"},
        {KindId::Absorbent, absorbentLayout(), 7, "absorbent"}, {KindId::Duct, ductLayout(), 19, "kanal"},
        {KindId::Bend, bendLayout(), 26, "kanalboj"},
    };
    for (const Kind& kind : kinds) {
        const std::string file = "K" + std::string(kind.layout.extension);
        SCOPED_TRACE(file);
        TempDir dir;
        dir.write(file, textFile(kind.layout, {cells(kind.columns, "1")}, kind.kindName));
        Workspace ws(dir);
        ws.click(kind.id);
        ws.pick("K");
        EXPECT_FALSE(ws->doc.unsavedChanges()); // opening a file, the tap-water one too
        ws.type(0, ws->firstDataRow(), "2");
        EXPECT_TRUE(ws->doc.unsavedChanges());
        // The answer is queued before FormClose asks. Yes writes the file, and FormClose returns
        // true so the window may close.
        ws.fake.messages.answer(Answer::Yes);
        EXPECT_TRUE(ws->FormClose());
        EXPECT_EQ(saveQuestion("K"), lastMessage(ws));
        EXPECT_EQ("2", firstCellOf(dir, kind.layout, file));
    }
}

TEST(UnsavedEdits, RowsOfTheRadiatorBuilderAreUnsavedChanges) {
    TempDir dir;
    Workspace ws(dir);
    ws.click(KindId::Radiator);
    ws.typeName("Ny");
    TInmatnHlp builder{ws.fake.platform(), *ws.w};
    // One builder row. The range "4-6" is expected to yield three rows, one for each of 4, 5 and
    // 6.
    const std::array<const char*, 11> model = {"PK", "-", "4-6", "-", "45", "", "-", "600", "", "80,5", "0,26"};
    for (int col = 0; col < 11; ++col) builder.StringGrid1.editCell(col, builder.dataRow(), model[col]);
    builder.StringGrid2.editCell(3, 2, "1,3");
    builder.SkapaButtonClick(); // the first row goes into the empty row the grid shows
    EXPECT_EQ((std::vector<std::string>{"PK-4-45-600", "PK-5-45-600", "PK-6-45-600"}), ws.column(0));
    EXPECT_TRUE(ws->doc.unsavedChanges());
    ws.fake.messages.answer(Answer::Yes);
    // Switching kind with Yes queued is expected to write the built rows to Ny.trm, the name typed
    // before building.
    ws.click(KindId::Absorbent);
    EXPECT_EQ(saveQuestion("Ny"), lastMessage(ws));
    EXPECT_EQ("PK-4-45-600", firstCellOf(dir, radiatorLayout(), "Ny.trm"));
}

TEST(UnsavedEdits, SwitchingBetweenThePipeKindsAsksLikeAnyOtherSwitch) {
    TempDir dir;
    // A pipe file is a number file, unlike the text kinds, yet the switch to tap water asks the
    // same question.
    dir.write("A.rrm", numberFile(pipeLayout(), {pipeRow(10, 0.0125f)}, "Rör"));
    dir.write("T.wrm", textFile(tapWaterLayout(), {cells(14, "1")}, ""));
    Workspace ws(dir);
    ws.click(KindId::Pipe);
    ws.pick("A");
    ws.type(0, 3, "12");
    // No drops the edits: the switch happens, TappRorButton is checked and nothing is left
    // unsaved.
    ws.fake.messages.answer(Answer::No);
    ws.click(KindId::TapWater);
    EXPECT_EQ(std::vector<std::string>{saveQuestion("A")}, ws.messages());
    EXPECT_TRUE(ws->TappRorButton.checked());
    EXPECT_FALSE(ws->doc.unsavedChanges());

    // The second half goes the other way: edits in a tap-water file, Yes, and a switch back to
    // pipes write T.wrm first.
    ws.pick("T");
    ws.type(1, 4, "2");
    ws.fake.messages.answer(Answer::Yes);
    ws.click(KindId::Pipe);
    EXPECT_EQ(saveQuestion("T"), lastMessage(ws));
    EXPECT_EQ("2", textRowsOf(tapWaterLayout(), dir.read("T.wrm")).at(0).cell(1));
    EXPECT_TRUE(ws->RoerButton.checked());
}

TEST(UnsavedEdits, TheQuestionNamesTheFileThatYesWrites) {
    TempDir dir;
    dir.write("RadT.trm", textFile(radiatorLayout(), {cells(9, "1")}, "radiator"));
    const std::string before = dir.read("RadT.trm");
    // Two ways of leaving, each given a fresh Workspace on the same directory.
    const std::vector<std::pair<const char*, std::function<void(Workspace&)>>> leaving{
        {"Avsluta", [](Workspace& ws) { EXPECT_TRUE(ws->FormClose()); }},
        {"byte av sort", [](Workspace& ws) { ws.click(KindId::Absorbent); }},
    };
    for (const auto& [how, leave] : leaving) {
        SCOPED_TRACE(how);
        Workspace ws(dir);
        ws.click(KindId::Radiator);
        ws.pick("RadT");
        ws.type(0, 3, "Typed");
        // Typing a new name after the edit makes that name the target. The question names it, Yes
        // writes a new file under it, and RadT.trm stays byte for byte as before.
        ws.typeName("Abcdefghijkl");
        ws.fake.messages.answer(Answer::Yes);
        leave(ws);
        EXPECT_EQ(saveQuestion("Abcdefghijkl"), lastMessage(ws));
        EXPECT_EQ("Typed", firstCellOf(dir, radiatorLayout(), "Abcdefghijkl.trm"));
        EXPECT_EQ(before, dir.read("RadT.trm"));
        // Removes the written file so the next way of leaving starts from the same directory
        // contents.
        std::filesystem::remove(dir.file("Abcdefghijkl.trm"));
    }
}

TEST(UnsavedEdits, AFileFromTheCommandLineCountsAsPicked) {
    TempDir dir;
    dir.write("Stalror.rrm", numberFile(pipeLayout(), {pipeRow(10, 0.0125f)}, "Rör"));
    dir.write("B.rrm", numberFile(pipeLayout(), {pipeRow(20, 0.0273f)}, "Rör"));
    // Opens Stalror.rrm given as an argument, with no question and with its name taken as the
    // current one, as if it had been picked.
    Workspace ws(dir, ',', {dir.file("Stalror.rrm")});
    EXPECT_TRUE(ws.messages().empty());
    EXPECT_EQ("Stalror", ws->doc.currentName);
    ws.type(0, 3, "12");
    ws.typeName("B");
    ws.fake.messages.answer(Answer::No);
    ws.save();
    // Saving under the typed name B, which already exists, asks whether Stalror is to be replaced
    // with B.
    EXPECT_EQ("Skall filen\rStalror\rersättas med\rB", lastMessage(ws));
}

// A file named on the command line from another directory is copied into the program directory,
// and the copy is opened.
TEST(UnsavedEdits, ACommandLineFileOutsideTheProgramDirectoryIsOpenedAsACopyThere) {
    TempDir program, elsewhere;
    program.write("Rad.trm", textFile(radiatorLayout(), {cells(9, "1")}, "radiator"));
    elsewhere.write("Rad.trm", textFile(radiatorLayout(), {cells(9, "9")}, "radiator"));
    {
        // Two Yes answers are queued for the two questions shown at start. The first names the
        // copy's path in the program directory, and the copy matches the outside file byte for
        // byte.
        Workspace ws(program, ',', {elsewhere.file("Rad.trm")}, {Answer::Yes, Answer::Yes});
        ASSERT_EQ(2u, ws.messages().size());
        EXPECT_NE(std::string::npos, ws.messages()[0].find(shownPath(program.file("Rad.trm"))));
        EXPECT_EQ("9", ws.cell(0, 3));
        EXPECT_EQ(elsewhere.read("Rad.trm"), program.read("Rad.trm"));
    } // its editor ends, and with it its lock of Rad.trm

    // A bare name is the program directory's file, whatever the working directory is.
    Workspace bare(program, ',', {"Rad.trm"});
    // The bare name opens the copy left by the first block without any question.
    EXPECT_TRUE(bare.messages().empty());
    EXPECT_EQ("9", bare.cell(0, 3));
}

namespace {

// Asked when edits are to be left and have no file name to save to.
constexpr const char* kUnnamedEditsQuestion = "Ändringarna har ännu inget filnamn.\rSkall de sparas?";

// Pipe files Kopparror and B, radiator file Panel.
struct ThreeFiles {
    TempDir dir;
    // Each test gets a fresh directory with two pipe files and one radiator file.
    ThreeFiles() {
        dir.write("Kopparror.rrm", numberFile(pipeLayout(), {pipeRow(10, 0.0125f), pipeRow(15, 0.016f)}, "Rör"));
        dir.write("B.rrm", numberFile(pipeLayout(), {pipeRow(20, 0.0273f)}, "Rör"));
        dir.write("Panel.trm", textFile(radiatorLayout(), {cells(9, "1")}, "radiator"));
    }
    // Lists the file names, sorted so comparisons do not depend on directory order; rfind at
    // position 0 tests only the prefix.
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        // The catalogues; the lock of the one shown comes and goes with it.
        for (const auto& e : std::filesystem::directory_iterator(dir.path()))
            if (e.path().filename().string().rfind(".~belmora.", 0) != 0) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

} // namespace

TEST(UnsavedEdits, EveryQuestionNamesTheFileYesWritesOfTheKindBeingEdited) {
    // One way into unsaved edits and out again, with the question it should ask and the file Yes
    // should write.
    struct Path {
        const char* how;
        std::vector<std::string> args;
        std::function<void(Workspace&)> edit;  // from the started window to unsaved edits
        std::function<void(Workspace&)> leave; // the step that asks
        std::string question;
        std::string written; // the file Yes writes, "" when Yes writes nothing
    };
    auto pipeTyped = [](Workspace& ws) {
        ws.click(KindId::Pipe);
        ws.pick("Kopparror");
        ws.type(0, 3, "12");
    };
    // Picks a pipe file and then switches to radiators before typing, so the typed rows have no
    // file name.
    auto radiatorTypedAfterPipes = [](Workspace& ws) {
        ws.click(KindId::Pipe);
        ws.pick("Kopparror");
        ws.click(KindId::Radiator);
        ws.type(0, 3, "Ny rad");
    };
    // Deletes the picked file with RaderaClick before typing, so the edits no longer have a name
    // to save to.
    auto typedAfterDelete = [](Workspace& ws) {
        ws.click(KindId::Pipe);
        ws.pick("Kopparror");
        ws->handleEvent([&] { ws->RaderaClick(); });
        ws.type(0, 3, "12");
    };
    auto close = [](Workspace& ws) { ws->handleEvent([&] { ws->FormClose(); }); };
    auto toAbsorbents = [](Workspace& ws) { ws.click(KindId::Absorbent); };
    const std::vector<Path> paths = {
        {"pick", {}, pipeTyped, [](Workspace& ws) { ws.pick("B"); }, saveQuestion("Kopparror"), "Kopparror.rrm"},
        {"pick after a kind switch", {}, radiatorTypedAfterPipes, [](Workspace& ws) { ws.pick("Panel"); },
         kUnnamedEditsQuestion, ""},
        {"kind switch after a kind switch", {}, radiatorTypedAfterPipes, toAbsorbents, kUnnamedEditsQuestion, ""},
        {"closing after a kind switch", {}, radiatorTypedAfterPipes, close, kUnnamedEditsQuestion, ""},
        {"pick after Radera", {}, typedAfterDelete, [](Workspace& ws) { ws.pick("B"); }, kUnnamedEditsQuestion, ""},
        {"closing after Radera", {}, typedAfterDelete, close, kUnnamedEditsQuestion, ""},
        {"command-line file", {"Kopparror.rrm"}, [](Workspace& ws) { ws.type(0, 3, "12"); },
         [](Workspace& ws) { ws.pick("B"); }, saveQuestion("Kopparror"), "Kopparror.rrm"},
        {"command-line file after --", {"--", "Kopparror.rrm"}, [](Workspace& ws) { ws.type(0, 3, "12"); },
         close, saveQuestion("Kopparror"), "Kopparror.rrm"},
    };
    for (const Path& path : paths) {
        SCOPED_TRACE(path.how);
        ThreeFiles f;
        // The args are the command line; the last two paths open Kopparror.rrm from it, one of
        // them after "--".
        Workspace ws(f.dir, ',', path.args);
        path.edit(ws);
        ASSERT_TRUE(ws->doc.unsavedChanges());
        const auto filesBefore = f.files();
        // The index of the first message that leave shows, so the question is checked even when a
        // later message follows it.
        const auto shownBefore = ws.fake.messages.shown.size();
        ws.fake.messages.answer(Answer::Yes);
        path.leave(ws);
        ASSERT_LT(shownBefore, ws.fake.messages.shown.size());
        const ShownMessage& question = ws.fake.messages.shown[shownBefore];
        EXPECT_EQ(path.question, question.text);
        EXPECT_EQ(MessageButtons::YesNoCancel, question.buttons);
        // The directory is compared before and after, so Yes may write only into an existing file
        // of the kind being edited, or nothing.
        EXPECT_EQ(filesBefore, f.files()); // no file of another kind or of a deleted name appears
        if (path.written.empty()) {
            // Yes asks for a name and keeps everything as it was.
            EXPECT_EQ("Skriv ett filnamn i rutan Filnamn och spara med Spara.", lastMessage(ws));
            EXPECT_TRUE(ws->doc.unsavedChanges());
            EXPECT_TRUE(ws->ComboBox1.hasFocus());
        } else {
            // 12 is the dimension typed into the first row, read back as a 16-bit number at offset
            // 2 of the written file.
            EXPECT_EQ(12, readInt16(f.dir.read(path.written), 2));
        }
    }
}

TEST(UnsavedEdits, CancelTakesTheQuestionBackAndChangesNothing) {
    // Three ways of leaving. Only FormClose gives a real result; the others return true so one
    // signature fits all three.
    const std::vector<std::pair<const char*, std::function<bool(Workspace&)>>> asking = {
        {"Avsluta", [](Workspace& ws) { return ws->FormClose(); }},
        {"byte av sort", [](Workspace& ws) { ws.click(KindId::Radiator); return true; }},
        {"val av fil", [](Workspace& ws) { ws.pick("B"); return true; }},
    };
    for (const auto& path : asking) {
        const std::string how = path.first;
        const auto& ask = path.second;
        SCOPED_TRACE(how);
        ThreeFiles f;
        const std::string before = f.dir.read("Kopparror.rrm");
        Workspace ws(f.dir);
        ws.click(KindId::Pipe);
        ws.pick("Kopparror");
        ws.type(0, 3, "12");
        // The combo box list is kept to prove that Cancel does not rebuild it.
        const auto items = ws->ComboBox1.items();
        ws.fake.messages.answer(Answer::Cancel);
        bool closes = false;
        // closes stays false unless the step run as an event returns true.
        ws->handleEvent([&] { closes = ask(ws); });
        EXPECT_EQ(saveQuestion("Kopparror"), lastMessage(ws));
        if (how == "Avsluta") {
            EXPECT_FALSE(closes);
        }
        EXPECT_TRUE(ws->RoerButton.checked());
        EXPECT_FALSE(ws->RadiatorButton.checked());
        EXPECT_EQ("Kopparror", ws->ComboBox1.text());
        EXPECT_EQ(items, ws->ComboBox1.items());
        EXPECT_EQ("12", ws.cell(0, 3));
        EXPECT_TRUE(ws->doc.unsavedChanges());
        EXPECT_EQ(before, f.dir.read("Kopparror.rrm"));
    }
}

// Five steps that could destroy data, each answered No. They are deleting the file with
// RaderaClick, deleting a row with TaBortClick, saving over a file rewritten on disk, saving under
// the existing name B, and leaving the name box with the new name Ny.
TEST(UnsavedEdits, QuestionsThatDestroyDefaultToNo) {
    ThreeFiles f;
    Workspace ws(f.dir);
    ws.click(KindId::Pipe);
    ws.pick("Kopparror");
    ws.fake.messages.answer(Answer::No);
    ws->handleEvent([&] { ws->RaderaClick(); });
    ws.fake.messages.answer(Answer::No);
    ws->handleEvent([&] { ws->TaBortClick(); });
    f.dir.write("Kopparror.rrm", numberFile(pipeLayout(), {pipeRow(15, 0.0125f)}, "Rör"));
    ws.fake.messages.answer(Answer::No);
    ws.save();
    ws.typeName("B");
    ws.fake.messages.answer(Answer::No);
    ws.save();
    ws.typeName("Ny");
    ws.fake.messages.answer(Answer::No);
    ws->handleEvent([&] { ws->ComboBox1.leave(); });
    // Keeps only questions whose default is No, cut to their first line so the expected list stays
    // short; their order follows the steps.
    std::vector<std::string> destroying;
    for (const ShownMessage& m : ws.fake.messages.shown)
        if (m.buttons == MessageButtons::YesNoDefaultNo) destroying.push_back(m.text.substr(0, m.text.find('\r')));
    EXPECT_EQ((std::vector<std::string>{"Skall markerad fil", "Skall markerad dimension / rad tas bort ? ", "Filen",
                                        "Skall filen", "Nytt filnamn. Skall materialtabell raderas?"}),
              destroying);
}
