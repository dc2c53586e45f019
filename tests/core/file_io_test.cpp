// The file layer as every system runs it: bytes exactly as given, replacement of an existing
// file, UTF-8 names with å, ä and ö, stamps, and its refusals in Swedish.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/errors.h"
#include "workspace_fixture.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace belmora::testing {
namespace {

// Every byte value, line ends and the DOS end-of-file byte 0x1A among them, twice over.
std::string everyByte() {
    std::string bytes;
    for (int round = 0; round < 2; ++round)
        for (int b = 0; b < 256; ++b) bytes.push_back(static_cast<char>(b));
    bytes += "\n\r\n\x1a\n";
    return bytes;
}

// The bytes on disk as the standard library reads them in binary mode, past the file layer.
std::string bytesOnDisk(const std::string& path) {
    std::ifstream in(nativePath(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string caughtIoReason(const std::function<void()>& action) {
    try {
        action();
    } catch (const IoError& e) {
        return e.what();
    }
    return "(no IoError)";
}

bool hasTemporaryFile(const TempDir& dir) {
    for (const auto& entry : std::filesystem::directory_iterator(nativePath(dir.path())))
        if (utf8Of(entry.path().filename()).rfind(kTemporaryFilePrefix, 0) == 0) return true;
    return false;
}

TEST(FileLayer, EveryByteIsWrittenAndReadAsItIs) {
    TempDir dir;
    const std::string path = dir.file("Bytes.rrm");
    const std::string bytes = everyByte();
    writeFileAtomically(path, bytes);
    EXPECT_EQ(bytes, bytesOnDisk(path));
    EXPECT_EQ(bytes, readWholeFile(path));
    EXPECT_EQ(bytes, readFileOrPipe(path));
    EXPECT_EQ(bytes.substr(0, 300), readFirstBytes(path, 300));
    EXPECT_EQ(bytes.substr(bytes.size() / 7 * 7 - 7, 7), readLastRecord(path, 7));
    std::string inBlocks;
    readFileInBlocks(path, 100, [&inBlocks](std::string_view block) { inBlocks += block; });
    EXPECT_EQ(bytes, inBlocks);
}

TEST(FileLayer, ASaveReplacesTheFileAndLeavesNoTemporaryFile) {
    TempDir dir;
    const std::string path = dir.file("Stalror.rrm");
    writeFileAtomically(path, std::string(5000, 'a'));
    writeFileAtomically(path, "kort\n");
    EXPECT_EQ("kort\n", readWholeFile(path));
    EXPECT_FALSE(hasTemporaryFile(dir));
}

TEST(FileLayer, NamesWithSwedishLettersAreListedReadAndReplaced) {
    TempDir dir;
    const ProgramDirectory programDir(dir.path());
    const std::string name = "Rör på ängen ö.rrm";
    writeFileAtomically(dir.file(name), "först");
    writeFileAtomically(dir.file(name), "sedan");
    EXPECT_EQ(std::vector<std::string>{name}, programDir.namesWithExtension(".RRM"));
    EXPECT_TRUE(programDir.exists("Rör på ängen ö", ".rrm"));
    EXPECT_EQ("sedan", readWholeFile(programDir.fileFor("Rör på ängen ö", ".rrm")));
    EXPECT_EQ("sedan", bytesOnDisk(dir.file(name)));
    deleteFile(dir.file(name));
    EXPECT_TRUE(programDir.namesWithExtension(".rrm").empty());
}

TEST(FileLayer, AStampTellsAnotherWriterFromNone) {
    TempDir dir;
    const std::string path = dir.file("Panel.trm");
    ContentHash hash;
    writeFileAtomically(path, [](ByteSink& out) { out.write("radiatorer"); }, &hash);
    EXPECT_EQ(contentHash("radiatorer"), hash.value());
    const FileStamp stamp = stampOf(path, hash.value());
    EXPECT_EQ(10u, stamp.size);
    EXPECT_FALSE(changedSince(path, stamp));
    writeFileAtomically(path, "radiatorer, ändrade");
    EXPECT_TRUE(changedSince(path, stamp));
    EXPECT_THROW(writeFileAtomically(path, [](ByteSink& out) { out.write("mina"); }, nullptr, &stamp),
                 FileChangedError);
    EXPECT_EQ("radiatorer, ändrade", readWholeFile(path));
    deleteFile(path);
    EXPECT_FALSE(changedSince(path, stamp));
}

TEST(FileLayer, RefusalsSayWhyInSwedish) {
    TempDir dir;
    std::filesystem::create_directory(nativePath(dir.file("Katalog.rrm")));
    const struct {
        const char* what;
        std::function<void()> action;
        std::string reason;
    } cases[] = {
        {"read a missing file", [&] { readWholeFile(dir.file("Saknas.rrm")); }, "Filen finns inte."},
        {"read a directory", [&] { readWholeFile(dir.file("Katalog.rrm")); }, "Det är en katalog, inte en fil."},
        {"write over a directory", [&] { writeFileAtomically(dir.file("Katalog.rrm"), "x"); },
         "Det är en katalog, inte en fil."},
        {"write into a missing directory", [&] { writeFileAtomically(dir.file("Saknas/A.rrm"), "x"); },
         "Katalogen finns inte."},
        {"first bytes beyond the end", [&] {
             writeFileAtomically(dir.file("Kort.rrm"), "12");
             readFirstBytes(dir.file("Kort.rrm"), 3);
         }, "Filen är kortare än en post (läsning efter filens slut)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NE(std::string::npos, caughtIoReason(c.action).find(c.reason));
    }
    EXPECT_FALSE(hasTemporaryFile(dir));
}

#ifdef _WIN32
TEST(FileLayer, AFileHeldOpenByAnotherProgramIsKeptAndTheReasonSaysSo) {
    TempDir dir;
    const std::string path = dir.file("Koppar.wrm");
    writeFileAtomically(path, "gammal");
    // As an editor or a design program holds it: reading allowed, no deleting or renaming.
    HANDLE held = ::CreateFileW(nativePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                                nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    const std::string reason = caughtIoReason([&] { writeFileAtomically(path, "ny"); });
    ::CloseHandle(held);
    EXPECT_NE(std::string::npos, reason.find("öppen i ett annat program")) << reason;
    EXPECT_EQ("gammal", readWholeFile(path));
    EXPECT_FALSE(hasTemporaryFile(dir));
    writeFileAtomically(path, "ny");
    EXPECT_EQ("ny", readWholeFile(path));
}

TEST(FileLayer, WindowsErrorsHaveSwedishReasons) {
    const struct {
        DWORD code;
        const char* reason;
    } cases[] = {
        {ERROR_DISK_FULL, "Disken är full."},
        {ERROR_HANDLE_DISK_FULL, "Disken är full."},
        {ERROR_ACCESS_DENIED, "Åtkomst nekad."},
        {ERROR_SHARING_VIOLATION, "Filen är öppen i ett annat program."},
        {ERROR_LOCK_VIOLATION, "Filen är öppen i ett annat program."},
        {ERROR_FILE_NOT_FOUND, "Filen finns inte."},
        {ERROR_WRITE_PROTECT, "Disken är skrivskyddad."},
        {4242, "Okänt systemfel (Windows felkod 4242)."},
    };
    for (const auto& c : cases) EXPECT_EQ(c.reason, windowsErrorReason(c.code)) << c.code;
}
#endif

} // namespace
} // namespace belmora::testing
