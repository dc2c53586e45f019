// The packed rows the grid and the document hold, and the record codec that fills them
// straight from a file and writes them straight back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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
    for (const std::string utf8 : {"Rör 22€", "a\u4e2db", "\xC3", "ab\xE2\x82", "\xFF\xFEx", "12345678", ""}) {
        for (size_t capacity : {0u, 1u, 3u, 5u, 20u}) {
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
