/*
 * Tests the four listing functions against a RecordingPrinter. The printer logs each step as a
 * string: "begin", "page n", "font", "text x y \"…\"", "end" or "abort". The Listing fixture
 * writes material files into its own temporary directory, calls a listing, and compares the parsed
 * text positions with values derived from the page geometry. Column x is the width in mm times k,
 * and the line y is a multiple of the step s. CommaLocale repeats a valve listing under a
 * decimal-comma locale.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "materials/kinds.h"
#include "materials/records.h"
#include "platform/errors.h"
#include "platform/fakes.h"
#include "printing/listings.h"
#include "../text_files.h"

using namespace belmora;
namespace fs = std::filesystem;

namespace {

// A printer of 4800 pixels across 203 mm and 6600 pixels down: k = 23.64532, s = 113.
// Columns in pixels: 17 mm → 402, 36 → 851, 40 → 946, 45 → 1064, 49 → 1159, 56 → 1324,
// 58 → 1371, 76 → 1797, 81 → 1915, 85 → 2010, 105 → 2483, 130 → 3074, 180 → 4256.
constexpr int kStep = 113;

// One printed text at its pixel position. The defaulted == and the << operator let gtest compare
// and show whole lines of texts.
struct Text {
    int x, y;
    std::string text;
    bool operator==(const Text&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Text& t) {
    return os << t.x << "," << t.y << " \"" << t.text << "\"";
}

// Parses "text x y \"…\"" operations. x and y are read after the five characters "text ", and the
// text runs from just after the first quote to just before the operation's last character, its
// closing quote.
std::vector<Text> texts(const RecordingPrinter& printer) {
    std::vector<Text> out;
    for (const std::string& op : printer.ops) {
        if (op.rfind("text ", 0) != 0) continue;
        std::istringstream in(op.substr(5));
        Text t;
        in >> t.x >> t.y;
        size_t quote = op.find('"');
        t.text = op.substr(quote + 1, op.size() - quote - 2);
        out.push_back(t);
    }
    return out;
}

// The texts of one printed line, in the order they were drawn.
std::vector<Text> textsOnLine(const RecordingPrinter& printer, int y) {
    std::vector<Text> out;
    for (const Text& t : texts(printer))
        if (t.y == y) out.push_back(t);
    return out;
}

// Pages as they were printed: the texts of each page.
std::vector<std::vector<Text>> pages(const RecordingPrinter& printer) {
    // A "page" operation opens a new list. Each text is parsed by texts() on a printer holding
    // only that operation and is added to the latest page.
    std::vector<std::vector<Text>> out;
    for (const std::string& op : printer.ops) {
        if (op.rfind("page ", 0) == 0) out.emplace_back();
        if (op.rfind("text ", 0) == 0) {
            RecordingPrinter one;
            one.ops = {op};
            out.back().push_back(texts(one).front());
        }
    }
    return out;
}

std::vector<Text> onlyText(const std::vector<Text>& page, const std::string& text) {
    std::vector<Text> out;
    for (const Text& t : page)
        if (t.text == text) out.push_back(t);
    return out;
}

// The y of every text at column x. The tests use it for the line positions of the first column, x
// = 402.
std::vector<int> linesAt(const std::vector<Text>& page, int x) {
    std::vector<int> ys;
    for (const Text& t : page)
        if (t.x == x) ys.push_back(t.y);
    return ys;
}

// A number row with the given stored columns set and the others left at their defaults.
NumberRow numberRow(int16_t dim, std::initializer_list<std::pair<StoreColumn, float>> values) {
    NumberRow r;
    r.dim = dim;
    for (auto [column, value] : values) r.v[column] = value;
    return r;
}

// Radiator rows: designation, height, width, output, volume, supply, return, room, exponent.
std::vector<std::string> radiator(const std::string& name, const std::string& volume = "1,5") {
    return {name, "600", "800", "1200", volume, "55", "45", "20", "1,3"};
}

std::vector<std::string> absorbent(const std::string& name, const std::string& abs125 = "0,45") {
    return {name, abs125, "0,50", "0,60", "0,70", "0,80", "0,90"};
}

// The directory name joins gtest's random seed and the test's name so tests do not meet each
// other's files. TearDown removes the directory.
class Listing : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("belmora-printing-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string write(const std::string& name, const std::string& bytes) {
        std::string path = (dir / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // Every number file has the information lines "Rostfria rör" and "Tillverkare AB". drivKvs is
    // the value printed on the drive-pressure line.
    std::string numberFile(const std::string& name, const RecordLayout& layout, const std::vector<NumberRow>& rows,
                           float drivKvs = 0, const std::string& kindName = "Stryp") {
        NumberFileContent c{"Rostfria rör", "Tillverkare AB", drivKvs, kindName, rows.data(),
                            static_cast<int>(rows.size())};
        return write(name, encodeNumberFile(layout, c));
    }
    std::string textFile(const std::string& name, const RecordLayout& layout,
                         std::vector<std::vector<std::string>> rows) {
        // Every text file has the kind name "kind" and the information lines "Info ett" and "Info
        // två".
        return write(name, belmora::testing::textFile(layout, rows, "kind", "Info ett", "Info två"));
    }
    std::string radiators(int count) {
        std::vector<std::vector<std::string>> rows;
        for (int i = 1; i <= count; ++i) rows.push_back(radiator("R" + std::to_string(i)));
        return textFile("rad.trm", radiatorLayout(), rows);
    }
    std::string absorbents(int count) {
        std::vector<std::vector<std::string>> rows;
        for (int i = 1; i <= count; ++i) rows.push_back(absorbent("A" + std::to_string(i)));
        return textFile("abs.lab", absorbentLayout(), rows);
    }

    fs::path dir;
    RecordingPrinter printer;
    ScriptedMessages messages;
};

TEST_F(Listing, ThrottlingValveFollowsTheFrameToThePixel) {
    // The file's kind name "Avst" is ignored: the KindId::Stryp argument chooses the columns.
    std::string path = numberFile("ventil.rvm", valveLayout(),
                                  {numberRow(15, {{kInvDiam, 0.0216f}, {kMinKv, 0.1f}, {kMaxKv, 1.2f}}),
                                   numberRow(20, {{kInvDiam, 0.027f}, {kMinKv, 0.25f}, {kMaxKv, 2.5f}})},
                                  0, "Avst");
    SkrivUtVentilMtrl(printer, messages, path, "VENTIL", KindId::Stryp);

    // The lines are multiples of 113: 1, 3, 5, 6, 8, 10 to 12, 14 and 15. The drive value sits at
    // 85 mm, which is 2010 pixels, and the inverse diameter is printed in mm (0.0216 → " 21.6").
    std::vector<std::string> expected{
        "begin BELMORA VENTIL",
        "page 1",
        "font Arial 12",
        "text 402 113 \"BELMORA ver. 2.09, VESKARO\"",
        "text 402 339 \"Materialfil : \"",
        "text 946 339 \"VENTIL\"",
        "text 402 565 \"Innehåll :\"",
        "text 946 565 \"Rostfria rör\"",
        "text 402 678 \"Innehåll :\"",
        "text 946 678 \"Tillverkare AB\"",
        "text 402 904 \"Kvs för flödesberoende drivtryck :\"",
        "text 2010 904 \" 0.00\"",
        "text 402 1130 \"Dim\"",
        "text 851 1130 \"Inv.\"",
        "text 1324 1130 \"Min\"",
        "text 1797 1130 \"Max\"",
        "text 851 1243 \"Diam\"",
        "text 1324 1243 \"Kv\"",
        "text 1797 1243 \"Kv\"",
        "text 851 1356 \"mm\"",
        "text 402 1582 \"15\"",
        "text 851 1582 \" 21.6\"",
        "text 1324 1582 \" 0.10\"",
        "text 1797 1582 \" 1.20\"",
        "text 402 1695 \"20\"",
        "text 851 1695 \" 27.0\"",
        "text 1324 1695 \" 0.25\"",
        "text 1797 1695 \" 2.50\"",
        "end",
    };
    EXPECT_EQ(expected, printer.ops);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(Listing, EachValveKindHasItsOwnColumnsWhateverTheFileSays) {
    NumberRow row = numberRow(25, {{kInvDiam, 0.015f}, {kKvs, 2.5f}, {kMinKv, 0.1f}, {kMaxKv, 1.2f},
                                   {kMinFlode, 0.25f}, {kMaxFlode, 0.9f}, {kMinTryck, 5000}, {kMaxTryck, 30000},
                                   {kKsi, 0.3f}});
    // The file's kind is "Stryp", yet each KindId below gets its own headings.
    std::string path = numberFile("ventil.rvm", valveLayout(), {row}, 1.5f, "Stryp");
    struct Case {
        KindId kind;
        int recordY;
        std::vector<Text> headings, record;
    };
    const std::vector<Case> cases{
        {KindId::Styr, 1469,
         {{402, 1130, "Dim"}, {851, 1130, "Inv Diam"}, {1324, 1130, "Kvs"}},
         {{402, 1469, "25"}, {851, 1469, " 15.0"}, {1324, 1469, " 2.50"}}},
        {KindId::FastKv, 1469,
         {{402, 1130, "Dim"}, {851, 1130, "Inv Diam"}, {1324, 1130, "Kvs"}, {1797, 1130, "Kv-Min"},
          {2270, 1130, "Kv-Max"}},
         {{402, 1469, "25"}, {851, 1469, " 15.0"}, {1324, 1469, " 2.50"}, {1797, 1469, " 0.10"},
          {2270, 1469, " 1.20"}}},
        {KindId::Diff, 1582,
         {{402, 1130, "Dim"}, {851, 1130, "Inv."}, {1324, 1130, "Min."}, {1797, 1130, "Max."}, {2270, 1130, "Kvs"},
          {2743, 1130, "Min."}, {3216, 1130, "Max."}, {3689, 1130, "Min."}, {4162, 1130, "Max."}},
         {{402, 1582, "25"}, {851, 1582, "15.0"}, {1324, 1582, "5000"}, {1797, 1582, "30000"},
          {2270, 1582, "2.50"}, {2743, 1582, "0.10"}, {3216, 1582, "1.20"}, {3689, 1582, "250"},
          {4162, 1582, "900"}}},
        {KindId::Avst, 1469,
         {{402, 1130, "Dim"}, {851, 1130, "Inv Diam"}, {1324, 1130, "KSI"}},
         {{402, 1469, "25"}, {851, 1469, " 15.0"}, {1324, 1469, " 0.30"}}},
    };
    for (const Case& c : cases) {
        printer.ops.clear();
        SkrivUtVentilMtrl(printer, messages, path, "V", c.kind);
        EXPECT_EQ(c.headings, textsOnLine(printer, 1130)) << static_cast<int>(c.kind);
        EXPECT_EQ(c.record, textsOnLine(printer, c.recordY)) << static_cast<int>(c.kind);
        // The drive-pressure line is the same for every kind: 1.5 prints as " 1.50".
        EXPECT_EQ(std::vector<Text>({{402, 904, "Kvs för flödesberoende drivtryck :"}, {2010, 904, " 1.50"}}),
                  textsOnLine(printer, 904));
    }
}

TEST_F(Listing, PipeListingPrintsEveryRecordInFileOrder) {
    // The dimensions 20, 10, 15 stay in that order: the listing does not sort.
    std::string path = numberFile("stal.rrm", pipeLayout(),
                                  {numberRow(20, {{kInvDiam, 0.0216f}, {kMaxR, 100}, {kYtrahet, 0.00005f},
                                                  {kKsiBojar, 0.5f}}),
                                   numberRow(10, {{kInvDiam, 0.0125f}, {kMaxR, 150}, {kYtrahet, 0.00004f},
                                                  {kKsiBojar, 1.25f}}),
                                   numberRow(15, {{kInvDiam, 0.016f}, {kMaxR, 80.5f}, {kYtrahet, 0.0001f},
                                                  {kKsiBojar, 0.75f}})});
    SkrivUtRoerMtrl(printer, messages, path, "STAL");

    // Title block with its second column at 49 mm, headings two steps below it.
    EXPECT_EQ(std::vector<Text>({{402, 565, "Innehåll :"}, {1159, 565, "Rostfria rör"}}), textsOnLine(printer, 565));
    EXPECT_EQ(std::vector<Text>({{402, 904, "Dim"}, {1159, 904, "Inv Diam"}, {1915, 904, "Max R-Värde"},
                                 {2672, 904, "Ytråhet"}, {3429, 904, "Stötmotstånd"}}),
              textsOnLine(printer, 904));
    EXPECT_EQ(std::vector<Text>(
                  {{1159, 1017, "  mm  "}, {1915, 1017, "  Pa  "}, {2672, 1017, "  mm  "}, {3429, 1017, "böjar"}}),
              textsOnLine(printer, 1017));
    EXPECT_EQ(std::vector<Text>({{402, 1243, "20"}, {1159, 1243, " 21.6"}, {1915, 1243, "  100"},
                                 {2672, 1243, "0.05000"}, {3429, 1243, "0.50"}}),
              textsOnLine(printer, 1243));
    EXPECT_EQ("10", textsOnLine(printer, 1356).front().text);
    // Roughness 0.0001 m prints as "0.10000" mm, and maximum R 80.5 prints as "   80".
    EXPECT_EQ(std::vector<Text>({{402, 1469, "15"}, {1159, 1469, " 16.0"}, {1915, 1469, "   80"},
                                 {2672, 1469, "0.10000"}, {3429, 1469, "0.75"}}),
              textsOnLine(printer, 1469));
    // Nothing follows the third record.
    EXPECT_TRUE(textsOnLine(printer, 1582).empty());
    EXPECT_EQ("end", printer.ops.back());
}

// A value too wide for its column prints whole in a shorter form of the same number: it ends
// a blank before the next column's text and never passes the printable width (4800 pixels).
TEST_F(Listing, AValueTooWideForItsColumnPrintsShorterWithinIt) {
    // The values are far wider than their columns. Each case expects the exact shorter text chosen
    // for it.
    const NumberRow pipeRow = numberRow(20, {{kInvDiam, 3e38f}, {kMaxR, 1e19f}, {kYtrahet, -3e38f},
                                             {kKsiBojar, 1e20f}});
    const NumberRow diffRow = numberRow(15, {{kInvDiam, 0.015f}, {kMinTryck, 3e38f}, {kMaxTryck, -3e38f},
                                             {kKvs, 2.5f}, {kMinKv, 1e30f}, {kMaxKv, 0.1f},
                                             {kMinFlode, 0.25f}, {kMaxFlode, 1e30f}});
    const struct {
        std::string file;
        int recordY;
        std::vector<Text> record;
    } cases[] = {
        {numberFile("stor.rrm", pipeLayout(), {pipeRow}), 1243,
         {{402, 1243, "20"}, {1159, 1243, "3.00000001E+41"}, {1915, 1243, "9.99999998E+18"},
          {2672, 1243, "-3.0000000E+41"}, {3429, 1243, "1.00000002004088E+20"}}},
        {numberFile("stor.rvm", valveLayout(), {diffRow}, 3e38f, "Diff"), 1582,
         {{402, 1582, "15"}, {851, 1582, "15.0"}, {1324, 1582, "3.00E+38"}, {1797, 1582, "-3.0E+38"},
          {2270, 1582, "2.50"}, {2743, 1582, "1.00E+30"}, {3216, 1582, "0.10"}, {3689, 1582, "250"},
          {4162, 1582, "1.000000E+33"}}},
    };
    for (const auto& c : cases) {
        printer.ops.clear();
        if (c.file.ends_with(".rrm")) SkrivUtRoerMtrl(printer, messages, c.file, "STOR");
        else SkrivUtVentilMtrl(printer, messages, c.file, "STOR", KindId::Diff);
        const std::vector<Text> line = textsOnLine(printer, c.recordY);
        EXPECT_EQ(c.record, line) << c.file;
        // Each text must end at least the width of one blank before the next column's x. The last
        // text must end within caps.horizontalResolution. Widths come from printer.textWidth.
        for (size_t i = 0; i < line.size(); ++i) {
            const int end = line[i].x + printer.textWidth(line[i].text);
            const int limit = i + 1 < line.size() ? line[i + 1].x - printer.textWidth(" ") : printer.caps.horizontalResolution;
            EXPECT_LE(end, limit) << c.file << ": " << line[i];
        }
    }
    // The drive pressure has its line to itself, up to the 20 characters of a printed number.
    EXPECT_EQ(std::vector<Text>({{402, 904, "Kvs för flödesberoende drivtryck :"}, {2010, 904, "3.00000000549776E+38"}}),
              textsOnLine(printer, 904));
}

TEST_F(Listing, AMissingUnreadableOrEmptyFileIsReportedAndStartsNoJob) {
    const std::string longName = "ABCDEFGHIJKL";
    // One listing per file extension, each given a twelve-character name that must appear whole in
    // the message.
    const std::vector<std::pair<std::string, std::function<void(const std::string&)>>> listings{
        {".rrm", [&](const std::string& p) { SkrivUtRoerMtrl(printer, messages, p, longName); }},
        {".rvm", [&](const std::string& p) { SkrivUtVentilMtrl(printer, messages, p, longName, KindId::Diff); }},
        {".trm", [&](const std::string& p) { SkrivUtRadiatorMtrl(printer, messages, p, longName); }},
        {".lab", [&](const std::string& p) {
             SkrivUtAbsorbentMtrl(printer, messages, p, longName, DecimalMode::Comma);
         }},
    };
    for (const auto& [extension, print] : listings) {
        fs::create_directory(dir / ("katalog" + extension));
        // The bad paths are a missing file, an empty file, 200 bytes of 'x', and a directory
        // bearing the extension. Each must give exactly one plain OK message and no printer
        // operation.
        for (const std::string& path : {(dir / ("saknas" + extension)).string(), write("tom" + extension, ""),
                                        write("kort" + extension, std::string(200, 'x')),
                                        (dir / ("katalog" + extension)).string()}) {
            messages.shown.clear();
            print(path);
            ASSERT_EQ(1u, messages.shown.size()) << path;
            EXPECT_EQ("Filen\rABCDEFGHIJKL\rfinns ej!", messages.shown[0].text);
            EXPECT_EQ(MessageKind::Plain, messages.shown[0].kind);
            EXPECT_EQ(MessageButtons::Ok, messages.shown[0].buttons);
            EXPECT_TRUE(printer.ops.empty()) << path;
        }
    }
}

TEST_F(Listing, PrinterFailuresStopTheListingAndNeverLeaveAJobOpen) {
    // Sixty records; the page test below puts 44 on the first page and the rest on a second.
    std::string path = radiators(60);
    printer.installed = false;
    // Without a printer, the error is thrown before any operation is logged.
    EXPECT_THROW(SkrivUtRadiatorMtrl(printer, messages, path, "RAD"), BelmoraError);
    EXPECT_TRUE(printer.ops.empty());

    printer.installed = true;
    printer.failBegin = true;
    EXPECT_THROW(SkrivUtRadiatorMtrl(printer, messages, path, "RAD"), BelmoraError);
    EXPECT_TRUE(printer.ops.empty());

    printer.failBegin = false;
    printer.failNewPage = true;
    // A failing new page is thrown after the job began. The job is aborted, none stays open, and
    // no message is shown.
    EXPECT_THROW(SkrivUtRadiatorMtrl(printer, messages, path, "RAD"), BelmoraError);
    EXPECT_EQ("abort", printer.ops.back());
    EXPECT_FALSE(printer.jobOpen);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(Listing, LineStepFollowsTheFontSizeThePrinterReports) {
    printer.reportedPointSize = 10; // Round(10 × 0.4 × 23.64532) = 95
    SkrivUtRadiatorMtrl(printer, messages, radiators(1), "RAD");
    EXPECT_EQ(std::vector<int>({95, 285, 475, 570, 665, 855, 1140}), linesAt(texts(printer), 402));
}

TEST_F(Listing, RadiatorOfOneRecordPrintsOnePage) {
    SkrivUtRadiatorMtrl(printer, messages,
                        textFile("en.trm", radiatorLayout(), {radiator("Panel 22 600x800 med extra långt", "1,5")}),
                        "EN");
    // The page number is at 180 mm (4256), the title values at 45 mm (1064), and the temperature
    // line reads the supply and return as "55 - 45 grad C".
    std::vector<Text> expected{
        {402, 113, "BELMORA ver. 2.09, VESKARO"},
        {4256, 113, "sida 1"},
        {402, 339, "Materialfil : "},
        {1064, 339, "EN"},
        {402, 565, "Innehåll :"},
        {1064, 565, "Info ett"},
        {402, 678, "Innehåll :"},
        {1064, 678, "Info två"},
        {402, 791, "Temp.system:"},
        {1064, 791, "55 - 45 grad C"},
        {402, 1017, "Beteckning"},
        {1371, 1017, "Bredd"},
        {1915, 1017, "Höjd"},
        {2483, 1017, "Max effekt"},
        {3074, 1017, "Vattenvolym"},
        {1371, 1130, "  mm  "},
        {1915, 1130, "  mm  "},
        {2483, 1130, "  W  "},
        {3074, 1130, "liter"},
        // The designation is cut to its 30 characters by the file; width before height.
        {402, 1356, "Panel 22 600x800 med extra lån"},
        {1371, 1356, "800"},
        {1915, 1356, "600"},
        {2483, 1356, "1200"},
        {3074, 1356, "1,5"},
    };
    EXPECT_EQ(expected, texts(printer));
    EXPECT_EQ(1, printer.pages);
    EXPECT_EQ("end", printer.ops.back());
}

TEST_F(Listing, RadiatorPagesHold44RecordsThen50WithNumberAndHeadings) {
    struct Case {
        int records;
        std::vector<size_t> perPage;
        // 6600 is the default page height; a case sets its own height only when it needs another.
        int height = 6600;
    };
    // With a height of 6554 the line after record 43 lies exactly on the break position.
    for (const Case& c : {Case{44, {44}}, Case{45, {44, 1}}, Case{94, {44, 50}}, Case{120, {44, 50, 26}},
                          Case{44, {43, 1}, 6554}}) {
        printer.ops.clear();
        printer.caps.verticalResolution = c.height;
        SkrivUtRadiatorMtrl(printer, messages, radiators(c.records), "RAD");
        std::vector<std::vector<Text>> printed = pages(printer);
        ASSERT_EQ(c.perPage.size(), printed.size()) << c.records;
        int record = 1;
        for (size_t p = 0; p < printed.size(); ++p) {
            std::vector<int> recordLines;
            for (const Text& t : printed[p])
                if (t.x == 3074 && t.text == "1,5") recordLines.push_back(t.y);
            ASSERT_EQ(c.perPage[p], recordLines.size()) << c.records << " page " << p + 1;
            int first = p == 0 ? 1356 : 678;
            EXPECT_EQ(first, recordLines.front());
            EXPECT_EQ(first + kStep * static_cast<int>(recordLines.size() - 1), recordLines.back());
            // The record named "R<n>" must be the first line of its page, which shows records are
            // neither skipped nor repeated across pages.
            EXPECT_EQ((std::vector<int>{first}), linesAt(onlyText(printed[p], "R" + std::to_string(record)), 402));
            record += static_cast<int>(recordLines.size());
            if (p == 0) continue;
            EXPECT_EQ((std::vector<Text>{printed[p].begin(), printed[p].begin() + 10}),
                      (std::vector<Text>{{4256, 113, "sida " + std::to_string(p + 1)},
                                         {402, 339, "Beteckning"},
                                         {1371, 339, "Bredd"},
                                         {1915, 339, "Höjd"},
                                         {2483, 339, "Max effekt"},
                                         {3074, 339, "Vattenvolym"},
                                         {1371, 452, "  mm  "},
                                         {1915, 452, "  mm  "},
                                         {2483, 452, "  W  "},
                                         {3074, 452, "liter"}}));
        }
        // The whole listing is a single job with a single "end".
        EXPECT_EQ(1, std::count(printer.ops.begin(), printer.ops.end(), "end"));
        EXPECT_EQ("end", printer.ops.back());
    }
}

TEST_F(Listing, AbsorbentPageOneHolds46SingleLineRecords) {
    // 46 records fill page one from 1130 to 1130 + 45·113 = 6215, and a 47th opens page two.
    for (auto [records, pageCount] : {std::pair{46, 1u}, std::pair{47, 2u}}) {
        printer.ops.clear();
        SkrivUtAbsorbentMtrl(printer, messages, absorbents(records), "ABS", DecimalMode::Point);
        std::vector<std::vector<Text>> printed = pages(printer);
        ASSERT_EQ(pageCount, printed.size());
        std::vector<int> names = linesAt(printed[0], 402);
        EXPECT_EQ((std::vector<int>{113, 339, 565, 678, 904, 1017}), std::vector<int>(names.begin(), names.begin() + 6));
        EXPECT_EQ(1130, names[6]);
        EXPECT_EQ(6215, names.back());
        EXPECT_EQ(Text({402, 6215, "A46"}), textsOnLine(printer, 6215).back());
        if (pageCount == 2) {
            // Page two has its two heading lines at 339 and 452, then the first record at 678.
            EXPECT_EQ((std::vector<int>{339, 452, 678}), linesAt(printed[1], 402));
        }
    }
    // The bands are 15 mm apart, from 105 mm (2483). printer holds the last listing, the 47-record
    // one.
    EXPECT_EQ((std::vector<Text>{{402, 904, "Absorptionsfaktor material"}, {2483, 904, "125 "}, {2837, 904, "250 "},
                                 {3192, 904, "500 "}, {3547, 904, "1000 "}, {3901, 904, "2000 "},
                                 {4256, 904, "4000 "}}),
              textsOnLine(printer, 904));
}

TEST_F(Listing, AbsorbentNamesSplitHeadingRowsAndBandValues) {
    // The name column is 2483 − 402 − 3 = 2078 pixels: 41 characters of 50 pixels fit.
    const std::string wide = "Mineralull 50 mm bakom perforerad plåt med 20 procent hålarea";
    const std::string noBlank = "Akustikplattaavmineralullmedglasfiberdukochkant";
    SkrivUtAbsorbentMtrl(printer, messages,
                         textFile("abs.lab", absorbentLayout(),
                                  {absorbent("Gips", "0,45"), absorbent(wide, "0.30"),
                                   {"Undertak", "", "", "", "", "", ""}, absorbent(noBlank), absorbent("Sista")}),
                         "ABS", DecimalMode::Point);
    std::vector<Text> all = texts(printer);
    // The first 22 texts are the page's title and heading texts. On each record line, the band
    // values are printed before the name.
    std::vector<Text> records(all.begin() + 22, all.end());
    std::vector<Text> expected{
        {2483, 1130, "0.45"}, {2837, 1130, "0.50"}, {3192, 1130, "0.60"}, {3547, 1130, "0.70"},
        {3901, 1130, "0.80"}, {4256, 1130, "0.90"}, {402, 1130, "Gips"},
        // Split at the last blank that keeps the first line narrower than the column;
        // the band values stay on the first line.
        {2483, 1243, "0.30"}, {2837, 1243, "0.50"}, {3192, 1243, "0.60"}, {3547, 1243, "0.70"},
        {3901, 1243, "0.80"}, {4256, 1243, "0.90"}, {402, 1243, "Mineralull 50 mm bakom perforerad plåt "},
        {402, 1356, " med 20 procent hålarea"},
        // A heading row stands below an empty line, whole.
        {402, 1582, "Undertak"},
        // No blank to split at: one line, running into the band columns.
        {2483, 1695, "0.45"}, {2837, 1695, "0.50"}, {3192, 1695, "0.60"}, {3547, 1695, "0.70"},
        {3901, 1695, "0.80"}, {4256, 1695, "0.90"}, {402, 1695, noBlank},
        {2483, 1808, "0.45"}, {2837, 1808, "0.50"}, {3192, 1808, "0.60"}, {3547, 1808, "0.70"},
        {3901, 1808, "0.80"}, {4256, 1808, "0.90"}, {402, 1808, "Sista"},
    };
    EXPECT_EQ(expected, records);

    printer.ops.clear();
    // With DecimalMode::Comma, the band values print with a comma whatever the file holds.
    SkrivUtAbsorbentMtrl(printer, messages, textFile("abs2.lab", absorbentLayout(), {absorbent("Gips", "0.45")}),
                         "ABS", DecimalMode::Comma);
    EXPECT_EQ(Text({2483, 1130, "0,45"}), textsOnLine(printer, 1130).front());
    EXPECT_EQ(Text({2837, 1130, "0,50"}), textsOnLine(printer, 1130)[1]);
}

TEST_F(Listing, AHeadingRowIsNeverSplitAcrossPages) {
    std::vector<std::vector<std::string>> rows;
    // 45 records end at 1130 + 44·113 = 6102. The heading row that follows, with its blank line
    // before it, stays on page one at 6328, and only the record after it moves to page two.
    for (int i = 1; i <= 45; ++i) rows.push_back(absorbent("A" + std::to_string(i)));
    rows.push_back({"Rubrik", "", "", "", "", "", ""});
    rows.push_back(absorbent("Efter"));
    SkrivUtAbsorbentMtrl(printer, messages, textFile("abs.lab", absorbentLayout(), rows), "ABS", DecimalMode::Point);
    std::vector<std::vector<Text>> printed = pages(printer);
    ASSERT_EQ(2u, printed.size());
    EXPECT_EQ(Text({402, 6328, "Rubrik"}), printed[0].back());
    EXPECT_EQ(Text({402, 678, "Efter"}), printed[1].back());
}

// The C library's number formatting follows the locale the GUI toolkit sets from the user's
// settings; the listings must print a point all the same.
class CommaLocale : public Listing {
protected:
    // Tries four decimal-comma locales in turn and uses the first that exists and really has a
    // comma. If none does, LC_NUMERIC is reset to "C" and the test is skipped before any directory
    // is made.
    void SetUp() override {
        for (const char* name : {"sv_SE.UTF-8", "sv_SE.utf8", "de_DE.UTF-8", "de_DE.utf8"})
            if (std::setlocale(LC_NUMERIC, name) && *std::localeconv()->decimal_point == ',') {
                Listing::SetUp();
                return;
            }
        std::setlocale(LC_NUMERIC, "C");
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    }
    void TearDown() override {
        std::setlocale(LC_NUMERIC, "C");
        // dir stays empty when SetUp skipped, so there is then nothing to remove.
        if (!dir.empty()) Listing::TearDown();
    }
};

TEST_F(CommaLocale, NumbersPrintWithAPoint) {
    std::string path = numberFile(
        "diff.rvm", valveLayout(), {numberRow(15, {{kInvDiam, 0.0216f}, {kKvs, 2.5f}, {kMinFlode, 0.25f}})});
    SkrivUtVentilMtrl(printer, messages, path, "DIFF", KindId::Diff);
    // Under the comma locale, the drive value, the inverse diameter, Kvs and the flow (0.25 →
    // "250") still print as they do in "C".
    EXPECT_EQ(" 0.00", textsOnLine(printer, 904).back().text);
    std::vector<Text> record = textsOnLine(printer, 1582);
    EXPECT_EQ("21.6", record[1].text);
    EXPECT_EQ("2.50", record[4].text);
    EXPECT_EQ("250", record[7].text);
}

} // namespace
