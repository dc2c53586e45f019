// Every change to the rows counts as unsaved, and the questions about it name the file that
// answering Yes writes.
#include "workspace_fixture.h"

#include <array>

#include "materials/codec.h"
#include "tools/inmatnhlp.h"

using namespace belmora;
using namespace belmora::testing;

namespace {

std::string saveQuestion(const std::string& name) {
    return "Skall ändringar i filen\r" + name + "\rsparas?";
}

std::string lastMessage(const Workspace& ws) {
    const auto shown = ws.messages();
    return shown.empty() ? "(ingen fråga)" : shown.back();
}

std::vector<std::string> cells(int n, const std::string& text) {
    return std::vector<std::string>(static_cast<size_t>(n), text);
}

std::string firstCellOf(const TempDir& dir, const RecordLayout& layout, const std::string& file) {
    return decodeTextFile(layout, dir.read(file), file).rows.at(0).at(0);
}

} // namespace

TEST(UnsavedEdits, TypingInACellOfAnyKindIsAnUnsavedChange) {
    struct Kind {
        KindId id;
        const RecordLayout& layout;
        int columns;
        const char* kindName;
    };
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
    const std::array<const char*, 11> model = {"PK", "-", "4-6", "-", "45", "", "-", "600", "", "80,5", "0,26"};
    for (int col = 0; col < 11; ++col) builder.StringGrid1.editCell(col, builder.dataRow(), model[col]);
    builder.StringGrid2.editCell(3, 2, "1,3");
    builder.SkapaButtonClick(); // the first row goes into the empty row the grid shows
    EXPECT_EQ((std::vector<std::string>{"PK-4-45-600", "PK-5-45-600", "PK-6-45-600"}), ws.column(0));
    EXPECT_TRUE(ws->doc.unsavedChanges());
    ws.fake.messages.answer(Answer::Yes);
    ws.click(KindId::Absorbent);
    EXPECT_EQ(saveQuestion("Ny"), lastMessage(ws));
    EXPECT_EQ("PK-4-45-600", firstCellOf(dir, radiatorLayout(), "Ny.trm"));
}

TEST(UnsavedEdits, SwitchingBetweenThePipeKindsAsksLikeAnyOtherSwitch) {
    TempDir dir;
    dir.write("A.rrm", numberFile(pipeLayout(), {pipeRow(10, 0.0125f)}, "Rör"));
    dir.write("T.wrm", textFile(tapWaterLayout(), {cells(14, "1")}, ""));
    Workspace ws(dir);
    ws.click(KindId::Pipe);
    ws.pick("A");
    ws.type(0, 3, "12");
    ws.fake.messages.answer(Answer::No);
    ws.click(KindId::TapWater);
    EXPECT_EQ(std::vector<std::string>{saveQuestion("A")}, ws.messages());
    EXPECT_TRUE(ws->TappRorButton.checked());
    EXPECT_FALSE(ws->doc.unsavedChanges());

    ws.pick("T");
    ws.type(1, 4, "2");
    ws.fake.messages.answer(Answer::Yes);
    ws.click(KindId::Pipe);
    EXPECT_EQ(saveQuestion("T"), lastMessage(ws));
    EXPECT_EQ("2", decodeTextFile(tapWaterLayout(), dir.read("T.wrm"), "T.wrm").rows.at(0).at(1));
    EXPECT_TRUE(ws->RoerButton.checked());
}

TEST(UnsavedEdits, TheQuestionNamesTheFileThatYesWrites) {
    TempDir dir;
    dir.write("RadT.trm", textFile(radiatorLayout(), {cells(9, "1")}, "radiator"));
    const std::string before = dir.read("RadT.trm");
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
        ws.typeName("Abcdefghijkl");
        ws.fake.messages.answer(Answer::Yes);
        leave(ws);
        EXPECT_EQ(saveQuestion("Abcdefghijkl"), lastMessage(ws));
        EXPECT_EQ("Typed", firstCellOf(dir, radiatorLayout(), "Abcdefghijkl.trm"));
        EXPECT_EQ(before, dir.read("RadT.trm"));
        std::filesystem::remove(dir.file("Abcdefghijkl.trm"));
    }
}

TEST(UnsavedEdits, AFileFromTheCommandLineCountsAsPicked) {
    TempDir dir;
    dir.write("Stalror.rrm", numberFile(pipeLayout(), {pipeRow(10, 0.0125f)}, "Rör"));
    dir.write("B.rrm", numberFile(pipeLayout(), {pipeRow(20, 0.0273f)}, "Rör"));
    Workspace ws(dir, ',', {dir.file("Stalror.rrm")});
    EXPECT_TRUE(ws.messages().empty());
    EXPECT_EQ("Stalror", ws->doc.currentName);
    ws.type(0, 3, "12");
    ws.typeName("B");
    ws.fake.messages.answer(Answer::No);
    ws.save();
    EXPECT_EQ("Skall filen\rStalror\rersättas med\rB", lastMessage(ws));
}

TEST(UnsavedEdits, ACommandLineFileOutsideTheProgramDirectorySaysWhichFileIsUsed) {
    TempDir program, elsewhere;
    program.write("Rad.trm", textFile(radiatorLayout(), {cells(9, "1")}, "radiator"));
    elsewhere.write("Rad.trm", textFile(radiatorLayout(), {cells(9, "9")}, "radiator"));
    Workspace ws(program, ',', {elsewhere.file("Rad.trm")});
    ASSERT_EQ(1u, ws.messages().size());
    EXPECT_EQ(MessageKind::Information, ws.fake.messages.shown[0].kind);
    EXPECT_NE(std::string::npos, ws.messages()[0].find(program.file("Rad.trm")));
    EXPECT_EQ("1", ws.cell(0, 3));

    // A bare name is the program directory's file, whatever the working directory is.
    Workspace bare(program, ',', {"Rad.trm"});
    EXPECT_TRUE(bare.messages().empty());
    EXPECT_EQ("1", bare.cell(0, 3));
}
