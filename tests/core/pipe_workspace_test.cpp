/*
 * Drives the workspace fixture through the pipe material kind: listing and reading .rrm files,
 * refusing files of another version or of more than 20 records, checking, sorting and saving rows,
 * entering cells, and adding and deleting rows. Each test builds a Workspace on a temporary
 * directory, selects KindId::Pipe with click, and only then picks a file by name. Messages the
 * workspace shows are read back through ws.messages() and ws.fake.messages. The first record of a
 * file sits on grid row 3, so cell(col, 3) is that record.
 */
#include "workspace_fixture.h"

#include <optional>

#include "materials/codec.h"
#include "materials/pipe.h"

using namespace belmora;
using namespace belmora::testing;

namespace {

// A program directory with the pipe files A (two rows) and B, the pipe kind selected.
struct PipeDir {
    // Holds file A with dimensions 10 and 15 and file B with dimension 20. Several tests pick A
    // first so that a refused file has rows to leave in place.
    TempDir dir;
    PipeDir() {
        dir.write("A.rrm", numberFile(pipeLayout(), {pipeRow(10, 0.0125f), pipeRow(15, 0.0216f)}, "Rör"));
        dir.write("B.rrm", numberFile(pipeLayout(), {pipeRow(20, 0.0273f)}, "Rör"));
    }
};

} // namespace

// The grid shows the inverse diameter in mm while the record holds metres: 0.0125 becomes " 12.5",
// five characters with one decimal. Maximum R is shown as "  100", roughness with five decimals,
// and the last column with two.
TEST(PipeFiles, ReadingShowsTheDisplayFormats) {
    PipeDir p;
    Workspace ws(p.dir);
    ws.click(KindId::Pipe);
    EXPECT_EQ((std::vector<std::string>{"A", "B"}), ws->ComboBox1.items());
    ws.pick("A");
    EXPECT_EQ((std::vector<std::string>{"10", "15"}), ws.column(0));
    EXPECT_EQ((std::vector<std::string>{" 12.5", " 21.6"}), ws.column(1));
    EXPECT_EQ("  100", ws.cell(2, 3));
    EXPECT_EQ("0.05000", ws.cell(3, 3));
    EXPECT_EQ("0.50", ws.cell(4, 3));
    EXPECT_EQ("Info 1", ws->Inform1.text());
    // A file just read counts as unchanged, and the save button keeps its plain caption.
    EXPECT_FALSE(ws->doc.unsavedChanges());
    EXPECT_EQ("&Spara", ws->Spara.caption);
    EXPECT_TRUE(ws->Radera.enabled);
}

// The combo box sorts without regard to case, giving a, B, c.
TEST(PipeFiles, FileListIsSortedWithoutRegardToCaseAndStopsAtAShortFile) {
    TempDir dir;
    for (const char* name : {"c.rrm", "B.rrm", "a.rrm"})
        dir.write(name, numberFile(pipeLayout(), {pipeRow(10, 0.0125f)}, "Rör"));
    Workspace ws(dir);
    ws.click(KindId::Pipe);
    EXPECT_EQ((std::vector<std::string>{"a", "B", "c"}), ws->ComboBox1.items());
    // The directory is searched in name order, so the short "Bb" ends the listing after "B".
    dir.write("Bb.rrm", "kort");
    // Clicking another kind and then pipe again reads the directory anew, so the short file is
    // seen.
    ws.click(KindId::Stryp);
    ws.click(KindId::Pipe);
    EXPECT_EQ((std::vector<std::string>{"B"}), ws->ComboBox1.items());
}

TEST(PipeFiles, OtherVersionIsRefusedWithTheExactMessage) {
    PipeDir p;
    std::string bytes = p.dir.read("B.rrm");
    // Overwrites the int16 at offset 0 of B's first record, the version, with 1.
    writeInt16(bytes, 0, 1);
    p.dir.write("B.rrm", bytes);
    Workspace ws(p.dir);
    ws.click(KindId::Pipe);
    ws.pick("A");
    ws.pick("B");
    // The text puts a blank after "\r", and it is shown as a plain message.
    EXPECT_EQ("Fil från programversion 1\r konvertering behövs", ws.messages().back());
    EXPECT_EQ(MessageKind::Plain, ws.fake.messages.shown.back().kind);
    // The refused file leaves the two rows of A in the document.
    EXPECT_EQ(2, ws->doc.rowCount());
}

TEST(PipeFiles, MoreThanTwentyRecordsAreRefusedWhole) {
    PipeDir p;
    // One record over the limit of 20 is enough for the whole file to be refused rather than cut.
    p.dir.write("Big.rrm", numberFile(pipeLayout(), std::vector<NumberRow>(21, pipeRow(10, 0.01f)), "Rör"));
    Workspace ws(p.dir);
    ws.click(KindId::Pipe);
    ws.pick("A");
    ws.pick("Big");
    EXPECT_NE(std::string::npos, ws.messages().back().find("Högst 20 rader"));
    EXPECT_EQ(2, ws->doc.rowCount());
}

TEST(PipeFiles, SaveChecksSortsAndWritesEveryRecord) {
    TempDir dir;
    Workspace ws(dir);
    ws.click(KindId::Pipe);
    ws.typeName("Ny");
    ws->handleEvent([&] { ws->ComboBox1.leave(); });
    // Leaving the combo box with a name no file has asks whether the table should be cleared.
    EXPECT_EQ("Nytt filnamn. Skall materialtabell raderas?", ws.messages().back());
    // Two added rows and the row a new table starts with make the three that are typed and saved
    // below.
    ws->handleEvent([&] { ws->LaegTillRad(3); });
    ws->handleEvent([&] { ws->LaegTillRad(4); });
    const char* dims[] = {"20", "10", "15"};
    for (int r = 0; r < 3; ++r) {
        ws.type(0, 3 + r, dims[r]);
        // "21,6" mm is stored as 0.0216 m in every record.
        ws.type(1, 3 + r, "21,6");
        ws.type(2, 3 + r, "100");
        ws.type(3, 3 + r, "0.05");
    }
    ws->Inform1.setText("Stålrör");
    ws.save();
    std::string bytes = dir.read("Ny.rrm");
    // 723 bytes is 3 records of 241 bytes. The rows are written sorted by dimension, so record i
    // holds dimension 10 + 5·i.
    ASSERT_EQ(723u, bytes.size());
    for (int i = 0; i < 3; ++i) {
        std::string_view rec(bytes.data() + 241 * i, 241);
        EXPECT_EQ(2, readInt16(rec, 0));
        EXPECT_EQ(10 + 5 * i, readInt16(rec, 2));
        EXPECT_EQ(0.0216f, readSingle(rec, 4));
        // At offset 68 is the first information line as a short string: length 7, then "Stålrör"
        // in Windows-1252. At offset 230 is the kind name "Rör" with length 3. Both are written
        // into every record.
        EXPECT_EQ(std::string("\x07St\xE5lr\xF6r", 8), std::string(rec.substr(68, 8)));
        EXPECT_EQ(std::string("\x03R\xF6r", 4), std::string(rec.substr(230, 4)));
    }
    EXPECT_EQ((std::vector<std::string>{"10", "15", "20"}), ws.column(0));
    EXPECT_EQ("Ny", ws->ComboBox1.text());
    EXPECT_EQ("&Spara", ws->Spara.caption);
    EXPECT_TRUE(ws->Radera.enabled);
    // After the save, the new file is listed and selected.
    EXPECT_EQ((std::vector<std::string>{"Ny"}), ws->ComboBox1.items());
}

TEST(PipeFiles, SortingIsTheExchangeProcedure) {
    std::vector<NumberRow> rows{pipeRow(2, 0.001f), pipeRow(2, 0.002f), pipeRow(1, 0.003f)};
    // The rows have dimensions 2, 2, 1. The two rows of dimension 2 come out in the opposite order
    // to the one they went in, so equal dimensions keep no fixed order.
    sortPipeRows(rows.data(), 3);
    EXPECT_EQ(0.003f, rows[0].v[kInvDiam]);
    EXPECT_EQ(0.002f, rows[1].v[kInvDiam]);
    EXPECT_EQ(0.001f, rows[2].v[kInvDiam]);
}

TEST(PipeFiles, CheckRefusesAnyTestedValueNotAboveZero) {
    struct Case { NumberRow row; bool passes; };
    // The dimension, inverse diameter, maximum R and roughness must each be above zero. The fifth
    // value may be 0, as the passing case shows.
    const std::vector<Case> cases{{pipeRow(10, 0.01f, 100, 0.00005f, 0), true},
                                  {pipeRow(10, 0.01f, 0), false},
                                  {pipeRow(10, 0.01f, -5), false},
                                  {pipeRow(10, 0), false},
                                  {pipeRow(0, 0.01f), false},
                                  {pipeRow(10, 0.01f, 100, 0), false}};
    // checkPipeRows returns an empty optional when the rows pass and a message when they fail.
    for (const Case& c : cases) EXPECT_EQ(c.passes, !checkPipeRows(&c.row, 1).has_value());
}

TEST(PipeFiles, CellEntryAcceptsEitherSeparatorAndReportsBadNumbers) {
    // Whatever the workspace's decimal separator, both "21.6" and "21,6" are accepted.
    for (char sep : {',', '.'}) {
        PipeDir p;
        Workspace ws(p.dir, sep);
        ws.click(KindId::Pipe);
        ws.pick("A");
        for (const char* typed : {"21.6", "21,6"}) {
            ws.type(1, 3, typed);
            EXPECT_EQ(0.0216f, ws->doc.numbers(0).v[kInvDiam]) << typed << " with " << sep;
        }
        // A dimension that is not a whole number is refused with an error. The cell keeps the
        // typed text while the record keeps 10.
        ws.type(0, 3, "1.5");
        EXPECT_EQ(10, ws->doc.numbers(0).dim);
        EXPECT_EQ("1.5", ws.cell(0, 3));
        EXPECT_EQ(MessageKind::Error, ws.fake.messages.shown.back().kind);
        // An empty cell stores 0 and counts as a change.
        ws.type(2, 3, "");
        EXPECT_EQ(0.0f, ws->doc.numbers(0).v[kMaxR]);
        EXPECT_TRUE(ws->doc.unsavedChanges());
        // A number that does not fit the file's Single is refused like any other.
        for (const char* huge : {"1e42", "-1e42"}) {
            const size_t shown = ws.messages().size();
            ws.type(1, 3, huge);
            ws.type(2, 4, huge);
            EXPECT_EQ(shown + 2, ws.messages().size()) << huge;
            EXPECT_EQ(0.0216f, ws->doc.numbers(0).v[kInvDiam]);
            EXPECT_EQ(100.0f, ws->doc.numbers(1).v[kMaxR]);
        }
    }
}

// A number that a Single would keep as 0 is refused as a number that does not fit is: the
// cell keeps what was typed, the row keeps its value, and the message names the text.
TEST(PipeFiles, CellEntryRefusesWhatASingleWouldKeepAsZero) {
    // `single` is the stored column for grid column col. `kept` is the value to be stored, or
    // nullopt when the entry must be refused.
    const struct {
        int col;
        StoreColumn single;
        const char* typed;
        std::optional<float> kept;
    } cases[] = {
        {2, kMaxR, "1e-50", std::nullopt},      {4, kKsiBojar, "-1e-50", std::nullopt},
        {1, kInvDiam, "1e-44", std::nullopt}, // 1e-47 m
        {2, kMaxR, "1e-40", 1e-40f},            {3, kYtrahet, "0e-60", 0.0f},
    };
    for (char sep : {',', '.'}) {
        PipeDir p;
        Workspace ws(p.dir, sep);
        ws.click(KindId::Pipe);
        ws.pick("A");
        for (const auto& c : cases) {
            const float before = ws->doc.numbers(0).v[c.single];
            const size_t shown = ws.messages().size();
            ws.type(c.col, 3, c.typed);
            EXPECT_EQ(c.typed, ws.cell(c.col, 3));
            if (c.kept) {
                EXPECT_EQ(*c.kept, ws->doc.numbers(0).v[c.single]) << c.typed;
                EXPECT_EQ(shown, ws.messages().size()) << c.typed;
            } else {
                EXPECT_EQ(before, ws->doc.numbers(0).v[c.single]) << c.typed;
                ASSERT_EQ(shown + 1, ws.messages().size()) << c.typed;
                EXPECT_EQ(MessageKind::Error, ws.fake.messages.shown.back().kind);
                EXPECT_EQ("'" + std::string(c.typed) + "' är inte ett giltigt tal", ws.messages().back());
            }
        }
    }
}

// 3e41 mm fits a Single as 3e38 m; its fixed text cut to the cell's ten characters would read
// "3000000005". Values whose whole part fits are shown as they always were.
TEST(PipeFiles, AValueWhoseWholePartOverflowsItsCellShowsItsExponent) {
    PipeDir p;
    // The record holds -3e38 m, which is -3e41 mm. The other values are too wide for the cell's
    // ten characters in the fixed form, or just fit in it: 12.3456 m reads "12345.6001" and
    // 1234567.5 reads "1234567.50".
    p.dir.write("C.rrm", numberFile(pipeLayout(), {pipeRow(10, -3e38f, 1e12f, 12.3456f, 1234567.5f)}, "Rör"));
    Workspace ws(p.dir, '.');
    ws.click(KindId::Pipe);
    ws.pick("C");
    EXPECT_EQ((std::vector<std::string>{"10", "-3.000E+41", "1.0000E+12", "12345.6001", "1234567.50"}),
              (std::vector<std::string>{ws.cell(0, 3), ws.cell(1, 3), ws.cell(2, 3), ws.cell(3, 3), ws.cell(4, 3)}));

    ws.pick("A");
    ws.type(1, 3, "3e41");
    ws.save();
    // 3e41 typed in mm is saved as 3e38 m at offset 4 of the first record. After the save, the
    // positive value's exponent text shows one more digit than the negative one above.
    EXPECT_EQ(3e38f, readSingle(p.dir.read("A.rrm"), 4));
    EXPECT_EQ((std::vector<std::string>{"3.0000E+41", " 21.6"}), ws.column(1));
}

TEST(PipeFiles, AddedRowTakesOverTheValuesOfTheRowBelow) {
    PipeDir p;
    Workspace ws(p.dir);
    ws.click(KindId::Pipe);
    ws.pick("A");
    ws->StringGrid1.setSelection(0, 3);
    // With the answer No to "before the marked row?", the row is added after record 10. It gets
    // dimension 0 and inverse diameter 0, while maximum R and roughness are copied from row 15
    // below it.
    ws.fake.messages.answer(Answer::No);
    ws->handleEvent([&] { ws->LaegTillClick(); });
    EXPECT_EQ("Skall rad läggas till före markerad rad?", ws.messages().back());
    EXPECT_EQ((std::vector<std::string>{"10", "0", "15"}), ws.column(0));
    EXPECT_EQ((std::vector<std::string>{" 12.5", "  0.0", " 21.6"}), ws.column(1));
    EXPECT_EQ("0.05000", ws.cell(3, 4));
    EXPECT_EQ("  100", ws.cell(2, 4));
    EXPECT_TRUE(ws->doc.unsavedChanges());
}

TEST(PipeFiles, RowLimitAndLastRow) {
    TempDir dir;
    dir.write("Full.rrm", numberFile(pipeLayout(), std::vector<NumberRow>(20, pipeRow(10, 0.01f)), "Rör"));
    dir.write("One.rrm", numberFile(pipeLayout(), {pipeRow(10, 0.01f)}, "Rör"));
    Workspace ws(dir);
    ws.click(KindId::Pipe);
    ws.pick("Full");
    // A file of 20 rows refuses another row with an information message.
    ws->handleEvent([&] { ws->LaegTillClick(); });
    EXPECT_EQ("Max antal är 20", ws.messages().back());
    EXPECT_EQ(MessageKind::Information, ws.fake.messages.shown.back().kind);
    ws.pick("One");
    // A file's last row cannot be deleted.
    ws->handleEvent([&] { ws->TaBortClick(); });
    EXPECT_EQ("Det går ej att ta bort sista sträckan", ws.messages().back());
}

TEST(PipeFiles, DeletingARowMovesTheRowsBelowUp) {
    PipeDir p;
    Workspace ws(p.dir);
    ws.click(KindId::Pipe);
    ws.pick("A");
    ws->StringGrid1.setSelection(0, 3);
    // The delete key on the selected first record asks its question, removes the row and moves 15
    // up.
    ws->handleEvent([&] { ws->GridDeleteKey(); });
    EXPECT_EQ("Skall markerad dimension / rad tas bort ? ", ws.messages().back());
    EXPECT_EQ((std::vector<std::string>{"15"}), ws.column(0));
    EXPECT_EQ(1, ws->doc.rowCount());
    EXPECT_TRUE(ws->doc.unsavedChanges());
}
