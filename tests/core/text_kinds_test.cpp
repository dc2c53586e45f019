/*
 * Checks reading, showing, checking and writing of the text-record kinds (radiators, absorbents,
 * tap water, ducts and bends) through the Workspace fixture. Each test writes a file into a
 * TempDir with textFile and the kind's layout. It then chooses the kind with click and a file with
 * pick or by typing its name in ComboBox1. Finally it checks the grid through cell and column, the
 * Document rows behind it, the messages shown and, after save, the bytes on disk through
 * readShortString. Grid rows above firstDataRow are headings, so in these tests the first record
 * is shown at row 3.
 */
#include "workspace_fixture.h"

#include "materials/codec.h"

using namespace belmora;
using namespace belmora::testing;

namespace {

// Builds one radiator record of nine texts. Only the name and the height vary, and the fifth value
// keeps its comma, so tests can see that text cells are kept as typed.
std::vector<std::string> radiator(const std::string& name, const std::string& height = "600") {
    return {name, height, "400", "500", "1,5", "55", "45", "20", "1.3"};
}

} // namespace

TEST(Radiators, WholeRecordsOnlyAndShortFilesAreVersionZero) {
    TempDir dir;
    // The 100 trailing bytes are less than one record, so the reader is expected to drop them and
    // show exactly the two whole records A and B.
    dir.write("Two.trm", textFile(radiatorLayout(), {radiator("A"), radiator("B")}, "radiator") + std::string(100, 'x'));
    dir.write("Empty.trm", "");
    Workspace ws(dir);
    ws.click(KindId::Radiator);
    // The empty file ends the listing: "Two" comes after it.
    EXPECT_EQ((std::vector<std::string>{}), ws->ComboBox1.items());
    // Typing the name and then reading follows the same path as a name that is not in the list.
    ws->ComboBox1.type("Two");
    ws->handleEvent([&] { ws->readSelectedKind(); });
    EXPECT_EQ((std::vector<std::string>{"A", "B"}), ws.column(0));
    EXPECT_EQ("1,5", ws.cell(4, 3));
    EXPECT_EQ(2, ws->doc.rowCount());
    // Reading the empty file is refused with the version-zero message, and the rows already shown
    // stay, as the next check proves.
    ws->ComboBox1.type("Empty");
    ws->handleEvent([&] { ws->readSelectedKind(); });
    EXPECT_EQ("Fil från programversion 0\r konvertering behövs", ws.messages().back());
    EXPECT_EQ((std::vector<std::string>{"A", "B"}), ws.column(0));
}

TEST(Radiators, EmptyRowsAreSkippedAndTextsCut) {
    TempDir dir;
    Workspace ws(dir);
    ws.click(KindId::Radiator);
    Grid& g = ws->StringGrid1;
    Document& rows = ws->doc;
    // Three rows, with the middle one left wholly empty. Save skips it, so the file holds two
    // records of 266 bytes, 532 in all, and the second record is the third row.
    rows.setRowCount(3);
    for (int c = 0; c < 9; ++c) {
        rows.writeCell(c, 0, radiator("A")[c]);
        // A 35-character name and a six-digit height test the cut to the field widths: the name
        // keeps 30 characters and the height keeps 5, "12345".
        rows.writeCell(c, 2, radiator(std::string(35, 'B'), "123456")[c]);
    }
    g.setSelection(0, 5);
    // The description and the kind name "radiator" go into each record, at offsets 93 and 255 of
    // the second one.
    ws->Inform1.setText("Panelradiatorer");
    ws->ComboBox1.type("R");
    ws.save();
    std::string bytes = dir.read("R.trm");
    ASSERT_EQ(532u, bytes.size());
    std::string_view second(bytes.data() + 266, 266);
    EXPECT_EQ(std::string(30, 'B'), readShortString(second, 2, 30));
    EXPECT_EQ("12345", readShortString(second, 33, 5));
    EXPECT_EQ("Panelradiatorer", readShortString(second, 93, 80));
    EXPECT_EQ("radiator", readShortString(second, 255, 10));
    EXPECT_EQ(std::string(12, '\0'), std::string(second.substr(81, 12))); // the reserved fields
    EXPECT_EQ(2u, ws.column(0).size());
    EXPECT_EQ(4, g.row()); // the selected row was 5; the reloaded grid ends at 4
}

// Only a wholly empty row is left out. A row with values but no name in the first column is
// refused by Save, naming the row, with the selection on its empty cell; nothing is written and
// the edits stay.
TEST(TextKinds, SaveRefusesARowWithValuesButNoKey) {
    // Each case pairs a kind with its file extension and the refusal that names row 2, counted
    // from 1 among the data rows.
    const struct {
        KindId kind;
        const char* ext;
        const char* message;
    } cases[] = {
        {KindId::Radiator, ".trm", "Rad 2 har värden men ingen beteckning. Skriv en beteckning eller ta bort raden."},
        {KindId::Absorbent, ".lab",
         "Rad 2 har värden men inget materialnamn. Skriv ett materialnamn eller ta bort raden."},
        {KindId::TapWater, ".wrm", "Rad 2 har värden men ingen dimension. Skriv en dimension eller ta bort raden."},
        {KindId::Duct, ".lm3", "Rad 2 har värden men ingen dimension. Skriv en dimension eller ta bort raden."},
        {KindId::Bend, ".lm4", "Rad 2 har värden men inget fritt mått. Skriv ett fritt mått eller ta bort raden."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ext);
        TempDir dir;
        Workspace ws(dir);
        ws.click(c.kind);
        Document& doc = ws->doc;
        const int columns = static_cast<int>(describe(c.kind).columns.size());
        doc.setRowCount(3);
        // Row 0 is filled in every column, row 1 has only its last column and no name, and row 2
        // stays empty. Only row 1 is refused, and counting from 1 gives "Rad 2".
        for (int col = 0; col < columns; ++col) doc.writeCell(col, 0, col == 0 ? "20" : "1");
        doc.writeCell(columns - 1, 1, "300");
        ws->ComboBox1.type("R");
        ws.save();
        ASSERT_FALSE(ws.messages().empty());
        EXPECT_EQ(c.message, ws.messages().back());
        EXPECT_FALSE(dir.exists(std::string("R") + c.ext));
        // Grid rows are doc rows shifted down by the fixed heading rows, so doc row 1 is grid row
        // fixed + 1.
        const int fixed = ws->StringGrid1.fixedRows();
        EXPECT_EQ("300", ws.cell(columns - 1, fixed + 1));
        EXPECT_EQ(0, ws->StringGrid1.col());
        EXPECT_EQ(fixed + 1, ws->StringGrid1.row());
        EXPECT_TRUE(doc.unsavedChanges());
    }
}

TEST(Radiators, CarryDownFillsHeightTemperaturesAndExponent) {
    TempDir dir;
    dir.write("R.trm", textFile(radiatorLayout(), {radiator("A")}, "radiator"));
    Workspace ws(dir);
    ws.click(KindId::Radiator);
    ws.pick("R");
    // After LaegTillRad and a move onto the new row 4, the height, the three temperature values
    // and the exponent are expected to be copied from A's row. The name and the next three columns
    // stay empty.
    ws->handleEvent([&] { ws->LaegTillRad(3); });
    ws.select(2, 4);
    std::vector<std::string> row;
    for (int c = 0; c < 9; ++c) row.push_back(ws.cell(c, 4));
    EXPECT_EQ((std::vector<std::string>{"", "600", "", "", "", "55", "45", "20", "1.3"}), row);
    // Selecting the name cell of row 3 is expected to show InmatnHlpButton.
    ws.select(0, 3);
    EXPECT_EQ("A", ws.cell(0, 3));
    EXPECT_TRUE(ws->InmatnHlpButton.visible);
}

TEST(Radiators, DeletingMovesAllNineValuesUp) {
    TempDir dir;
    std::vector<std::vector<std::string>> rows;
    // Eight records, R1 to R8, with heights 100 to 800. Record 6 alone gets exponent 1.25 so its
    // move can be traced.
    for (int i = 1; i <= 8; ++i) rows.push_back(radiator("R" + std::to_string(i), std::to_string(100 * i)));
    rows[5][8] = "1.25";
    dir.write("R.trm", textFile(radiatorLayout(), rows, "radiator"));
    Workspace ws(dir);
    ws.click(KindId::Radiator);
    ws.pick("R");
    ws->StringGrid1.setSelection(0, 7); // row 5 of 8
    ws->handleEvent([&] { ws->TaBortClick(); });
    // Grid row 7 is data index 4 (7 - 3), so R5 goes. R6 moves up into row 7 and brings its ninth
    // value, 1.25, into cell (8, 7).
    EXPECT_EQ((std::vector<std::string>{"R1", "R2", "R3", "R4", "R6", "R7", "R8"}), ws.column(0));
    EXPECT_EQ("1.25", ws.cell(8, 7));
}

TEST(Absorbents, BandValuesTakeTheDecimalSeparatorOfTheMode) {
    TempDir dir;
    // The first record holds only a name and is painted as a centred green heading at row 3; the
    // data record follows at row 4.
    dir.write("A.lab", textFile(absorbentLayout(),
                                {{"Väggar"}, {"Gips", "0,85", "1.2.3", "0.1", "", "", ""}}, "absorbent"));
    Workspace point(dir, '.');
    point.click(KindId::Absorbent);
    point.pick("A");
    EXPECT_EQ("0.85", point.cell(1, 4));
    // In comma mode "0,85" is kept, and only the first point of "1.2.3" becomes a comma, giving
    // "1,2.3".
    Workspace comma(dir, ',');
    comma.click(KindId::Absorbent);
    comma.pick("A");
    EXPECT_EQ("0,85", comma.cell(1, 4));
    EXPECT_EQ("1,2.3", comma.cell(2, 4));
    EXPECT_EQ(CellPaint::HeadingGreenCentred, comma->StringGrid1DrawCell(0, 3));
    EXPECT_EQ(CellPaint::Standard, comma->StringGrid1DrawCell(0, 4));
}

TEST(TapWater, ReadSortCheckAndWrite) {
    TempDir dir;
    auto row = [](const std::string& dim) {
        std::vector<std::string> r{dim, "13,0", "0,0015", "0,5"};
        for (int i = 0; i < 10; ++i) r.push_back("2");
        return r;
    };
    // Three fourteen-value records, written unsorted as 20, 12 and 15, with an empty kind name;
    // the file is 978 bytes.
    dir.write("T.wrm", textFile(tapWaterLayout(), {row("20"), row("12"), row("15")}, ""));
    EXPECT_EQ(978u, dir.read("T.wrm").size());
    Workspace ws(dir, '.');
    ws.click(KindId::TapWater);
    EXPECT_EQ((std::vector<std::string>{"T"}), ws->ComboBox1.items());
    ws.pick("T");
    // Seven grid rows: three heading rows, the three records and one empty row for entry.
    EXPECT_EQ(7, ws->StringGrid1.rowCount());
    ws->handleEvent([&] { ws->LaegTillRad(6); });
    // A new row with only its dimension "9" is painted red in its empty cells and is refused on
    // save with a message but no beep.
    ws.type(0, 7, "9");
    EXPECT_EQ(CellPaint::EmptyRed, ws->StringGrid1DrawCell(1, 7));
    ws.save();
    EXPECT_EQ("Alla fälten i raden måste vara ifyllda\reller radera raden", ws.messages().back());
    EXPECT_EQ(0, ws.fake.sound.beeps);
    // Fills the other thirteen values of that row through the Document. Grid row 7 minus the first
    // data row gives its doc index.
    for (int c = 1; c < 14; ++c) ws->doc.writeCell(c, 7 - ws->firstDataRow(), "1");
    ws.save();
    // The sort is numeric: as text, "9" would come after "20", but here it comes first.
    EXPECT_EQ((std::vector<std::string>{"9", "12", "15", "20"}), ws.column(0));
    EXPECT_EQ("13.0", ws.cell(1, 5)); // converted to the point mode by the check
    EXPECT_FALSE(ws->doc.unsavedChanges());
    EXPECT_TRUE(ws->doc.savedFile);
    std::string bytes = dir.read("T.wrm");
    std::string wrongVersion = bytes;
    // Overwriting the leading 16-bit version with 2 makes the next pick refuse the file with the
    // version-2 message.
    writeInt16(wrongVersion, 0, 2);
    dir.write("T.wrm", wrongVersion);
    ws.pick("T");
    EXPECT_EQ("Fil från programversion 2\rkonvertering behövs", ws.messages().back());
}

TEST(Ducts, ReadAddsAnEmptyRowAndAdoptsTheKindName) {
    TempDir dir;
    std::vector<std::vector<std::string>> rows;
    for (const char* d : {"100", "160", "200"}) rows.push_back({d, "50", "1", "2", "3"});
    dir.write("K.lm3", textFile(ductLayout(), rows, "kanal2"));
    Workspace ws(dir);
    ws.click(KindId::Duct);
    ws.pick("K");
    // Three records plus the added empty row give seven grid rows; the last, row 6, is empty.
    EXPECT_EQ(7, ws->StringGrid1.rowCount());
    EXPECT_EQ("", ws.cell(0, 6));
    EXPECT_EQ("kanal2", ws->doc.kindName);
    ws.save();
    std::string bytes = dir.read("K.lm3");
    // 942 bytes is three records of 314, so the empty row is not written. The third record starts
    // at 628, and its kind name sits 303 bytes into it.
    EXPECT_EQ(942u, bytes.size());
    EXPECT_EQ("kanal2", readShortString(std::string_view(bytes).substr(628), 303, 10));
}

TEST(Bends, BandFieldsLandInTheirOwnColumns) {
    TempDir dir;
    // A 26-value bend record where only the dimension, fields 2 and 3 and the last field are set.
    // In the file, fields 2 and 3 are 5-byte strings at offsets 21 and 27.
    std::vector<std::string> row(26);
    row[0] = "200";
    row[2] = "1";
    row[3] = "2";
    row[25] = "9";
    dir.write("B.lm4", textFile(bendLayout(), {row, row}, "kanalboj"));
    EXPECT_EQ("1", readShortString(dir.read("B.lm4"), 21, 5));
    EXPECT_EQ("2", readShortString(dir.read("B.lm4"), 27, 5));
    Workspace ws(dir);
    ws.click(KindId::Bend);
    ws.pick("B");
    EXPECT_EQ("1", ws.cell(2, 3));
    EXPECT_EQ("2", ws.cell(3, 3));
    EXPECT_EQ("9", ws.cell(25, 4));
    EXPECT_EQ(6, ws->StringGrid1.rowCount());
    ws->StringGrid1.setSelection(0, 3);
    // Inserting at row 3 is expected to leave the dimension column as 200, empty, 200, empty.
    ws->handleEvent([&] { ws->LaegTillRad(3); });
    EXPECT_EQ((std::vector<std::string>{"200", "", "200", ""}), ws.column(0));
    ws.save();
    EXPECT_EQ(712u, dir.read("B.lm4").size());
}
