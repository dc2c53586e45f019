/*
 * Tests the editor's save flow through a Workspace fixture over a temporary directory. Each test
 * writes catalogue files with numberFile or textFile, then drives the workspace by kind clicks,
 * picks, typed cells and names. Answers to questions are queued on ws.fake.messages before the
 * action that asks them. The test then checks the messages shown, the bytes on disk and the
 * document's unsaved flag. The cases cover saving under the current or another name, refused
 * names, saving on pick, close or kind switch, deletion, and failed writes. The last test compares
 * the editor's save with saveCatalogue run on the same files.
 */
#include <sys/mount.h>

#include <algorithm>
#include <cstdlib>

#include "workspace_fixture.h"

#include "materials/catalogue.h"
#include "materials/codec.h"

using namespace belmora;
using namespace belmora::testing;

namespace {

// Two pipe catalogues, A with two rows and B with one, with Pipe clicked and one of them picked.
// dir is declared before ws, so the directory is built before the workspace and outlives it.
struct Loaded {
    TempDir dir;
    std::unique_ptr<Workspace> ws;
    explicit Loaded(const std::string& pick = "A") {
        dir.write("A.rrm", numberFile(pipeLayout(), {pipeRow(10, 0.0125f), pipeRow(15, 0.0216f)}, "Rör"));
        dir.write("B.rrm", numberFile(pipeLayout(), {pipeRow(20, 0.0273f)}, "Rör"));
        ws = std::make_unique<Workspace>(dir);
        ws->click(KindId::Pipe);
        ws->pick(pick);
    }
    // Gives the workspace, so a test writes `Workspace& ws = *l;` and still reaches l.dir for file
    // checks.
    Workspace& operator*() { return *ws; }
};

} // namespace

TEST(SaveFlow, SavingUnderItsOwnNameAsksNothing) {
    Loaded l;
    Workspace& ws = *l;
    ws.type(0, 3, "12");
    ws.save();
    EXPECT_TRUE(ws.messages().empty());
    // The grid's first row of data is grid row 3, so type(0, 3, "12") sets row 0's dimension. The
    // saved file must hold 12 as the 16-bit value at byte offset 2.
    EXPECT_EQ(12, readInt16(l.dir.read("A.rrm"), 2));
    EXPECT_FALSE(ws->doc.unsavedChanges());
}

TEST(SaveFlow, ReplacingAnotherListedFileAsksFirst) {
    Loaded l;
    Workspace& ws = *l;
    const std::string a = l.dir.read("A.rrm"), b = l.dir.read("B.rrm");
    ws.typeName("B");
    // The No is queued before save so the replace question gets it. Neither file may change.
    ws.fake.messages.answer(Answer::No);
    ws.save();
    // The question names the current file first, then the typed name, with its lines split by \r.
    EXPECT_EQ("Skall filen\rA\rersättas med\rB", ws.messages().back());
    EXPECT_EQ(MessageKind::Warning, ws.fake.messages.shown.back().kind);
    EXPECT_EQ(a, l.dir.read("A.rrm"));
    EXPECT_EQ(b, l.dir.read("B.rrm"));
}

TEST(SaveFlow, ValveNameTakenByAnotherValveKindIsRefused) {
    TempDir dir;
    NumberRow r;
    r.dim = 10;
    dir.write("V.rvm", numberFile(valveLayout(), {r}, "Styr"));
    // V.rvm's record names Styr, so both other kinds must refuse the name V. No tap-water file
    // V.wrm may appear.
    for (KindId kind : {KindId::Stryp, KindId::TapWater}) {
        Workspace ws(dir);
        ws.click(kind);
        ws.typeName("V");
        ws.save();
        EXPECT_EQ("Ventilnamn finns som\rstyrventil!\rVälj annat filnamn!", ws.messages().back());
        EXPECT_FALSE(dir.exists("V.wrm"));
        EXPECT_FALSE(ws->state.nameAccepted);
    }
    Workspace ws(dir);
    ws.click(KindId::Styr);
    ws.typeName("V");
    // IsFileNamePossible is called directly, so the owning kind's acceptance of V is checked
    // without a save.
    ws->IsFileNamePossible();
    EXPECT_TRUE(ws->state.nameAccepted);
}

TEST(SaveFlow, EachValveKindNamesItselfWhenItsNameIsTaken) {
    const std::vector<std::pair<std::string, std::string>> owners{
        {"Stryp", "strypventil"}, {"Styr", "styrventil"}, {"Diff", "differenstrycksventil"},
        {"FastKv", "mätenhet"}, {"Avst", "avstängningsventil"}};
    for (const auto& [kindName, what] : owners) {
        TempDir dir;
        dir.write("V.rvm", numberFile(valveLayout(), {NumberRow{}}, kindName));
        Workspace ws(dir);
        // Avst is clicked for every owner but Avst, which gets Stryp instead. This way the clicked
        // kind always differs from the owner named in the file.
        ws.click(kindName == "Avst" ? KindId::Stryp : KindId::Avst);
        ws->ComboBox1.type("V");
        ws.save();
        EXPECT_EQ("Ventilnamn finns som\r" + what + "!\rVälj annat filnamn!", ws.messages().back());
        EXPECT_EQ(MessageKind::Error, ws.fake.messages.shown.back().kind);
    }
}

TEST(SaveFlow, NamesThatAreNotPlainFileNamesAreRefused) {
    Loaded l;
    Workspace& ws = *l;
    // A parent reference, a path separator, a bare ".." and a control character are each refused;
    // << bad names the input that failed.
    for (std::string bad : {std::string("../x"), std::string("a/b"), std::string(".."), std::string("a\x01")}) {
        ws.typeName(bad);
        ws.save();
        EXPECT_NE(std::string::npos, ws.messages().back().find("inget giltigt filnamn")) << bad;
    }
    EXPECT_FALSE(std::filesystem::exists(l.dir.path() + "../x.rrm"));
}

TEST(SaveFlow, PickingWithUnsavedEditsSavesIntoThePreviousFile) {
    Loaded l;
    Workspace& ws = *l;
    ws.type(0, 3, "11");
    // Yes to the question asked on picking B saves the edit into A. The test then expects an empty
    // name box and one empty row.
    ws.fake.messages.answer(Answer::Yes);
    ws.pick("B");
    EXPECT_EQ("Skall ändringar i filen\rA\rsparas?", ws.messages().back());
    EXPECT_EQ(11, readInt16(l.dir.read("A.rrm"), 2));
    EXPECT_EQ("", ws->ComboBox1.text());
    EXPECT_EQ((std::vector<std::string>{""}), ws.column(0));
}

TEST(SaveFlow, ClosingWithRowsThatFailTheCheckKeepsTheWindowAndTheRows) {
    Loaded l;
    Workspace& ws = *l;
    // Putting 0 into a column the check requires above 0 makes the rows fail it.
    ws.type(2, 3, "0");
    ws.fake.messages.answer(Answer::Yes);
    // With Yes queued, FormClose tries the save, which is refused, and returns false so the window
    // stays. Afterwards No discards the edits and the close goes through.
    EXPECT_FALSE(ws->FormClose());
    EXPECT_EQ("Alla fälten i kolumn 1 - 4 måste ha värden större än 0", ws.messages().back());
    EXPECT_TRUE(ws->doc.unsavedChanges());
    EXPECT_EQ(0.0f, ws->doc.numbers(0).v[kMaxR]);
    ws.fake.messages.answer(Answer::No);
    EXPECT_TRUE(ws->FormClose());
}

TEST(SaveFlow, SwitchingKindWithRowsThatFailTheCheckKeepsTheKind) {
    Loaded l;
    Workspace& ws = *l;
    ws.type(2, 3, "0");
    ws.fake.messages.answer(Answer::Yes);
    // The refused save keeps Pipe checked and the grid still shows the first row's dimension 10.
    ws.click(KindId::Radiator);
    EXPECT_TRUE(ws->RoerButton.checked());
    EXPECT_FALSE(ws->RadiatorButton.checked());
    EXPECT_EQ("10", ws.cell(0, 3));
    EXPECT_TRUE(ws->doc.unsavedChanges());
    // Answering No discards the edits and switches.
    ws.fake.messages.answer(Answer::No);
    ws.click(KindId::Radiator);
    EXPECT_TRUE(ws->RadiatorButton.checked());
}

TEST(SaveFlow, BeforeAnyKindIsChosenYesAsksForANameAndNoChoosesTheKind) {
    TempDir dir;
    Workspace ws(dir);
    // Before any kind is chosen, deleting the grid's last row is refused with its own message.
    ws->handleEvent([&] { ws->GridDeleteKey(); });
    EXPECT_EQ("Det går ej att ta bort sista sträckan", ws.messages().back());
    // Setting an information line marks a change, so clicking a kind asks whether to save it.
    ws->Inform1.setText("Stålradiatorer");
    // Yes asks for a name, which no file can get before a kind is chosen; No chooses the kind.
    ws.fake.messages.answer(Answer::Yes);
    ws.click(KindId::Radiator);
    // The save question is expected second to last, since another message follows the Yes.
    EXPECT_EQ("Ändringarna har ännu inget filnamn.\rSkall de sparas?", ws.messages().at(ws.messages().size() - 2));
    EXPECT_FALSE(ws->RadiatorButton.checked());
    ws.fake.messages.answer(Answer::No);
    ws.click(KindId::Radiator);
    EXPECT_TRUE(ws->RadiatorButton.checked());
}

TEST(SaveFlow, DeleteAsksThenRemovesTheFile) {
    Loaded l;
    Workspace& ws = *l;
    ws.fake.messages.answer(Answer::Yes);
    // With Yes queued, the file is deleted and the name list shrinks to B alone.
    ws->handleEvent([&] { ws->RaderaClick(); });
    EXPECT_EQ("Skall markerad fil\rA\rraderas?", ws.messages().back());
    EXPECT_FALSE(l.dir.exists("A.rrm"));
    EXPECT_EQ((std::vector<std::string>{"B"}), ws->ComboBox1.items());
    ws.typeName("C");
    ws->handleEvent([&] { ws->RaderaClick(); });
    // Deleting a name with no file gives the not-found message with the full path.
    EXPECT_EQ("Filen \r" + l.dir.file("C.rrm") + "\r Finns ej!", ws.messages().back());
}

TEST(SaveFlow, InformationLinesAndDrivePressureMarkTheFileChanged) {
    Loaded l;
    Workspace& ws = *l;
    ws->Inform2.setText("Nytt");
    EXPECT_TRUE(ws->doc.unsavedChanges());
    ws.click(KindId::Stryp);
    ws.fake.messages.answer(Answer::No);
    // Emptying the drive pressure box and leaving it writes "0" back and marks the file changed.
    ws->Edit2.setText("");
    ws->Edit2.leave();
    EXPECT_EQ("0", ws->Edit2.text());
    EXPECT_TRUE(ws->doc.unsavedChanges());
}

TEST(SaveFlow, FieldsAreTheDocumentsWhoeverChangesThem) {
    Loaded l;
    Workspace& ws = *l;
    ws->Inform1.setText("Skrivet");
    EXPECT_EQ("Skrivet", ws->doc.field(Document::Field::Info1));
    // Set by the program: the box shows it, and a line keeps what a record holds.
    ws->handleEvent([&] { ws->doc.setField(Document::Field::Info2, std::string(90, 'x')); });
    EXPECT_EQ(std::string(80, 'x'), ws->Inform2.text());
    EXPECT_TRUE(ws->doc.unsavedChanges());
    ws.save();
    const FileHeader saved = decodeHeader(pipeLayout(), l.dir.read("A.rrm"), "A.rrm");
    EXPECT_EQ("Skrivet", saved.info1);
    EXPECT_EQ(std::string(80, 'x'), saved.info2);
    EXPECT_FALSE(ws->doc.unsavedChanges());
}

namespace {

// Runs a shell command with its output discarded and gives true when it exits with status 0.
bool run(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

} // namespace

// Root ignores permission bits; an immutable file is refused even to root.
TEST(SaveFlow, FailedWriteLeavesTheOldFileAndTheRows) {
    Loaded l;
    Workspace& ws = *l;
    const std::string before = l.dir.read("A.rrm");
    ws.type(0, 3, "12");
    // Owner-read-only bits make the write fail with access denied. The old bytes and the typed
    // dimension 12 must stay.
    std::filesystem::permissions(l.dir.file("A.rrm"), std::filesystem::perms::owner_read);
    ws.save();
    EXPECT_NE(std::string::npos, ws.messages().back().find("Åtkomst nekad"));
    EXPECT_EQ(before, l.dir.read("A.rrm"));
    EXPECT_EQ(12, ws->doc.numbers(0).dim);
    std::filesystem::permissions(l.dir.file("A.rrm"), std::filesystem::perms::owner_all);
    // An immutable file is refused even to root; the test is skipped where chattr cannot set the
    // flag.
    if (!run("chattr +i " + l.dir.file("A.rrm"))) GTEST_SKIP() << "chattr is not available here";
    ws.save();
    // The flag is cleared before the checks, since an immutable file cannot be removed later and a
    // failed EXPECT does not return.
    run("chattr -i " + l.dir.file("A.rrm"));
    EXPECT_EQ(before, l.dir.read("A.rrm"));
    EXPECT_TRUE(ws->doc.unsavedChanges());
}

TEST(SaveFlow, FullDiskLeavesTheOldFile) {
    TempDir mountPoint;
    // Mounting a 64 KiB tmpfs needs privileges; without them the test is skipped.
    if (::mount("tmpfs", mountPoint.path().c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "a small tmpfs cannot be mounted here";
    {
        // The inner block ends the workspace before the unmount.
        Workspace ws(mountPoint);
        ws.click(KindId::Radiator);
        ws->doc.setRowCount(1);
        ws->doc.writeCell(0, 0, "R1");
        ws->ComboBox1.type("Rad");
        ws.save();
        const std::string before = mountPoint.read("Rad.trm");
        ASSERT_EQ(266u, before.size());
        ws->doc.setRowCount(400);
        // r runs 3..402, so rows 0..399 get R3..R402, making a file too large for the 64 KiB
        // mount.
        for (int r = 3; r < 403; ++r) ws->doc.writeCell(0, r - 3, "R" + std::to_string(r));
        ws.save();
        EXPECT_NE(std::string::npos, ws.messages().back().find("Disken är full"));
        EXPECT_EQ(before, mountPoint.read("Rad.trm"));
        // 400 rows of data plus the 3 grid rows above them gives 403: the rows stay in the grid
        // after the failed save.
        EXPECT_EQ(403, ws->StringGrid1.rowCount());
    }
    ::umount(mountPoint.path().c_str());
}

TEST(SaveFlow, NamesLongerThanTheBoxTakesAreNeverCut) {
    TempDir dir;
    dir.write("Koppar_15mm.rrm", numberFile(pipeLayout(), {pipeRow(15, 0.013f)}, "Rör"));
    dir.write("Koppar_15m.rrm", numberFile(pipeLayout(), {pipeRow(15, 0.013f), pipeRow(18, 0.016f)}, "Rör"));
    const std::string shorter = dir.read("Koppar_15m.rrm");
    Workspace ws(dir);
    ws.click(KindId::Pipe);
    // The two names share the prefix Koppar_15m, so a name cut short would hit the other file.
    ws.pick("Koppar_15mm");
    ws.type(0, 3, "12");
    ws.fake.messages.answer(Answer::Yes);
    ws.pick("Koppar_15m");
    EXPECT_EQ(12, readInt16(dir.read("Koppar_15mm.rrm"), 2));
    EXPECT_EQ(shorter, dir.read("Koppar_15m.rrm"));
}

TEST(SaveFlow, RowsOfAnotherKindAreNeitherCheckedNorSaved) {
    TempDir dir;
    // 25 radiator rows are loaded before switching back to Pipe. They must neither fail the pipe
    // check nor enter Ny.rrm.
    std::vector<std::vector<std::string>> radiators(25, std::vector<std::string>{"R", "600"});
    dir.write("R.trm", textFile(radiatorLayout(), radiators, "radiator"));
    dir.write("P.rrm", numberFile(pipeLayout(), {pipeRow(10, 0.01f), pipeRow(15, 0.015f)}, "Rör"));
    Workspace ws(dir);
    ws.click(KindId::Pipe);
    ws.pick("P");
    ws.click(KindId::Radiator);
    ws.pick("R");
    ws.click(KindId::Pipe);
    ws->ComboBox1.type("Ny");
    ws.type(0, 3, "20");
    ws.type(1, 3, "21,6");
    ws.type(2, 3, "100");
    ws.type(3, 3, "0,05");
    ws.save();
    EXPECT_TRUE(ws.messages().empty());
    // Only the one typed pipe row is saved, so the file is 241 bytes.
    EXPECT_EQ(241u, dir.read("Ny.rrm").size());
}

TEST(SaveFlow, EditsAreSavedByTheKindTheyWereMadeIn) {
    TempDir dir;
    dir.write("P.rrm", numberFile(pipeLayout(), {pipeRow(10, 0.01f)}, "Rör"));
    Workspace ws(dir);
    ws.click(KindId::Pipe);
    ws.pick("P");
    ws.click(KindId::Stryp);
    ws->ComboBox1.type("V1");
    const char* row[] = {"15", "16", "0,1", "1,2"};
    for (int c = 0; c < 4; ++c) ws.type(c, 3, row[c]);
    ws.fake.messages.answer(Answer::Yes);
    // Yes saves the Stryp edits on switching to Radiator. They go to the valve extension, with the
    // kind name "Stryp" at offset 230, width 10.
    ws.click(KindId::Radiator);
    EXPECT_FALSE(dir.exists("V1.rrm"));
    ASSERT_TRUE(dir.exists("V1.rvm"));
    EXPECT_EQ("Stryp", readShortString(dir.read("V1.rvm"), 230, 10));
    EXPECT_TRUE(ws->RadiatorButton.checked());
}

TEST(SaveFlow, NamesWindowsCannotHoldAreRefused) {
    TempDir dir;
    Workspace ws(dir);
    ws.click(KindId::Pipe);
    ws->ComboBox1.type("Ćwiek");
    ws.save();
    EXPECT_NE(std::string::npos, ws.messages().back().find("inget giltigt filnamn"));
    // The refusal writes nothing, so the directory stays empty.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// A name Windows keeps for a device or cannot hold for a character is refused by Save before
// the rows are checked or sorted; a file already named so is listed, read and deleted.
TEST(SaveFlow, NamesWindowsCannotHoldAreRefusedOnSaveButTheirFilesAreRead) {
    TempDir dir;
    // The rows are stored unsorted, 20 before 10, so a sort would show up as a changed first
    // dimension.
    dir.write("A?B.rrm", numberFile(pipeLayout(), {pipeRow(20, 0.0216f), pipeRow(10, 0.0125f)}, "Rör"));
    const std::string before = dir.read("A?B.rrm");
    Workspace ws(dir);
    ws.click(KindId::Pipe);
    EXPECT_EQ((std::vector<std::string>{"A?B"}), ws->ComboBox1.items());
    ws.pick("A?B");
    ASSERT_EQ(20, ws->doc.numbers(0).dim);
    ws.type(1, 3, "21,6");
    for (const char* name : {"A?B", "CON", "lpt1", "Nul.x", "A:B", "A|B", "A*B", "A<B", "A\"B"}) {
        SCOPED_TRACE(name);
        ws.typeName(name);
        ws.fake.messages.answer(Answer::No); // "Nytt filnamn. Skall materialtabell raderas?"
        ws.save();
        // Leftover answers are dropped, so each name starts with an empty queue.
        ws.fake.messages.answers.clear();
        ASSERT_FALSE(ws.messages().empty());
        EXPECT_NE(std::string::npos, ws.messages().back().find("inget giltigt filnamn.\r")) << ws.messages().back();
        EXPECT_NE(std::string::npos, ws.messages().back().find("Windows")) << ws.messages().back();
        // A?B.rrm and the lock the editor holds of it, as it shows that file.
        EXPECT_EQ((std::vector<std::string>{".~belmora.A?B.rrm#", "A?B.rrm"}), [&] {
            std::vector<std::string> names;
            for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
                names.push_back(entry.path().filename().string());
            std::sort(names.begin(), names.end());
            return names;
        }());
        EXPECT_EQ(before, dir.read("A?B.rrm"));
        // A dimension still at 20 shows the refusal came before the sort, which would have moved
        // 10 first.
        EXPECT_EQ(20, ws->doc.numbers(0).dim);
        EXPECT_TRUE(ws->doc.unsavedChanges());
    }
    ws.typeName("A?B");
    ws.fake.messages.answer(Answer::Yes);
    // A file whose name Save refuses can still be deleted.
    ws->handleEvent([&] { ws->RaderaClick(); });
    EXPECT_FALSE(dir.exists("A?B.rrm"));
}

// The editor's Save and belmora-cli run the same stages in the same order: a file saved by
// either gives the same bytes, or both refuse it with the same message and write nothing. Rows
// belmora-cli takes as they are read (a kind without check or sort) give what held rows give.
TEST(SaveFlow, TheEditorAndBelmoraCliSaveTheSameBytesOrRefuseAlike) {
    // A tap-water row: the dimension, three values and ten cells of "2".
    auto tapWater = [](const std::string& dim) {
        std::vector<std::string> r{dim, "13,0", "0,0015", "0,5"};
        for (int i = 0; i < 10; ++i) r.push_back("2");
        return r;
    };
    const std::vector<std::string> radiator{"PK-11", "600", "400", "500", "1,5", "55", "45", "20", "1.3"};
    // A record for every row, also one without its key, as another program may have written it.
    auto everyRow = [](const RecordLayout& layout, const std::vector<std::vector<std::string>>& rows,
                       const std::string& kindName) {
        // Encodes each row's cells through RowBuilder into a text record. Rows with an empty key
        // are kept, where textFile may not keep them.
        RecordEncoder records(layout, "Info 1", "Info 2", kindName);
        RowBuilder builder;
        std::string bytes;
        for (const std::vector<std::string>& cells : rows) {
            for (const std::string& cell : cells) builder.add(cell);
            bytes += records.text(builder.take());
        }
        return bytes;
    };
    struct Case {
        KindId kind;
        std::string file, bytes;
        std::string refusal; // empty: saved
    };
    const std::vector<Case> cases{
        {KindId::Pipe, "P.rrm", numberFile(pipeLayout(), {pipeRow(15, 0.0216f), pipeRow(10, 0.0125f)}, "Rör"), ""},
        // Refused by the check before the sort: the rows stay as they were.
        {KindId::Pipe, "Q.rrm", numberFile(pipeLayout(), {pipeRow(15, 0.0216f), pipeRow(10, 0)}, "Rör"),
         "Alla fälten i kolumn 1 - 4 måste ha värden större än 0"},
        {KindId::TapWater, "T.wrm", textFile(tapWaterLayout(), {tapWater("20"), tapWater("12")}, ""), ""},
        // The row without its key is named before the check, which would refuse its empty cell.
        {KindId::TapWater, "U.wrm", everyRow(tapWaterLayout(), {tapWater("20"), tapWater("")}, ""),
         "Rad 2 har värden men ingen dimension. Skriv en dimension eller ta bort raden."},
        {KindId::Radiator, "R.trm", textFile(radiatorLayout(), {radiator, {"", "300"}, radiator}, "radiator"), ""},
        {KindId::Radiator, "S.trm", everyRow(radiatorLayout(), {radiator, {"", "300"}, radiator}, "radiator"),
         "Rad 2 har värden men ingen beteckning. Skriv en beteckning eller ta bort raden."},
    };
    // belmora-cli's save: its refusal, or "" when it saved.
    auto cliSave = [](RowsToSave rows, const std::string& path) {
        try {
            saveCatalogue(std::move(rows), {.path = path});
            return std::string();
        } catch (const BelmoraError& e) {
            return std::string(e.what());
        }
    };
    for (const Case& c : cases) {
        TempDir editorDir, cliDir, streamDir;
        // Three copies of the same bytes: one for the editor, one for the whole catalogue and one
        // for the row-by-row reader.
        for (const TempDir* dir : {&editorDir, &cliDir, &streamDir}) dir->write(c.file, c.bytes);
        // '.' is passed as the decimal character.
        Workspace ws(editorDir, '.');
        ws.click(c.kind);
        // Each case's file is picked by its one-letter name.
        ws.pick(c.file.substr(0, 1));
        // The rows as read are kept to prove a refused save leaves them unchanged.
        const Document::Snapshot read = ws->doc.snapshot();
        ws.save();
        const RecordLayout& layout = describe(c.kind).layout;
        const std::string path = cliDir.file(c.file);
        Catalogue catalogue = readCatalogue(path, layout);
        EXPECT_EQ(c.refusal, cliSave(catalogue, path)) << c.file;
        EXPECT_EQ(cliDir.read(c.file), editorDir.read(c.file)) << c.file;
        // Only layouts saved as the rows come get the streamed run. rowByRow passes the header
        // copy with its rows cleared, and each read row, to the sink.
        if (savedAsTheRowsCome(layout)) {
            const Catalogue whole = readCatalogue(streamDir.file(c.file), layout);
            const RowReader rowByRow = [&](const TextRowSink& sink) {
                Catalogue head = whole;
                head.textRows.clear();
                for (const PackedRow& row : whole.textRows) sink(head, row);
                return head;
            };
            EXPECT_EQ(c.refusal, cliSave(rowByRow, streamDir.file(c.file))) << c.file;
            EXPECT_EQ(cliDir.read(c.file), streamDir.read(c.file)) << c.file;
        }
        if (c.refusal.empty()) {
            EXPECT_TRUE(ws.messages().empty()) << c.file << ": " << ws.messages().front();
            if (c.kind != KindId::Radiator) {
                // Pipe and tap-water rows are stored out of order, so a saved file must differ
                // from what was written. Radiator is left out.
                EXPECT_NE(c.bytes, editorDir.read(c.file)) << c.file << " was sorted";
            }
        } else {
            // A refusal must be the only message, with the file's bytes and the document's rows
            // unchanged.
            EXPECT_EQ((std::vector<std::string>{c.refusal}), ws.messages()) << c.file;
            EXPECT_EQ(c.bytes, editorDir.read(c.file)) << c.file;
            EXPECT_TRUE(read == ws->doc.snapshot()) << c.file << ": the refused rows stay as they were";
        }
    }
}
