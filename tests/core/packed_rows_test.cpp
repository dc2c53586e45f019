// The packed rows the grid and the document hold, and the record codec that fills them
// straight from a file and writes them straight back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "materials/catalogue.h"
#include "materials/files.h"
#include "platform/errors.h"
#include "platform/packed_row.h"
#include "platform/text.h"
#include "workspace_fixture.h"

namespace belmora::testing {
namespace {

PackedRow rowOf(const std::vector<std::string>& cells) {
    RowBuilder b;
    for (const auto& c : cells) b.add(c);
    return b.take();
}

std::vector<std::string> cellsOf(const PackedRow& row, int n) {
    std::vector<std::string> out;
    for (int c = 0; c < n; ++c) out.emplace_back(row.cell(c));
    return out;
}

TEST(PackedRows, CellsOfAnyLengthAndEmptyOnesBetweenAndAtTheEnd) {
    // Lengths of one and of two bytes (128 and more), empty cells inside and trailing.
    const std::string longText(300, 'x');
    const PackedRow row = rowOf({"a", "", longText, "ö€", "", ""});
    EXPECT_EQ((std::vector<std::string>{"a", "", longText, "ö€", "", "", ""}), cellsOf(row, 7));
    EXPECT_EQ(4, row.cellCount());
    EXPECT_EQ(rowOf({"a", "", longText, "ö€"}), row) << "trailing empty cells are not stored";
    EXPECT_EQ(PackedRow(), rowOf({"", ""}));

    const PackedRow changed = row.with(5, "z").with(0, "");
    EXPECT_EQ((std::vector<std::string>{"", "", longText, "ö€", "", "z"}), cellsOf(changed, 6));
    EXPECT_EQ("a", row.cell(0)) << "a changed row is a new one";
    // Columns from the front row, the rest from the back row.
    EXPECT_EQ((std::vector<std::string>{"a", "", "q", "r"}),
              cellsOf(PackedRow::merged(rowOf({"a"}), rowOf({"p", "p", "q", "r"}), 2), 4));
}

TEST(PackedRows, WindowsTextOfEveryByteAndLengthBecomesWhatFromAnsiGives) {
    std::string all;
    for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
    // 80 euro signs are 240 bytes of UTF-8: the length needs a second byte.
    for (const std::string& ansi : {all, std::string(80, '\x80'), std::string("ABC"), std::string()}) {
        RowBuilder b;
        b.addAnsi(reinterpret_cast<const unsigned char*>(ansi.data()), static_cast<int>(ansi.size()));
        b.add("next");
        const PackedRow row = b.take();
        EXPECT_EQ(fromAnsi(ansi), row.cell(0));
        EXPECT_EQ("next", row.cell(1));
    }
    // Many rows taken from one builder keep their own texts.
    RowBuilder b;
    std::vector<PackedRow> rows;
    for (int i = 0; i < 5000; ++i) {
        b.add(std::to_string(i));
        b.add(std::string(static_cast<size_t>(i % 200), 'y'));
        rows.push_back(b.take());
    }
    for (int i = 0; i < 5000; i += 499) {
        EXPECT_EQ(std::to_string(i), rows[i].cell(0));
        EXPECT_EQ(std::string(static_cast<size_t>(i % 200), 'y'), rows[i].cell(1));
    }
}

TEST(PackedRows, AnsiIntoIsToAnsiCutToTheCapacity) {
    for (const std::string utf8 : {"Rör 22€", "a\u4e2db", "\xC3", "ab\xE2\x82", "\xFF\xFEx", "12345678", "",
                                 "Panel 22 typ Öl 600x1200 €", "123456789ABCDEFGö\u4e2d"}) {
        for (size_t capacity : {0u, 1u, 3u, 5u, 8u, 9u, 17u, 20u, 40u}) {
            std::string out(capacity, '#');
            out.resize(ansiInto(utf8, out.data(), capacity));
            EXPECT_EQ(toAnsi(utf8).substr(0, capacity), out) << utf8 << " " << capacity;
        }
    }
}

TEST(Files, ContentHashIsTheSameWhateverPiecesItIsFedIn) {
    std::string bytes;
    for (int i = 0; i < 1000; ++i) bytes += static_cast<char>(i * 31 + 7);
    for (size_t piece : {1u, 7u, 32u, 33u, 266u, 999u}) {
        ContentHash hash;
        for (size_t at = 0; at < bytes.size(); at += piece) hash.add(std::string_view(bytes).substr(at, piece));
        EXPECT_EQ(contentHash(bytes), hash.value()) << piece;
    }
    std::string changed = bytes;
    std::swap(changed[40], changed[48]);
    EXPECT_NE(contentHash(bytes), contentHash(changed));
    EXPECT_NE(contentHash(bytes), contentHash(bytes + '\0'));
}

TEST(Files, AWriterThatFailsLeavesTheOldFileAndNoTemporary) {
    TempDir dir;
    dir.write("A.trm", "old");
    const auto failing = [](ByteSink& out) {
        out.write(std::string(3 << 20, 'n'));
        throw IoError("A.trm", "stopped");
    };
    EXPECT_THROW(writeFileAtomically(dir.file("A.trm"), failing), IoError);
    EXPECT_EQ("old", dir.read("A.trm"));
    EXPECT_EQ(1, std::distance(std::filesystem::directory_iterator(dir.path()), {}));
}

// A short string at `offset` of a record: its length, then its Windows-1252 bytes.
void putShortString(std::string& record, int offset, const std::string& ansi) {
    record[offset] = static_cast<char>(ansi.size());
    record.replace(offset + 1, ansi.size(), ansi);
}

// A radiator record of version 1 with the given fields, by their offsets in the format, zeros
// everywhere else.
std::string radiatorRecord(const std::vector<std::pair<int, std::string>>& fields) {
    std::string record(266, '\0');
    record[0] = '\x01';
    for (const auto& [offset, ansi] : fields) putShortString(record, offset, ansi);
    putShortString(record, 93, "Info \xE5");
    putShortString(record, 174, "55/45/20");
    putShortString(record, 255, "radiator");
    return record;
}

// The editor's writer and reader against bytes laid out by hand: texts cut to their fields,
// Windows-1252, no record for a row without a designation, the information lines and kind
// name in every record, and no byte of a longer text left behind in the next record.
TEST(TextRecords, AreWrittenAndReadAsTheKnownBytes) {
    Catalogue c;
    c.layout = &radiatorLayout();
    c.header = {.version = 1, .info1 = "Info å", .info2 = "55/45/20"};
    c.textRows = {rowOf({"Värmepanel 22 med ett långt namn", "600", "1200", "12345678", "2,4", "55", "45", "20"}),
                  rowOf({"", "", "", "", "", "", "", "", "", ""}),
                  rowOf({"€ Ö", "6"})};
    const std::string known =
        radiatorRecord({{2, "V\xE4rmepanel 22 med ett l\xE5ngt na"}, {33, "600"}, {39, "1200"}, {45, "12345"},
                        {51, "2,4"}, {57, "55"}, {63, "45"}, {69, "20"}}) +
        radiatorRecord({{2, "\x80 \xD6"}, {33, "6"}});
    EXPECT_TRUE(known == catalogueBytes(c));

    using Cells = std::vector<std::string>;
    const Cells first{"Värmepanel 22 med ett långt na", "600", "1200", "12345", "2,4", "55", "45", "20", ""};
    const Cells second{"€ Ö", "6", "", "", "", "", "", "", ""};
    // A file of another version: the editor decodes no row of it, a listing every row.
    std::string otherVersion = known;
    otherVersion[0] = '\x02';
    struct Case {
        std::string bytes;
        TextFileDecoder::RowsOf rowsOf;
        int16_t version;
        std::vector<Cells> rows;
    };
    using enum TextFileDecoder::RowsOf;
    const std::string partRecordAfter = known + std::string(200, '\x7F');
    for (const Case& k : {Case{partRecordAfter, CurrentVersion, 1, {first, second}},
                          Case{otherVersion, CurrentVersion, 2, {}},
                          Case{otherVersion, AnyVersion, 2, {first, second}}}) {
        TextFileDecoder file(radiatorLayout(), k.rowsOf);
        file.feed(k.bytes);
        EXPECT_EQ(k.version, file.header("R.trm").version);
        EXPECT_EQ("Info å", file.header("R.trm").info1);
        EXPECT_EQ("radiator", file.firstKindName());
        std::vector<Cells> rows;
        for (const PackedRow& row : file.rows()) rows.push_back(cellsOf(row, 9));
        EXPECT_EQ(k.rows, rows) << k.version;
    }
}

// More records than one block of reading holds: every row arrives, and saving writes the
// same bytes back.
TEST(Radiators, ACatalogueOfManyBlocksRoundTripsByteForByte) {
    std::vector<std::vector<std::string>> rows;
    for (int i = 0; i < 9000; ++i)
        rows.push_back({(i % 2 ? "Värme " : "Panel ") + std::to_string(i), "600", "", "1250", "2,4", "55", "45",
                        "20", std::string(i % 7, '1')});
    const std::string bytes = textFile(radiatorLayout(), rows, "radiator", "Åkerö", "55/45/20");
    TempDir dir;
    dir.write("Stor.trm", bytes);
    Workspace ws(dir);
    ws.click(KindId::Radiator);
    ws.pick("Stor");
    ASSERT_EQ(9000u, ws.column(0).size());
    EXPECT_EQ("Värme 8999", ws.cell(0, 3 + 8999));
    EXPECT_EQ("Åkerö", ws->Inform1.text());
    ws.save();
    EXPECT_EQ(std::vector<std::string>{}, ws.messages());
    EXPECT_TRUE(bytes == dir.read("Stor.trm"));
}

} // namespace
} // namespace belmora::testing
