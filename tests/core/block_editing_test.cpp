/*
 * Tests of the workspace's block copy and paste, its edit history and how edits reach the grid's
 * view. Each test writes a pipe or radiator file into a temporary directory, chooses the kind,
 * picks the file and then clicks, types, pastes, undoes and redoes, most of it inside handleEvent.
 * Results are checked through document snapshots, the document rows' dims, the unsaved flag, the
 * shown messages and the notices a listener gets. A snapshot taken before an edit must come back
 * after undo, and one taken after it must come back after redo. PipeGrid and RadiatorGrid build
 * the two usual starting states, and ToldView counts the view's notices.
 */
#include "workspace_fixture.h"

#include <functional>

#include "materials/pipe.h"
#include "tools/inmatnhlp.h"

using namespace belmora;
using namespace belmora::testing;

namespace {

// Pipe file A with two rows, read into the grid (rows 3 and 4); the locale writes decimal commas.
struct PipeGrid {
    TempDir dir;
    std::unique_ptr<Workspace> ws;
    PipeGrid() {
        // The file is written before the Workspace is built, so picking "A" finds it; its rows
        // have dims 10 and 15.
        dir.write("A.rrm", numberFile(pipeLayout(), {pipeRow(10, 0.0125f), pipeRow(15, 0.0216f)}, "Rör"));
        ws = std::make_unique<Workspace>(dir);
        ws->click(KindId::Pipe);
        ws->pick("A");
    }
    Workspace& operator*() { return *ws; }
    // Runs pasteBlock as one event; an empty result means the block was refused, as the refusal
    // test expects.
    std::optional<CellBlock> paste(int col, int row, const std::string& text) {
        std::optional<CellBlock> pasted;
        ws->w->handleEvent([&] { pasted = ws->w->pasteBlock(col, row, text); });
        return pasted;
    }
    std::vector<int> dims() { return dimsOf(ws->w->doc); }
    // Document row 0 is the first data row, so grid row 3 is document row 0; a paste at grid row 4
    // lands in document row 1.
    static std::vector<int> dimsOf(const Document& doc) {
        std::vector<int> out;
        for (int r = 0; r < doc.rowCount(); ++r) out.push_back(doc.numbers(r).dim);
        return out;
    }
};

} // namespace

TEST(BlockCopy, TabSeparatedAndHtmlShowTheCellsAsTheGridDoes) {
    PipeGrid p;
    // The block's corners are column 0, row 3 and column 1, row 4; the copied text is the cells as
    // shown, padding space included, so a stored 0.0125 is copied as " 12.5".
    const CellBlock block{0, 3, 1, 4};
    EXPECT_EQ("10\t 12.5\n15\t 21.6\n", (*p)->copyBlock(block));
    EXPECT_EQ("<table><tr><td>10</td><td> 12.5</td></tr><tr><td>15</td><td> 21.6</td></tr></table>",
              (*p)->copyBlockAsHtml(block));
    Grid g;
    // A plain Grid with one cell checks that <, & and " are escaped in the HTML table.
    g.setCell(0, 3, "a<b & \"c\"");
    EXPECT_EQ("<table><tr><td>a&lt;b &amp; &quot;c&quot;</td></tr></table>", blockAsHtmlTable(g, {0, 3, 0, 3}));
}

TEST(BlockCopy, TabSeparatedTextIsReadAsSpreadsheetsWriteIt) {
    // A CRLF line end or a missing final newline gives the same rows; trailing tabs give empty
    // cells; a leading newline is one row with one empty cell; empty text gives no rows.
    const std::vector<std::pair<std::string, TextRows>> cases = {
        {"1\t2\n3\t4\n", {{"1", "2"}, {"3", "4"}}},
        {"1\t2\r\n3\t4", {{"1", "2"}, {"3", "4"}}},
        {"1\t\t\n", {{"1", "", ""}}},
        {"\n5\n", {{""}, {"5"}}},
        {"", {}},
    };
    for (const auto& [text, rows] : cases) EXPECT_EQ(rows, parseTabSeparated(text)) << text;
}

TEST(BlockPaste, GoesThroughTheCellEntryAndAddsMissingRows) {
    PipeGrid p;
    // Two lines pasted at row 4 cover row 4 (dim 15) and one row beyond, so the block is {0, 4, 1,
    // 5} and the dims become 10, 25, 32. Both a decimal point (30.5) and a comma (40,0) are read.
    auto pasted = p.paste(0, 4, "25\t30.5\n32\t40,0\r\n");
    ASSERT_TRUE(pasted);
    EXPECT_EQ((CellBlock{0, 4, 1, 5}), *pasted);
    EXPECT_EQ((std::vector<int>{10, 25, 32}), p.dims());
    // The pasted 30.5 is stored as 0.0305: the stored value is the shown value divided by 1000.
    EXPECT_FLOAT_EQ(0.0305f, (*p)->doc.numbers(1).v[kInvDiam]);
    EXPECT_FLOAT_EQ(0.040f, (*p)->doc.numbers(2).v[kInvDiam]);
    // The added row starts as "&Lägg till" starts it: carried values of the row above.
    EXPECT_EQ(6, (*p)->StringGrid1.rowCount());
    EXPECT_TRUE((*p)->doc.unsavedChanges());
    EXPECT_TRUE((*p).messages().empty());
}

TEST(BlockPaste, ABlockBreakingARuleIsRefusedWholeWithItsMessage) {
    // The cases are a cell that is not a number, twenty empty lines pasted at the second row
    // (twenty-one rows in all) and six columns, more than the pipe grid has.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"25\t30\n32\tabc\n", "abc"},
        {std::string(20, '\n'), "Max antal är 20"},
        {"1\t2\t3\t4\t5\t6\n", "fler kolumner"},
    };
    for (const auto& [block, message] : cases) {
        PipeGrid p;
        const auto before = (*p)->doc.snapshot();
        EXPECT_FALSE(p.paste(0, 4, block));
        // Refused whole: the document matches its snapshot, nothing is marked unsaved and no undo
        // step is left behind.
        EXPECT_EQ(before, (*p)->doc.snapshot()) << block;
        ASSERT_FALSE((*p).messages().empty());
        EXPECT_NE(std::string::npos, (*p).messages().back().find(message)) << (*p).messages().back();
        EXPECT_FALSE((*p)->doc.unsavedChanges());
        EXPECT_FALSE((*p)->canUndo());
    }
}

// What a view of the grid is told.
struct ToldView : GridListener {
    int resets = 0, cells = 0;
    void gridCellChanged(int, int) override { ++cells; }
    void gridReset() override { ++resets; }
    void gridSelectionChanged() override {}
    void gridWidthsChanged() override {}
    // Every notice of a changed cell or a reset counts once; the test only needs the sum to grow.
    int told() const { return resets + cells; }
};

TEST(BlockPaste, AfterARefusedEditTheViewIsToldOfEveryChange) {
    const std::vector<std::pair<std::string, std::function<void(PipeGrid&)>>> refusals = {
        {"paste", [](PipeGrid& p) { p.paste(0, 3, "abc"); }},
        {"keystroke", [](PipeGrid& p) { (*p).type(1, 3, "abc"); }},
        {"rows", [](PipeGrid& p) { p.paste(0, 4, std::string(20, '\n')); }},
    };
    for (const auto& [what, refuse] : refusals) {
        PipeGrid p;
        Workspace& ws = *p;
        // B has three rows, so after reading it the grid holds three fixed rows plus three data
        // rows.
        p.dir.write("B.rrm", numberFile(pipeLayout(), {pipeRow(20, 0.02f), pipeRow(25, 0.025f), pipeRow(32, 0.03f)}, "Rör"));
        ToldView view;
        ws->StringGrid1.setListener(&view);
        refuse(p);
        ASSERT_FALSE(ws.messages().empty()) << what;
        // If the refused edit left changes, the unsaved question is answered No, so that picking B
        // reads it.
        if (ws->doc.unsavedChanges()) ws.fake.messages.answer(Answer::No); // the edits are thrown away
        int before = view.told();
        ws.pick("B");
        EXPECT_GT(view.told(), before) << what << ": read";
        EXPECT_EQ(6, ws->StringGrid1.rowCount()) << what;
        before = view.told();
        // Row 4 is selected before each click so that the add and the remove act on a data row.
        ws.select(0, 4);
        ws.w->handleEvent([&] { ws->LaegTillClick(); });
        EXPECT_GT(view.told(), before) << what << ": add";
        before = view.told();
        ws.w->handleEvent([&] { ws->TaBortClick(); });
        EXPECT_GT(view.told(), before) << what << ": remove";
        ws->StringGrid1.setListener(nullptr);
    }
}

TEST(EditHistory, UndoesEachEditBackToTheFileAndRedoesThem) {
    PipeGrid p;
    Workspace& ws = *p;
    const auto read = ws->doc.snapshot();
    // Three keystrokes in one cell are one edit.
    ws.type(0, 3, "1");
    // These three keystrokes in cell (0, 3) become one step: a single undo takes 12 back to 10.
    ws.type(0, 3, "11");
    ws.type(0, 3, "12");
    ws.select(0, 4);
    ws.w->handleEvent([&] { ws->LaegTillClick(); });
    p.paste(0, 5, "40\n");
    ws.select(0, 3);
    ws.w->handleEvent([&] { ws->TaBortClick(); });
    // Steps: 12 typed, a row added after the second, 40 pasted into it, the first row removed.
    EXPECT_EQ((std::vector<int>{15, 40}), p.dims());

    // Undo order: the removed 12 returns, the pasted 40 goes back to the added row's 0, the added
    // row goes, and the typed 12 goes back to 10.
    const std::vector<std::vector<int>> backwards = {{12, 15, 40}, {12, 15, 0}, {12, 15}, {10, 15}};
    for (const auto& dims : backwards) {
        ws.w->handleEvent([&] { ws->undo(); });
        EXPECT_EQ(dims, p.dims());
    }
    EXPECT_EQ(read, ws->doc.snapshot());
    EXPECT_FALSE(ws->doc.unsavedChanges());
    EXPECT_FALSE(ws->canUndo());
    // Undo with no step left changes nothing.
    ws->undo();
    EXPECT_EQ(read, ws->doc.snapshot());

    for (int i = 0; i < 4; ++i) ws->redo();
    EXPECT_EQ((std::vector<int>{15, 40}), p.dims());
    // After the redos the pasted 40 is the second data row, so it shows on grid row 4.
    EXPECT_EQ("40", ws.cell(0, 4));
    EXPECT_TRUE(ws->doc.unsavedChanges());
    EXPECT_FALSE(ws->canRedo());
}

TEST(EditHistory, TheFlagFollowsTheFileAndANewEditDropsTheRedos) {
    PipeGrid p;
    Workspace& ws = *p;
    ws.type(0, 3, "12");
    ws.save();
    ASSERT_FALSE(ws->doc.unsavedChanges());
    // Saving reads the saved file again, which leaves no step to undo.
    EXPECT_FALSE(ws->canUndo()) << "the saved file was read again";
    ws.type(0, 4, "16");
    ws.type(1, 4, "30");
    ws->undo();
    // Both undos take back the edits after the save, so the flag compares against the saved rows,
    // not the first file.
    ws->undo();
    EXPECT_FALSE(ws->doc.unsavedChanges()) << "back at the saved rows";
    EXPECT_EQ((std::vector<int>{12, 15}), p.dims());
    ws->redo();
    EXPECT_TRUE(ws->doc.unsavedChanges());
    // A new edit after a redo drops the remaining redo.
    ws.type(0, 3, "13");
    EXPECT_FALSE(ws->canRedo());
    ws->undo();
    // Only the new 13 is undone; the redone 16 stays.
    EXPECT_EQ((std::vector<int>{12, 16}), p.dims());
    EXPECT_TRUE(ws->doc.unsavedChanges());
}

TEST(EditHistory, TheFieldsAreUndoneAndRedoneLikeACell) {
    PipeGrid p;
    Workspace& ws = *p;
    ws.type(0, 3, "12");
    // Keystrokes in one line are one edit, as in a cell.
    ws->Inform1.setText("N");
    // Keystrokes into Inform1 merge into one step; typing into Inform2 begins another.
    ws->Inform1.setText("Ny");
    ws->Inform2.setText("Två");
    ws->undo();
    EXPECT_EQ("Info 2", ws->Inform2.text());
    EXPECT_EQ("Ny", ws->Inform1.text());
    ws->undo();
    EXPECT_EQ("Info 1", ws->Inform1.text());
    // The field's undo reaches the document's field as well as the edit box.
    EXPECT_EQ("Info 1", ws->doc.field(Document::Field::Info1));
    EXPECT_EQ((std::vector<int>{12, 15}), p.dims());
    ws->undo();
    EXPECT_FALSE(ws->doc.unsavedChanges()) << "rows and fields are the file's again";
    ws->redo();
    ws->redo();
    EXPECT_EQ("Ny", ws->Inform1.text());
    EXPECT_TRUE(ws->doc.unsavedChanges());
}

// Rows change only as edits: clearing them for a new name, typing before a kind is chosen and
// tidying unsaved pipe rows for a listing are each taken back by Ctrl+Z, and nothing is folded
// into the edit that follows.
TEST(EditHistory, ClearingTheRowsForANewNameIsAnEditOfItsOwn) {
    PipeGrid p;
    Workspace& ws = *p;
    // A new name typed and left, with Yes to the question, clears the rows to a single row of dim
    // 0.
    ws.typeName("Ny");
    ws.fake.messages.answer(Answer::Yes);
    ws->handleEvent([&] { ws->ComboBox1.leave(); });
    ASSERT_EQ("Nytt filnamn. Skall materialtabell raderas?", ws.messages().back());
    EXPECT_EQ((std::vector<int>{0}), p.dims());
    ws.type(0, 3, "20");
    // The undo takes back only the typed 20; the cleared row and the new name stay, still unsaved.
    ws->undo();
    EXPECT_EQ((std::vector<int>{0}), p.dims());
    EXPECT_EQ("", ws.cell(0, 3));
    EXPECT_EQ("Ny", ws->ComboBox1.text());
    EXPECT_TRUE(ws->doc.unsavedChanges());
    // A second undo brings back the file's rows and clears the unsaved flag.
    ws->undo();
    EXPECT_EQ((std::vector<int>{10, 15}), p.dims());
    EXPECT_EQ("10", ws.cell(0, 3));
    EXPECT_FALSE(ws->doc.unsavedChanges());
    ws->redo();
    EXPECT_EQ((std::vector<int>{0}), p.dims());
    EXPECT_TRUE(ws->doc.unsavedChanges());
}

TEST(EditHistory, TypingBeforeAKindIsChosenAndTidyingForAListingAreEdits) {
    {
        // A workspace with no kind chosen still records typing as an edit that undo takes back.
        TempDir dir;
        Workspace ws(dir);
        ws.type(0, 3, "1");
        ws.type(0, 3, "12");
        EXPECT_TRUE(ws->doc.unsavedChanges());
        ws->undo();
        EXPECT_EQ("", ws.cell(0, 3));
        EXPECT_FALSE(ws->doc.unsavedChanges());
    }
    PipeGrid p;
    Workspace& ws = *p;
    ws.type(0, 3, "20");
    // The listing sorts the typed 20 below 15, and that sort is an undo step of its own.
    ws->handleEvent([&] { ws->UtskriftClick(); });
    EXPECT_EQ((std::vector<int>{15, 20}), p.dims()) << "sorted for the listing";
    ws->undo();
    EXPECT_EQ((std::vector<int>{20, 15}), p.dims());
    ws->undo();
    EXPECT_EQ((std::vector<int>{10, 15}), p.dims());
    EXPECT_FALSE(ws->doc.unsavedChanges());
}

TEST(EditHistory, TheBuildersRowsAreOneEdit) {
    TempDir dir;
    dir.write("R.trm", textFile(radiatorLayout(), {{"PK", "600", "400", "500", "1,5", "", "", "", ""}}, "radiator"));
    Workspace ws(dir);
    ws.click(KindId::Radiator);
    ws.pick("R");
    const auto read = ws->doc.snapshot();
    TInmatnHlp builder(ws.fake.platform(), *ws.w);
    // The builder's model row: type PK, count range 4-6, section width 45 and height 600.
    const std::array<const char*, 11> cells = {"PK", "-", "4-6", "-", "45", "", "-", "600", "", "80,5", "0,26"};
    for (int col = 0; col < 11; ++col) builder.StringGrid1.editCell(col, builder.dataRow(), cells[col]);
    builder.StringGrid2.editCell(3, 2, "1,3");
    // The first data row is selected, so the builder's rows go after it.
    ws.select(0, ws->firstDataRow());
    const int rowsRead = ws->StringGrid1.rowCount();
    ws.w->handleEvent([&] { builder.SkapaButtonClick(); });
    // The range 4-6 makes three rows, and all three go back with one undo.
    ASSERT_EQ(rowsRead + 3, ws->StringGrid1.rowCount());
    ws->undo();
    EXPECT_EQ(read, ws->doc.snapshot());
    ws->redo();
    EXPECT_EQ(rowsRead + 3, ws->StringGrid1.rowCount());
    // The first built row sits just below the selected row.
    EXPECT_EQ("PK-4-45-600", ws.cell(0, 4));
    // Typing in a radiator cell, which the grid alone holds, is an edit too.
    ws.type(0, 4, "PK-4");
    ws->undo();
    EXPECT_EQ("PK-4-45-600", ws.cell(0, 4));
}

namespace {

// Radiator file R with three rows, read; the grid's data rows start at `first`.
struct RadiatorGrid {
    TempDir dir;
    std::unique_ptr<Workspace> ws;
    int first = 0;
    RadiatorGrid() {
        dir.write("R.trm", textFile(radiatorLayout(),
                                    {{"PK-1", "600", "400", "500", "1,5", "55", "45", "20", "1,3"},
                                     {"PK-2", "600", "500", "620", "1,9", "55", "45", "20", "1,3"},
                                     {"PK-3", "300", "600", "410", "1,2", "55", "45", "20", "1,3"}},
                                    "radiator"));
        ws = std::make_unique<Workspace>(dir);
        ws->click(KindId::Radiator);
        ws->pick("R");
        // The first data row is asked of the workspace, so the cases do not depend on the number
        // of fixed rows.
        first = (*ws)->firstDataRow();
    }
    Document::Snapshot state() const { return ws->w->doc.snapshot(); }
};

} // namespace

TEST(EditHistory, EachKindOfEditOfTextRowsIsTakenBackAndMadeAgainExactly) {
    using Step = std::function<void(RadiatorGrid&)>;
    // Selects a row relative to the first data row and clicks add, so a row is added below it.
    const auto addRowAfter = [](int offset) {
        return [offset](RadiatorGrid& g) {
            (*g.ws)->StringGrid1.setSelection(0, g.first + offset);
            g.ws->w->handleEvent([&] { (*g.ws)->LaegTillClick(); });
        };
    };
    const std::vector<std::tuple<std::string, Step, Step>> cases = {
        {"typing", nullptr, [](RadiatorGrid& g) { g.ws->type(0, g.first + 1, "PK-9"); }},
        {"a row added in the middle", nullptr, addRowAfter(1)},
        {"a row added after the last", nullptr, addRowAfter(2)},
        {"a row removed in the middle", nullptr,
         [](RadiatorGrid& g) {
             (*g.ws)->StringGrid1.setSelection(0, g.first + 1);
             g.ws->w->handleEvent([&] { (*g.ws)->TaBortClick(); });
         }},
        {"a block pasted over the last row and beyond", nullptr,
         [](RadiatorGrid& g) {
             // Three lines pasted at the last row: one overwrites it and two are added.
             g.ws->w->handleEvent([&] { (*g.ws)->pasteBlock(1, g.first + 2, "700\t800\n710\t810\n720\t820\n"); });
         }},
        {"a block cut", nullptr, [](RadiatorGrid& g) { g.ws->w->handleEvent([&] { (*g.ws)->clearBlock({0, g.first, 2, g.first + 1}); }); }},
        {"the carry-down into an added row", addRowAfter(1),
         [](RadiatorGrid& g) { g.ws->select(0, g.first + 2); }},
    };
    for (const auto& [what, prepare, edit] : cases) {
        RadiatorGrid g;
        if (prepare) prepare(g);
        // Undo returns to the prepared state, which may already be unsaved, so the flag is
        // compared with it and not with false.
        const bool preparedUnsaved = (*g.ws)->doc.unsavedChanges();
        const auto before = g.state();
        edit(g);
        const auto after = g.state();
        ASSERT_NE(before, after) << what;
        ASSERT_TRUE((*g.ws)->doc.unsavedChanges()) << what;
        (*g.ws)->undo();
        EXPECT_EQ(before, g.state()) << what;
        EXPECT_EQ(preparedUnsaved, (*g.ws)->doc.unsavedChanges()) << what;
        (*g.ws)->redo();
        EXPECT_EQ(after, g.state()) << what;
        EXPECT_TRUE((*g.ws)->doc.unsavedChanges()) << what;
    }
}

// A pipe or valve row holds its numbers beside its texts: each edit takes both back and makes
// both again, the numbers not shown included (more digits than shown, a valve's values of
// another valve kind, the values a new row keeps).
TEST(EditHistory, EachKindOfEditOfNumberRowsIsTakenBackAndMadeAgainExactly) {
    // b has more digits than the grid shows and c has a third value, so a snapshot checks numbers
    // the cells do not show.
    NumberRow a = pipeRow(10, 0.0125f), b = pipeRow(15, 0.02161234f), c = pipeRow(20, 0.03f, 120);
    a.v[kKsi] = 7; // neither a pipe's nor a control valve's value: kept as read
    // Each row gets a Kvs of dim / 10: 1, 1.5 and 2.
    for (NumberRow* row : {&a, &b, &c}) row->v[kKvs] = static_cast<float>(row->dim) / 10;
    const std::vector<std::pair<KindId, std::string>> files = {
        {KindId::Pipe, numberFile(pipeLayout(), {a, b, c}, "Rör")},
        {KindId::Styr, numberFile(valveLayout(), {a, b, c}, "Styr")},
    };
    using Step = std::function<void(Workspace&)>;
    // Calls LaegTillRad with a grid row directly; row 2 is the last fixed row, so the row goes
    // before the first data row.
    const auto addRowAt = [](int row) {
        return [row](Workspace& ws) { ws.w->handleEvent([&] { ws->LaegTillRad(row); }); };
    };
    const auto paste = [](int row, std::string block) {
        return [row, block](Workspace& ws) { ws.w->handleEvent([&] { ws->pasteBlock(0, row, block); }); };
    };
    // Grid row 4 is the second data row.
    const Step removeSecondRow = [](Workspace& ws) {
        ws->StringGrid1.setSelection(0, 4);
        ws.w->handleEvent([&] { ws->TaBortClick(); });
    };
    const std::vector<std::tuple<std::string, Step, Step>> steps = {
        {"typing", nullptr, [](Workspace& ws) { ws.type(1, 4, "2,5"); }},
        {"a row added before the first", nullptr, addRowAt(2)},
        {"a row added in the middle", nullptr, addRowAt(3)},
        {"a row added after the last", nullptr, addRowAt(5)},
        {"a row removed", nullptr, removeSecondRow},
        {"a block pasted over the last row and beyond", nullptr, paste(5, "30\t4\n40\t5\n")},
        // The rows added for the block are typed into after all are added: a row changes twice.
        {"a block pasted beyond the rows, where a removed row's values were", removeSecondRow,
         paste(4, "30\t4\n40\t5\n50\t6\n")},
        {"a block cut", nullptr, [](Workspace& ws) { ws.w->handleEvent([&] { ws->clearBlock({0, 3, 1, 4}); }); }},
    };
    for (const auto& [kind, bytes] : files)
        for (const auto& [what, prepare, step] : steps) {
            // The trace names the kind and the case, since one loop runs every case on both the
            // pipe file and the valve file.
            SCOPED_TRACE(std::string(describe(kind).caption) + ": " + what);
            TempDir dir;
            // The file name takes the kind's own extension, so picking "A" works for both kinds.
            dir.write("A" + std::string(describe(kind).layout.extension), bytes);
            Workspace ws(dir);
            ws.click(kind);
            ws.pick("A");
            if (prepare) prepare(ws);
            const bool preparedUnsaved = ws->doc.unsavedChanges();
            const auto before = ws->doc.snapshot();
            step(ws);
            const auto after = ws->doc.snapshot();
            ASSERT_NE(before, after);
            ws->undo();
            EXPECT_EQ(before, ws->doc.snapshot());
            EXPECT_EQ(preparedUnsaved, ws->doc.unsavedChanges());
            ws->redo();
            EXPECT_EQ(after, ws->doc.snapshot());
        }
}

TEST(EditHistory, UndoingToTheSavedRowsAsksNothingOnClosingAndRedoingAsksAgain) {
    RadiatorGrid g;
    Workspace& ws = *g.ws;
    ws.type(0, g.first, "PK-7");
    ws.save();
    ws.type(1, g.first, "650");
    ws->undo();
    // Undone back to the saved rows, the window closes without asking.
    EXPECT_TRUE(ws->FormClose());
    EXPECT_TRUE(ws.messages().empty());
    ws->redo();
    ws.fake.messages.answer(Answer::Cancel);
    // After the redo the rows differ from the saved ones; the close asks once, and Cancel keeps
    // the window open.
    EXPECT_FALSE(ws->FormClose());
    ASSERT_EQ(1u, ws.messages().size());
    EXPECT_NE(std::string::npos, ws.messages().front().find("Skall ändringar i filen")) << ws.messages().front();
}

TEST(TypedText, AGridShowingADocumentsCellsOnlyReportsWhatIsTyped) {
    for (const bool owned : {false, true}) {
        Grid grid;
        Document document;
        // Only when the grid shows the document's rows does it leave the typed text to the
        // document.
        if (owned) grid.showRows(document);
        std::vector<std::string> reported;
        grid.onSetEditText = [&](int col, int row, const std::string& text) {
            reported.push_back(std::to_string(col) + "," + std::to_string(row) + ":" + text);
        };
        grid.editCell(1, 3, "12");
        EXPECT_EQ(std::vector<std::string>{"1,3:12"}, reported) << owned;
        // A grid of its own keeps what is typed; the document's grid leaves it to the document.
        EXPECT_EQ(owned ? "" : "12", grid.cell(1, 3)) << owned;
        // In both cases the cursor moves to the edited cell.
        EXPECT_EQ(3, grid.row());
        EXPECT_EQ(1, grid.col());
    }
}

TEST(EditHistory, TheDeleteKeyOnTheOnlyRowChangesNothingAndLeavesNothingUnsaved) {
    TempDir dir;
    dir.write("A.rrm", numberFile(pipeLayout(), {pipeRow(10, 0.0125f)}, "Rör"));
    Workspace ws(dir);
    ws.click(KindId::Pipe);
    ws.pick("A");
    const auto read = ws->doc.snapshot();
    // Deleting the only row is refused with a message and leaves nothing to save, so the window
    // closes without asking.
    ws->handleEvent([&] { ws->GridDeleteKey(); });
    ASSERT_EQ(std::vector<std::string>{"Det går ej att ta bort sista sträckan"}, ws.messages());
    EXPECT_EQ(read, ws->doc.snapshot());
    EXPECT_FALSE(ws->doc.unsavedChanges());
    EXPECT_TRUE(ws->FormClose());
}

// A keystroke is shown as the one cell it changed, not as a new model of every row: at a million
// rows the view would take that long for every key.
TEST(TypedText, AKeystrokeTellsTheViewOfItsCellAlone) {
    PipeGrid pipes;
    RadiatorGrid radiators;
    // The same check runs on a pipe grid and on a radiator grid.
    for (Workspace* ws : {&*pipes, radiators.ws.get()}) {
        ToldView view;
        (*ws)->StringGrid1.setListener(&view);
        ws->type(1, (*ws)->firstDataRow(), "12");
        EXPECT_EQ(1, view.cells);
        EXPECT_EQ(0, view.resets);
        (*ws)->StringGrid1.setListener(nullptr);
    }
}

// Work that may take long shows that it works, and stops showing it on every way out, a refusal
// included.
TEST(LongWork, PasteSaveReadAndPrintShowThatTheyWork) {
    PipeGrid p;
    Workspace& ws = *p;
    const RecordingWork& work = ws.fake.work;
    ws->handleEvent([&] { ws->UtskriftClick(); });
    p.paste(0, 5, "40\n");
    // "x" is not a number, so this paste is refused, but it still begins and ends its work, which
    // is why "Klistrar in" appears twice and none is left open.
    p.paste(0, 3, "x\n");
    ASSERT_FALSE(ws.messages().empty()) << "the second paste is refused";
    EXPECT_EQ((std::vector<std::string>{"Skriver ut A", "Klistrar in", "Klistrar in"}), work.begun);
    EXPECT_EQ(0, work.open);
    EXPECT_GT(work.progressReports, 0);

    TempDir dir;
    dir.write("R.trm", textFile(radiatorLayout(), {{"PK", "600"}}, "radiator"));
    Workspace radiators(dir);
    radiators.click(KindId::Radiator);
    radiators.pick("R");
    radiators.type(1, 3, "300");
    radiators.save();
    // A save begins saving work and then reads the file again.
    EXPECT_EQ((std::vector<std::string>{"Läser R.trm", "Sparar R.trm", "Läser R.trm"}), radiators.fake.work.begun);
    EXPECT_EQ(0, radiators.fake.work.open);
}
