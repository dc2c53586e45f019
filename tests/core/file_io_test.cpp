// The file layer as every system runs it: bytes exactly as given, replacement of an existing
// file, UTF-8 names with å, ä and ö, stamps, and its refusals in Swedish.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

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
    // Five bytes after the 512 make 517 in all, a multiple of neither 7 nor 100, so the record and
    // block reads below meet a partial tail.
    bytes += "\n\r\n\x1a\n";
    return bytes;
}

// The bytes on disk as the standard library reads them in binary mode, past the file layer.
std::string bytesOnDisk(const std::string& path) {
    // Opened through nativePath, so names with å, ä and ö reach the same file the file layer
    // wrote.
    std::ifstream in(nativePath(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Returns the text of an IoError the action throws, or a sentinel when it throws none; other
// exception types pass through to the test.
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
    // The file layer's readers must agree byte for byte with the binary read, so neither direction
    // translates line ends or 0x1A.
    EXPECT_EQ(bytes, bytesOnDisk(path));
    EXPECT_EQ(bytes, readWholeFile(path));
    EXPECT_EQ(bytes, readFileOrPipe(path));
    EXPECT_EQ(bytes.substr(0, 300), readFirstBytes(path, 300));
    // readLastRecord returns the last whole record: 517 / 7 * 7 is 511, minus 7 gives offset 504,
    // so the six bytes of the partial tail are left out.
    EXPECT_EQ(bytes.substr(bytes.size() / 7 * 7 - 7, 7), readLastRecord(path, 7));
    std::string inBlocks;
    // Blocks of 100 come as five full blocks and one of 17 bytes; joined, they must be the whole
    // file.
    readFileInBlocks(path, 100, [&inBlocks](std::string_view block) { inBlocks += block; });
    EXPECT_EQ(bytes, inBlocks);
}

TEST(FileLayer, ASaveReplacesTheFileAndLeavesNoTemporaryFile) {
    TempDir dir;
    const std::string path = dir.file("Stalror.rrm");
    // A long file and then a short one: the result must be just the short content, with no tail of
    // the 5000 bytes left.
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
    // The extension matches regardless of case, .RRM finding the .rrm file, and the name comes
    // back in UTF-8 as written.
    EXPECT_EQ(std::vector<std::string>{name}, programDir.namesWithExtension(".RRM"));
    EXPECT_TRUE(programDir.exists("Rör på ängen ö", ".rrm"));
    EXPECT_EQ("sedan", readWholeFile(programDir.fileFor("Rör på ängen ö", ".rrm")));
    EXPECT_EQ("sedan", bytesOnDisk(dir.file(name)));
    deleteFile(dir.file(name));
    // No name remains after the delete, so the two writes left no second entry either.
    EXPECT_TRUE(programDir.namesWithExtension(".rrm").empty());
}

TEST(FileLayer, PathsAreShownAsTheSystemWritesThem) {
#ifdef _WIN32
    // On Windows forward slashes become backslashes, also in a UNC path given with mixed
    // separators; elsewhere the path is shown unchanged.
    EXPECT_EQ("C:\\Beräkning\\Panel.trm", shownPath("C:/Beräkning/Panel.trm"));
    EXPECT_EQ("\\\\server\\delad\\Panel.trm", shownPath("//server/delad\\Panel.trm"));
#else
    EXPECT_EQ("/srv/Beräkning/Panel.trm", shownPath("/srv/Beräkning/Panel.trm"));
#endif
}

TEST(FileLayer, AStampTellsAnotherWriterFromNone) {
    TempDir dir;
    const std::string path = dir.file("Panel.trm");
    FileStamp stamp;
    // The callback form fills stamp with the hash and identity of what it wrote: a size of 10
    // bytes for radiatorer.
    writeFileAtomically(path, [](ByteSink& out) { out.write("radiatorer"); }, &stamp);
    EXPECT_EQ(contentHash("radiatorer"), stamp.hash);
    EXPECT_EQ(10u, stamp.identity.size);
    EXPECT_FALSE(changedSince(path, stamp));
    writeFileAtomically(path, "radiatorer, ändrade");
    EXPECT_TRUE(changedSince(path, stamp));
    // With the stamp passed as the expected state, the write throws FileChangedError because the
    // file changed since, and the other writer's bytes stay.
    EXPECT_THROW(writeFileAtomically(path, [](ByteSink& out) { out.write("mina"); }, nullptr, &stamp),
                 FileChangedError);
    EXPECT_EQ("radiatorer, ändrade", readWholeFile(path));
    deleteFile(path);
    // A deleted file does not count as changed since the stamp.
    EXPECT_FALSE(changedSince(path, stamp));
}

// Only other bytes are someone else's change: a file touched or given the same bytes again is
// not changed, one given other bytes of the same size is, also under its old modification
// time. The stamp comes from the writer, from a read at once, and from a read once the file's
// times are past (where the system may vouch for them).
TEST(FileLayer, OnlyOtherBytesAreAChange) {
    const std::string ours = "radiatorer";
    // Truncates and rewrites the file in place with the standard library instead of going through
    // writeFileAtomically.
    const auto overwrite = [](const std::string& path, const std::string& bytes) {
        std::ofstream(nativePath(path), std::ios::binary | std::ios::trunc) << bytes;
    };
    struct Case {
        const char* name;
        std::function<void(const std::string&)> meanwhile;
        bool changed;
    };
    const std::vector<Case> cases{
        {"touched",
         [](const std::string& path) {
             // Moves the modification time an hour ahead without touching the bytes.
             std::filesystem::last_write_time(nativePath(path), std::filesystem::file_time_type::clock::now() +
                                                                    std::chrono::hours(1));
         },
         false},
        {"the same bytes saved again", [&](const std::string& path) { writeFileAtomically(path, ours); }, false},
        {"the same bytes written over", [&](const std::string& path) { overwrite(path, ours); }, false},
        {"other bytes of the same size", [](const std::string& path) { writeFileAtomically(path, "Radiatorer"); }, true},
        {"other bytes written over under the old time",
         [&](const std::string& path) {
             const auto old = std::filesystem::last_write_time(nativePath(path));
             overwrite(path, "radiatorEr");
             // Puts back the old modification time after a same-size overwrite, so only the bytes
             // tell the change.
             std::filesystem::last_write_time(nativePath(path), old);
         },
         true},
    };
    // Where the stamp comes from: the writer, a read right after the write, or a read after a
    // pause.
    enum class Stamped { Written, ReadAtOnce, ReadLater };
    for (const Case& c : cases) {
        for (Stamped stamped : {Stamped::Written, Stamped::ReadAtOnce, Stamped::ReadLater}) {
            SCOPED_TRACE(std::string(c.name) + ", stamp " + std::to_string(static_cast<int>(stamped)));
            TempDir dir;
            const std::string path = dir.file("Panel.trm");
            FileStamp stamp;
            writeFileAtomically(path, [&](ByteSink& out) { out.write(ours); }, &stamp);
            // The 30 ms pause puts the file's times in the past before the read takes its stamp.
            if (stamped == Stamped::ReadLater) std::this_thread::sleep_for(std::chrono::milliseconds(30));
            if (stamped != Stamped::Written) {
                // Passing the stamp to readWholeFile replaces the writer's stamp with one taken by
                // the read.
                EXPECT_EQ(ours, readWholeFile(path, &stamp));
            }
            c.meanwhile(path);
            EXPECT_EQ(c.changed, changedSince(path, stamp));
        }
    }
}

TEST(FileLayer, RefusalsSayWhyInSwedish) {
    TempDir dir;
    // A directory with a catalogue's name, so reading it or writing over it meets a directory
    // instead of a file.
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
             // Asking for 3 first bytes of a 2-byte file is refused rather than answered with a
             // short string.
             readFirstBytes(dir.file("Kort.rrm"), 3);
         }, "Filen är kortare än en post (läsning efter filens slut)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Found with find, since the reason only has to contain the Swedish sentence.
        EXPECT_NE(std::string::npos, caughtIoReason(c.action).find(c.reason));
    }
    // The failed writes, the one into a missing directory included, leave no temporary file
    // behind.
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
    // Share mode read only: the save cannot replace the file while this handle is open.
    const std::string reason = caughtIoReason([&] { writeFileAtomically(path, "ny"); });
    ::CloseHandle(held);
    EXPECT_NE(std::string::npos, reason.find("öppen i ett annat program")) << reason;
    // The refused save never reached the target, so the old content stays.
    EXPECT_EQ("gammal", readWholeFile(path));
    EXPECT_FALSE(hasTemporaryFile(dir));
    // With the handle closed the same save succeeds, so the refusal lasted only while the file was
    // held.
    writeFileAtomically(path, "ny");
    EXPECT_EQ("ny", readWholeFile(path));
}

// Another program's handle that allows deleting (share modes 5 and 7) still stops the rename,
// and is reported as a hold, not as a refused access.
TEST(FileLayer, AHoldThatAllowsDeletingIsReportedAsAHold) {
    for (DWORD share : {FILE_SHARE_READ | FILE_SHARE_DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE}) {
        SCOPED_TRACE(share);
        TempDir dir;
        const std::string path = dir.file("Koppar.wrm");
        writeFileAtomically(path, "gammal");
        // Held for reading; whatever the share mode, the rename must still be refused and reported
        // with the hold's reason.
        HANDLE held = ::CreateFileW(nativePath(path).c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, held);
        const std::string reason = caughtIoReason([&] { writeFileAtomically(path, "ny"); });
        ::CloseHandle(held);
        EXPECT_NE(std::string::npos, reason.find("öppen i ett annat program")) << reason;
        EXPECT_EQ("gammal", readWholeFile(path));
        EXPECT_FALSE(hasTemporaryFile(dir));
    }
}

// A virus scanner holds a file for a moment: the save waits for it instead of failing.
TEST(FileLayer, AHoldOfAMomentIsWaitedOut) {
    // Share 0 is an exclusive hold; in each mode the save must outlast the 400 ms hold and then
    // succeed.
    for (DWORD share : {DWORD{0}, DWORD{FILE_SHARE_READ}, DWORD{FILE_SHARE_READ | FILE_SHARE_DELETE}}) {
        SCOPED_TRACE(share);
        TempDir dir;
        const std::string path = dir.file("Koppar.wrm");
        writeFileAtomically(path, "gammal");
        HANDLE held = ::CreateFileW(nativePath(path).c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, held);
        // The thread releases the handle while writeFileAtomically is already trying; join follows
        // the save, so the handle is closed before the checks.
        std::thread scanner([held] {
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            ::CloseHandle(held);
        });
        const std::string reason = caughtIoReason([&] { writeFileAtomically(path, "ny"); });
        scanner.join();
        // No IoError at all, not merely another reason.
        EXPECT_EQ("(no IoError)", reason);
        EXPECT_EQ("ny", readWholeFile(path));
    }
}

// The temporary file lies beside the target, also for a name relative to a drive's current
// directory ("Z:x.trm"), and nobody else can open it while it is written.
TEST(FileLayer, TheTemporaryFileLiesBesideTheTargetForThisWriterAlone) {
    TempDir dir;
    const std::filesystem::path before = std::filesystem::current_path();
    // Working in the temporary directory makes a name of only the drive and a file resolve into
    // it.
    std::filesystem::current_path(nativePath(dir.path()));
    // Puts the old working directory back when the test leaves this scope, also when an ASSERT
    // returns early.
    struct Back {
        std::filesystem::path to;
        ~Back() { std::filesystem::current_path(to); }
    } back{before};
    // root_name is the drive part of the working directory, so drive + "Relativ.trm" names a file
    // with no directory of its own.
    const std::string drive = utf8Of(std::filesystem::current_path().root_name());
    for (const std::string& target : {dir.file("Panel.trm"), drive + "Relativ.trm"}) {
        SCOPED_TRACE(target);
        std::vector<std::filesystem::path> temporaries;
        DWORD openedByAnother = ERROR_SUCCESS;
        // The callback runs while the temporary file exists, so the directory is listed from
        // inside the write.
        writeFileAtomically(target, [&](ByteSink& out) {
            for (const auto& entry : std::filesystem::directory_iterator(nativePath(dir.path())))
                if (utf8Of(entry.path().filename()).rfind(kTemporaryFilePrefix, 0) == 0) temporaries.push_back(entry);
            // Without exactly one temporary file nothing is written, and the ASSERT below fails.
            if (temporaries.size() != 1) return;
            // Opening with every share mode allowed can only fail through the writer's own handle,
            // so a sharing violation shows it holds the file alone.
            HANDLE other = ::CreateFileW(temporaries[0].c_str(), GENERIC_READ,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                         0, nullptr);
            openedByAnother = other == INVALID_HANDLE_VALUE ? ::GetLastError() : ERROR_SUCCESS;
            if (other != INVALID_HANDLE_VALUE) ::CloseHandle(other);
            out.write("ny");
        });
        ASSERT_EQ(1u, temporaries.size());
        EXPECT_EQ(DWORD{ERROR_SHARING_VIOLATION}, openedByAnother);
        EXPECT_FALSE(hasTemporaryFile(dir));
    }
    // The drive-relative target was written into the temporary directory.
    EXPECT_EQ("ny", dir.read("Relativ.trm"));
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
    // An unknown code falls back to a reason that carries the numeric code.
    for (const auto& c : cases) EXPECT_EQ(c.reason, windowsErrorReason(c.code)) << c.code;
}
#endif

} // namespace
} // namespace belmora::testing
