// Importera… and Exportera… of the main window: documents of other programs in and out.
#include "workspace_fixture.h"

#include "exchange/exchange.h"

using namespace belmora;
using namespace belmora::testing;

namespace {

const char* const kPanels =
    "Beteckning,Hojd,Bredd,MaxEffekt,Vattenvolym,TilloppTemp,ReturTemp,RumsTemp,NFaktor\r\n"
    "Panel 22-600x400,600,400,480,1.2,55,45,20,1.3\r\n"
    "Panel 22-600x500,600,500,600,1.5,55,45,20,1.3\r\n";

} // namespace

// An import is one edit: the rows it brings replace those shown until Ctrl+Z takes them back,
// and it counts as unsaved until Spara; Ctrl+Y brings it again.
TEST(WindowExchange, AnImportReplacesTheRowsAsOneEditUntilSaved) {
    TempDir dir;
    dir.write("tabell.csv", kPanels);
    Workspace ws(dir);
    ws.click(KindId::Radiator);
    ws->ComboBox1.type("Ny");
    ws->doc.writeCell(0, 0, "Gammal");
    const int fixed = ws->StringGrid1.fixedRows();
    const Document::Snapshot before = ws->doc.snapshot();

    ws->ImporteraFrom(dir.file("tabell.csv"));
    EXPECT_EQ("Panel 22-600x400", ws.cell(0, fixed));
    EXPECT_EQ("500", ws.cell(2, fixed + 1));
    EXPECT_TRUE(ws->doc.unsavedChanges());
    ws->undo();
    EXPECT_TRUE(before == ws->doc.snapshot());
    ws->redo();
    EXPECT_EQ("Panel 22-600x500", ws.cell(0, fixed + 1));
    ws.save();
    EXPECT_FALSE(ws->doc.unsavedChanges());
    EXPECT_EQ(std::string(kPanels), dir.read("tabell.csv"));
    Catalogue saved = readCatalogue(dir.file("Ny.trm"), radiatorLayout());
    EXPECT_EQ(2u, saved.textRows.size());
}

// A document refused changes nothing, and the message names the line and the column.
TEST(WindowExchange, ARefusedImportChangesNothingAndSaysWhere) {
    TempDir dir;
    dir.write("fel.csv", std::string(kPanels) + "Panel \xCE\xA9,600,600,720,1.8,55,45,20,1.3\r\n");
    Workspace ws(dir);
    ws.click(KindId::Radiator);
    ws->doc.writeCell(0, 0, "Kvar");
    const Document::Snapshot before = ws->doc.snapshot();
    try {
        ws->ImporteraFrom(dir.file("fel.csv"));
        FAIL() << "the document was taken";
    } catch (const BelmoraError& e) {
        EXPECT_NE(std::string::npos, std::string(e.what()).find("fel.csv, rad 4, kolumn 1 (Beteckning): tecknet 'Ω'")) << e.what();
    }
    EXPECT_TRUE(before == ws->doc.snapshot());
}

// An export writes the rows as shown, saved or not, in the form the name says; Excel's CSV
// comes with ';', decimal commas and a byte-order mark, and reads back as the same rows.
TEST(WindowExchange, AnExportWritesTheRowsAsShownInTheFormOfItsName) {
    TempDir dir;
    dir.write("tabell.csv", kPanels);
    Workspace ws(dir);
    ws.click(KindId::Radiator);
    ws->ImporteraFrom(dir.file("tabell.csv"));
    ws->ExporteraTo(dir.file("excel.csv"), true);
    const std::string excel = dir.read("excel.csv");
    EXPECT_EQ(0u, excel.find("\xEF\xBB\xBF" "Beteckning;Hojd;"));
    EXPECT_NE(std::string::npos, excel.find("Panel 22-600x400;600;400;480;1,2;55;45;20;1,3"));
    ws->ExporteraTo(dir.file("bok.xlsx"), false);
    EXPECT_EQ(exchange::DocumentForm::Xlsx, exchange::documentFormOf(dir.file("bok.xlsx")));
    EXPECT_EQ(0u, dir.read("bok.xlsx").find("PK"));
    for (const char* name : {"excel.csv", "bok.xlsx"}) {
        SCOPED_TRACE(name);
        const Catalogue back =
            exchange::readDocument(dir.file(name), radiatorLayout(), ws->doc.catalogue(describe(KindId::Radiator), true));
        ASSERT_EQ(2u, back.textRows.size());
        EXPECT_EQ("Panel 22-600x500", std::string(back.textRows[1].cell(0)));
    }
}

// Excel saves "CSV (semikolonavgränsad)" in Windows-1252 without a byte-order mark: the window
// reads it so, where a table that is UTF-8 stays UTF-8.
TEST(WindowExchange, ATableIsReadInTheFormExcelSavesIt) {
    const struct {
        std::string document;
        char separator;
        bool decimalComma;
        exchange::TextEncoding encoding;
    } cases[] = {
        {"Beteckning;Hojd\r\nV\xE4gg;600\r\n", ';', true, exchange::TextEncoding::Windows1252},
        {"\xEF\xBB\xBF" "Beteckning;Hojd\r\nV\xC3\xA4gg;600\r\n", ';', true, exchange::TextEncoding::Utf8},
        {"Beteckning,Hojd\r\nV\xC3\xA4gg,600\r\n", ',', false, exchange::TextEncoding::Utf8},
    };
    for (const auto& c : cases) {
        const exchange::CsvStyle style = exchange::styleOfTable(c.document);
        EXPECT_EQ(c.separator, style.separator);
        EXPECT_EQ(c.decimalComma, style.decimalComma);
        EXPECT_EQ(c.encoding, style.encoding);
    }
}

// A document without rows leaves a pipe catalogue the one row the grid shows, counted: what is
// typed into it is what Spara writes, not dropped.
TEST(WindowExchange, ADocumentWithoutPipeRowsLeavesOneRowThatIsSaved) {
    TempDir dir;
    dir.write("A.rrm", numberFile(pipeLayout(), {pipeRow(10, 0.0125f)}, "Rör"));
    Workspace ws(dir);
    ws.click(KindId::Pipe);
    ws.pick("A");
    ws->ExporteraTo(dir.file("rader.csv"), false);
    const std::string rows = dir.read("rader.csv");
    dir.write("tom.csv", rows.substr(0, rows.find('\n') + 1));
    ws->ImporteraFrom(dir.file("tom.csv"));
    EXPECT_EQ((std::vector<std::string>{"0"}), ws.column(0));
    ws.type(0, 3, "12");
    const Catalogue saved = ws->doc.catalogue(describe(KindId::Pipe), false);
    ASSERT_EQ(1u, saved.numberRows.size());
    EXPECT_EQ(12, saved.numberRows[0].dim);
}
