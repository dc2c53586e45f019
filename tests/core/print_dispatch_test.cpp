/*
 * Checks what the print button does for each material kind. The listing comes from the saved file
 * and not from the grid. The PDF file is offered when no printer is installed. A missing file is
 * named, and the radiator and tap water kinds print nothing. The helpers take the quoted text from
 * each "text" operation the recording printer logged.
 */
#include "workspace_fixture.h"

using namespace belmora;
using namespace belmora::testing;

namespace {

// A valve row with only the inverse diameter and Kvs set, enough for the Styr listing.
NumberRow styr(int16_t dim) {
    NumberRow r;
    r.dim = dim;
    r.v[kInvDiam] = 0.015f;
    r.v[kKvs] = 1.0f;
    return r;
}

std::vector<std::string> printedTexts(const RecordingPrinter& printer) {
    std::vector<std::string> out;
    for (const auto& op : printer.ops)
        if (op.rfind("text ", 0) == 0) out.push_back(op.substr(op.find('"')));
    return out;
}

bool printed(const RecordingPrinter& printer, const std::string& text) {
    auto texts = printedTexts(printer);
    return std::find(texts.begin(), texts.end(), "\"" + text + "\"") != texts.end();
}

} // namespace

TEST(PrintDispatch, UnsavedValveRowsAreSortedButTheSavedFileIsPrinted) {
    TempDir dir;
    dir.write("V.rvm", numberFile(valveLayout(), {styr(10), styr(20)}, "Styr"));
    Workspace ws(dir);
    ws.click(KindId::Styr);
    ws.pick("V");
    // Typing 30 over dimension 10 leaves an unsaved change. Printing sorts the grid, giving 30,
    // 20, but lists the file, which still holds 10. No job is left open afterwards.
    ws.type(0, 3, "30");
    ws->handleEvent([&] { ws->UtskriftClick(); });
    EXPECT_EQ((std::vector<std::string>{"30", "20"}), ws.column(0));
    EXPECT_TRUE(printed(ws.fake.printer, "10"));
    EXPECT_FALSE(printed(ws.fake.printer, "30"));
    EXPECT_FALSE(ws.fake.printer.jobOpen);
}

TEST(PrintDispatch, WithoutAPrinterTheListingIsOfferedAsAPdfFileBesideTheMaterialFile) {
    TempDir dir;
    dir.write("V.rvm", numberFile(valveLayout(), {styr(10)}, "Styr"));
    // The PDF path is the material file's path with ".pdf" appended, and the question ends with
    // it.
    const std::string pdf = dir.file("V.rvm.pdf");
    const std::string question = "Det finns ingen skrivare installerad.\rSkall listan sparas som PDF-fil i stället?\r\r" + pdf;

    // The drawing a printer gets, for comparison with the PDF file's.
    Workspace printed(dir);
    printed.click(KindId::Styr);
    printed.pick("V");
    printed->handleEvent([&] { printed->UtskriftClick(); });
    ASSERT_FALSE(printed.fake.printer.ops.empty());

    struct Case { Answer answer; bool viewerFails; bool saved; std::string lastMessage; };
    const std::string notOpened = "Listan är sparad som\r" + pdf + "\rmen kunde inte öppnas med något program för PDF-filer.\r" +
                                  "Programmet för filen kunde inte startas.";
    // With No, nothing is saved. With Yes, the PDF is saved and opened. With Yes and a viewer that
    // fails to start, the PDF is saved but not opened, and a message explains this.
    for (const Case& c : {Case{Answer::No, false, false, question}, Case{Answer::Yes, false, true, question},
                          Case{Answer::Yes, true, true, notOpened}}) {
        Workspace ws(dir);
        ws.fake.printer.installed = false;
        ws.fake.shell.failLaunch = c.viewerFails;
        ws.click(KindId::Styr);
        ws.pick("V");
        ws.fake.messages.answer(c.answer);
        ws->handleEvent([&] { ws->UtskriftClick(); });
        EXPECT_EQ(c.lastMessage, ws.messages().back());
        EXPECT_TRUE(ws.fake.printer.ops.empty());
        EXPECT_EQ(c.saved ? printed.fake.printer.ops : std::vector<std::string>{}, ws.fake.pdfFiles.printer.ops);
        EXPECT_EQ(c.saved && !c.viewerFails ? std::vector<std::string>{pdf} : std::vector<std::string>{},
                  ws.fake.shell.opened);
        // Saving the listing as PDF leaves the document unchanged.
        EXPECT_FALSE(ws->doc.unsavedChanges());
    }
}

TEST(PrintDispatch, APdfListingOfAMissingFileIsNotOpened) {
    TempDir dir;
    Workspace ws(dir);
    ws.fake.printer.installed = false;
    ws.click(KindId::Pipe);
    ws->ComboBox1.type("Borta");
    ws.fake.messages.answer(Answer::Yes);
    // Even with Yes queued, a missing file only yields the message naming it, and no PDF is drawn
    // or opened.
    ws->handleEvent([&] { ws->UtskriftClick(); });
    EXPECT_EQ("Filen\rBorta\rfinns ej!", ws.messages().back());
    EXPECT_TRUE(ws.fake.pdfFiles.printer.ops.empty());
    EXPECT_TRUE(ws.fake.shell.opened.empty());
}

TEST(PrintDispatch, KindsThatPrintNothing) {
    TempDir dir;
    dir.write("R.trm", textFile(radiatorLayout(), {{"A", "600"}}, "radiator"));
    dir.write("T.wrm", textFile(tapWaterLayout(), {{"15"}}, ""));
    Workspace ws(dir);
    ws.click(KindId::Radiator);
    ws.pick("R");
    ws->handleEvent([&] { ws->LaegTillRad(3); }); // unsaved radiator rows are not printed
    ws->handleEvent([&] { ws->UtskriftClick(); });
    // The No is queued before switching kinds while the radiator rows are unsaved.
    ws.fake.messages.answer(Answer::No);
    ws.click(KindId::TapWater);
    ws.pick("T");
    ws->handleEvent([&] { ws->UtskriftClick(); });
    EXPECT_TRUE(ws.fake.printer.ops.empty());
    // With an empty file name, printing asks for a file to be chosen.
    ws.typeName("");
    ws->handleEvent([&] { ws->UtskriftClick(); });
    EXPECT_EQ("Ingen materialfil är vald!", ws.messages().back());
}

TEST(PrintDispatch, MissingFileIsNamed) {
    TempDir dir;
    Workspace ws(dir);
    ws.click(KindId::Pipe);
    ws->ComboBox1.type("Borta");
    ws->handleEvent([&] { ws->UtskriftClick(); });
    EXPECT_EQ("Filen\rBorta\rfinns ej!", ws.messages().back());
    EXPECT_TRUE(ws.fake.printer.ops.empty());
}
