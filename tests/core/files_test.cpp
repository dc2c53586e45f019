// The file layer under the editor and belmora-cli: what the readers refuse to open, the
// temporary files a killed writer leaves behind, and what a save keeps of the file it replaces.
#include <gtest/gtest.h>
#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <thread>

#include "platform/errors.h"
#include "platform/file_io.h"
#include "platform/posix_system.h"
#include "workspace_fixture.h"

using namespace belmora;
using namespace belmora::testing;
namespace fs = std::filesystem;

namespace {

std::string readFailure(const std::function<void()>& read) {
    try {
        read();
    } catch (const IoError& e) {
        return e.what();
    }
    return "read without failure";
}

std::vector<std::string> temporaries(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().rfind(kTemporaryFilePrefix, 0) == 0)
            names.push_back(entry.path().filename().string());
    return names;
}
std::vector<std::string> temporaries(const TempDir& dir) {
    return temporaries(dir.path());
}

// The bytes this thread has read through the system so far.
uint64_t bytesReadByThisThread() {
    std::ifstream io("/proc/thread-self/io");
    std::string key;
    uint64_t value = 0;
    while (io >> key >> value)
        if (key == "rchar:") return value;
    ADD_FAILURE() << "no rchar in /proc/thread-self/io";
    return 0;
}

// Whether the program trusts the times of the file system under `path` (local ones whose
// times the kernel sets); elsewhere it always compares the bytes.
bool timesVouchedFor(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool kept = posix_system::timesKeptByThisKernel(fd);
    ::close(fd);
    return kept;
}

// The stamp of a read of the file once the system vouches for it: once its last change is
// past the clock's tick (or the step of times the file system keeps).
FileStamp vouchedStamp(const std::string& path) {
    FileStamp stamp;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (readWholeFile(path, &stamp); !stamp.identityVouches && std::chrono::steady_clock::now() < deadline;
         readWholeFile(path, &stamp))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return stamp;
}

void setModifiedTime(const std::string& path, const timespec& time) {
    const timespec times[2] = {{0, UTIME_OMIT}, time};
    ASSERT_EQ(0, ::utimensat(AT_FDCWD, path.c_str(), times, 0));
}

bool run(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

// Whether the file system of the temporary directories takes chattr's attributes.
bool attributesCanBeSet() {
    TempDir probe;
    probe.write("p", "");
    const bool set = run("chattr +a " + probe.file("p"));
    run("chattr -a " + probe.file("p"));
    return set;
}

} // namespace

// A named pipe would block the reader, a device would never end: both readers refuse every
// file that is not a regular one, and a file of more than a gigabyte, before reading it.
TEST(Files, ReadersRefuseWhatIsNoRegularFileOfSaneSize) {
    TempDir dir;
    ASSERT_EQ(0, ::mkfifo(dir.file("pipe.trm").c_str(), 0644));
    fs::create_directory(dir.file("dir.trm"));
    fs::create_symlink("/dev/zero", dir.file("zero.trm"));
    { std::ofstream(dir.file("huge.trm")); }
    fs::resize_file(dir.file("huge.trm"), (1ULL << 30) + 1);
    const std::string notRegular = "Det är ingen vanlig fil (utan en enhet, en namngiven pipe eller en socket) och läses inte.";
    const std::vector<std::pair<std::string, std::string>> cases{
        {"pipe.trm", notRegular},
        {"zero.trm", notRegular},
        {"dir.trm", "Det är en katalog, inte en fil."},
        {"huge.trm", "Filen är större än 1 GiB och läses inte."},
    };
    for (const auto& [name, reason] : cases) {
        const std::string path = dir.file(name);
        const std::string expected = "In/ut-fel för filen\r" + path + "\r" + reason;
        EXPECT_EQ(expected, readFailure([&] { readWholeFile(path); })) << name;
        EXPECT_EQ(expected, readFailure([&] { readFirstBytes(path, 241); })) << name;
    }
}

// A writer killed in the middle leaves its temporary file; the next save of the same target
// removes it, but never the file of a writer that still runs nor one of another target.
TEST(Files, SaveRemovesTheTemporaryFilesOfKilledWritersOnly) {
    TempDir dir;
    const std::string target = dir.file("Panel.trm");
    const std::string large(64 << 20, 'x');
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        writeFileAtomically(target, large);
        ::_exit(0);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (temporaries(dir).empty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    const std::vector<std::string> left = temporaries(dir);
    ASSERT_EQ(1u, left.size()) << "the killed writer left no temporary file to clean up";
    ASSERT_FALSE(fs::exists(target)) << "the writer finished before it was killed";

    // The same name with this (running) process in it, and a killed writer's file of another target.
    const std::string prefix = left[0].substr(0, left[0].find('-', std::string(kTemporaryFilePrefix).size()) + 1);
    const std::string running = prefix + std::to_string(::getpid()) + "-00000000.tmp";
    dir.write(running, "in progress");
    const std::string other = std::string(kTemporaryFilePrefix) + "0123456789abcdef-" + left[0].substr(prefix.size());
    dir.write(other, "another target");

    writeFileAtomically(target, "saved");
    EXPECT_EQ("saved", dir.read("Panel.trm"));
    EXPECT_FALSE(dir.exists(left[0]));
    EXPECT_TRUE(dir.exists(running));
    EXPECT_TRUE(dir.exists(other));
}

// Another program (belmora-cli import, say) saves the file while this writer writes it: the
// writer looks once more before its rename and leaves their file.
TEST(Files, ASaveThatFinishesMeanwhileIsNotReplaced) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> meanwhile;
        bool replaced;
    };
    const std::vector<Case> cases{
        {"nothing happens", [](const std::string&) {}, true},
        {"another save", [](const std::string& path) { writeFileAtomically(path, "theirs"); }, false},
        {"the file is deleted", [](const std::string& path) { fs::remove(path); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.file("A.rrm");
        dir.write("A.rrm", "read here");
        FileStamp read;
        ASSERT_EQ("read here", readWholeFile(path, &read));
        const auto produce = [&](ByteSink& out) {
            out.write(std::string(2 << 20, 'm'));
            c.meanwhile(path);
            out.write("mine");
        };
        if (c.replaced) {
            writeFileAtomically(path, produce, nullptr, &read);
            EXPECT_EQ(std::string(2 << 20, 'm') + "mine", dir.read("A.rrm"));
        } else {
            EXPECT_THROW(writeFileAtomically(path, produce, nullptr, &read), FileChangedError);
            EXPECT_EQ("theirs", dir.read("A.rrm"));
        }
        EXPECT_TRUE(temporaries(dir).empty());
    }
}

// While a file is what the system told when it was read, and the system vouches for that, the
// question whether someone else changed it needs no read of it. Every change of its bytes
// changes what the system tells, also one that puts the old modification time back; so does a
// touch, and then the bytes are read and found the same.
TEST(Files, AFileTheSystemVouchesForIsNotReadAgainUntilItChanges) {
    TempDir dir;
    const std::string path = dir.file("Stor.trm");
    const std::string bytes(4 << 20, 'r');
    dir.write("Stor.trm", bytes);
    if (!timesVouchedFor(path)) GTEST_SKIP() << "the temporary directory's file system is always read";
    const FileStamp stamp = vouchedStamp(path);
    ASSERT_TRUE(stamp.identityVouches);
    struct stat read {};
    ASSERT_EQ(0, ::stat(path.c_str(), &read));
    struct Step {
        const char* name;
        std::function<void()> meanwhile;
        bool changed;
        bool bytesRead;
    };
    const std::vector<Step> steps{
        {"nothing", [] {}, false, false},
        {"touched", [&] { setModifiedTime(path, {read.st_mtim.tv_sec + 3600, read.st_mtim.tv_nsec}); }, false, true},
        {"the old time back", [&] { setModifiedTime(path, read.st_mtim); }, false, true},
        {"other bytes of the same size under the old time",
         [&] {
             dir.write("Stor.trm", std::string(bytes.size(), 's'));
             setModifiedTime(path, read.st_mtim);
         },
         true, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.meanwhile();
        const uint64_t before = bytesReadByThisThread();
        EXPECT_EQ(step.changed, changedSince(path, stamp));
        EXPECT_EQ(step.bytesRead, bytesReadByThisThread() - before >= bytes.size());
    }
}

// A file someone changes while it is read is not vouched for by what the system told before
// or after: the bytes read are compared the next time.
TEST(Files, AFileChangedWhileItIsReadIsNotVouchedFor) {
    TempDir dir;
    const std::string path = dir.file("Stor.trm");
    dir.write("Stor.trm", std::string(2 << 20, 'r'));
    if (!timesVouchedFor(path)) GTEST_SKIP() << "the temporary directory's file system is always read";
    ASSERT_TRUE(vouchedStamp(path).identityVouches);
    struct stat before {};
    ASSERT_EQ(0, ::stat(path.c_str(), &before));
    FileStamp stamp;
    bool changed = false;
    readFileInBlocks(
        path, 1 << 20,
        [&](std::string_view) {
            if (changed) return;
            dir.write("Stor.trm", std::string(2 << 20, 's'));
            setModifiedTime(path, before.st_mtim);
            changed = true;
        },
        &stamp);
    EXPECT_FALSE(stamp.identityVouches);
    EXPECT_TRUE(changedSince(path, stamp));
}

// Another program may cut an input file short while it is read. The editor copies its input,
// so its rows are safe; belmora-cli maps it and then ends with a message, not a crash.
TEST(Files, AnInputCutShortWhileItIsReadEndsNoProcessWithoutAWord) {
    TempDir dir;
    const std::string path = dir.file("rader.csv");
    const std::string bytes(3 << 16, 'r');
    dir.write("rader.csv", bytes);
    {
        const InputDocument copied(path, InputDocument::Bytes::Copied);
        ASSERT_EQ(0, ::truncate(path.c_str(), 0));
        EXPECT_EQ(copied.text(), bytes);
    }
    dir.write("rader.csv", bytes);
    EXPECT_EXIT(
        {
            InputDocument::endQuietlyWhenCutShort();
            const InputDocument mapped(path, InputDocument::Bytes::Mapped);
            if (::truncate(path.c_str(), 0) != 0) std::_Exit(1);
            const volatile char last = mapped.text().back();
            std::_Exit(last == 'r' ? 0 : 1);
        },
        ::testing::ExitedWithCode(3), "Indatafilen blev kortare medan den lästes");
}

// A symbolic link stays a link; the file it points to, the one the readers read, gets the
// new bytes, also through a chain of links, into another directory, or where it is still missing.
TEST(Files, ASaveThroughASymbolicLinkReplacesTheFileItPointsTo) {
    struct Case {
        const char* name;
        std::string link;  // what the link A.rrm in the program directory points to
        std::string chain; // a second link on the way, "" for none
        std::string file;  // the file reached, relative to the root of the test
    };
    const std::vector<Case> cases{
        {"beside it", "Real.rrm", "", "prog/Real.rrm"},
        {"another directory", "../shared/A.rrm", "", "shared/A.rrm"},
        {"a chain of links", "Next.rrm", "../shared/A.rrm", "shared/A.rrm"},
        {"no file yet", "../shared/New.rrm", "", "shared/New.rrm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir root;
        fs::create_directories(root.file("prog"));
        fs::create_directories(root.file("shared"));
        if (std::string(c.name) != "no file yet") root.write(c.file, "old");
        fs::create_symlink(c.link, root.file("prog/A.rrm"));
        if (!c.chain.empty()) fs::create_symlink(c.chain, root.file("prog/" + c.link));

        writeFileAtomically(root.file("prog/A.rrm"), "new");
        EXPECT_TRUE(fs::is_symlink(root.file("prog/A.rrm")));
        EXPECT_EQ(c.link, fs::read_symlink(root.file("prog/A.rrm")).string());
        EXPECT_EQ("new", root.read(c.file));
        EXPECT_EQ("new", root.read("prog/A.rrm"));
        EXPECT_TRUE(temporaries(root.file("prog")).empty());
        EXPECT_TRUE(temporaries(root.file("shared")).empty());
    }
}

// The new file is the old one's in owner, group and mode, whoever saves it (root here, when
// the tests run as root).
TEST(Files, ASaveKeepsOwnerGroupAndMode) {
    const bool root = ::geteuid() == 0;
    struct Case {
        mode_t mode;
        uid_t owner;
        gid_t group;
    };
    const std::vector<Case> cases{
        {0640, root ? 4321u : ::geteuid(), root ? 4322u : ::getegid()},
        {0666, ::geteuid(), ::getegid()},
        {0604, root ? 4321u : ::geteuid(), ::getegid()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " " + std::to_string(c.owner) + ":" + std::to_string(c.group));
        TempDir dir;
        const std::string path = dir.file("A.trm");
        dir.write("A.trm", "old");
        ASSERT_EQ(0, ::chown(path.c_str(), c.owner, c.group));
        ASSERT_EQ(0, ::chmod(path.c_str(), c.mode));
        writeFileAtomically(path, "new");
        struct stat st {};
        ASSERT_EQ(0, ::stat(path.c_str(), &st));
        EXPECT_EQ(c.mode, st.st_mode & 07777);
        EXPECT_EQ(c.owner, st.st_uid);
        EXPECT_EQ(c.group, st.st_gid);
        EXPECT_EQ("new", dir.read("A.trm"));
    }
}

namespace {

// Runs `save` as the user nobody in a child process; its exit code says what happened.
int exitCodeAsNobody(const std::function<int()>& save) {
    const pid_t child = ::fork();
    if (child == 0) {
        const uid_t nobody = 65534;
        if (::setgroups(0, nullptr) != 0 || ::setresgid(nobody, nobody, nobody) != 0 ||
            ::setresuid(nobody, nobody, nobody) != 0)
            ::_exit(100);
        ::_exit(save());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

// What the user may not write is refused before a byte is produced, as the system decides
// it: an immutable or append-only file or directory, also for root, and another user's file
// in a directory anyone may write. The old file stays, and no temporary file is left.
TEST(Files, WhatTheUserMayNotReplaceIsRefusedBeforeAnythingIsWritten) {
    if (!attributesCanBeSet()) GTEST_SKIP() << "chattr cannot set attributes here";
    struct Case {
        const char* name;
        std::string attribute; // chattr's, on ...
        std::string on;        // ... the file or its directory
    };
    const std::vector<Case> cases{
        {"immutable file", "i", "A.rrm"},
        {"append-only file", "a", "A.rrm"},
        {"append-only directory", "a", "."},
        {"immutable directory", "i", "."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        dir.write("A.rrm", "old");
        const std::string marked = dir.file(c.on);
        ASSERT_TRUE(run("chattr +" + c.attribute + " " + marked));
        bool produced = false;
        std::string failure;
        try {
            writeFileAtomically(dir.file("A.rrm"), [&](ByteSink& out) {
                produced = true;
                out.write("new");
            });
        } catch (const IoError& e) {
            failure = e.what();
        }
        run("chattr -" + c.attribute + " " + marked);
        EXPECT_EQ("In/ut-fel för filen\r" + dir.file("A.rrm") + "\rÅtkomst nekad.", failure);
        EXPECT_FALSE(produced);
        EXPECT_EQ("old", dir.read("A.rrm"));
        EXPECT_TRUE(temporaries(dir).empty());
    }

    if (::geteuid() != 0) return;
    TempDir dir;
    dir.write("A.rrm", "root's");
    fs::permissions(dir.path(), fs::perms::all);
    const std::string path = dir.file("A.rrm");
    const int asNobody = exitCodeAsNobody([&] {
        try {
            writeFileAtomically(path, [](ByteSink&) { ::_exit(3); });
        } catch (const IoError& e) {
            return std::string(e.what()).find("Åtkomst nekad.") != std::string::npos ? 0 : 2;
        }
        return 1;
    });
    EXPECT_EQ(0, asNobody) << "1: replaced, 2: another failure, 3: written before the refusal";
    EXPECT_EQ("root's", dir.read("A.rrm"));
    EXPECT_TRUE(temporaries(dir).empty());
}

// A directory that becomes append-only while the file is written lets the rename fail and
// nothing be removed: the temporary file is emptied, so no copy of the catalogue stays.
TEST(Files, AFailedRenameLeavesNoCopyOfTheBytes) {
    if (!attributesCanBeSet()) GTEST_SKIP() << "chattr cannot set attributes here";
    TempDir dir;
    dir.write("A.rrm", "old");
    const auto produce = [&](ByteSink& out) {
        out.write(std::string(1 << 20, 'n'));
        ASSERT_TRUE(run("chattr +a " + dir.path()));
    };
    EXPECT_THROW(writeFileAtomically(dir.file("A.rrm"), produce), IoError);
    run("chattr -a " + dir.path());
    EXPECT_EQ("old", dir.read("A.rrm"));
    for (const std::string& name : temporaries(dir)) {
        EXPECT_EQ(0u, fs::file_size(dir.file(name))) << name;
        fs::remove(dir.file(name));
    }
}

// Windows cannot hold these names, and the catalogues are for programs there: nothing is
// written under them, on any system. Only the name the path ends with counts, and a file
// already named so is still read.
TEST(Files, NamesWindowsCannotHoldAreNotWrittenButRead) {
    const std::vector<std::pair<std::string, std::string>> refused{
        {"CON.rrm", "Namnet CON hör till en enhet i Windows"},
        {"con", "Namnet CON"},
        {"Nul.tar.gz", "Namnet NUL"},
        {"aux .rrm", "Namnet AUX"},
        {"PRN.pdf", "Namnet PRN"},
        {"com1.trm", "Namnet COM1"},
        {"LPT9.lab", "Namnet LPT9"},
        {"COM0.rrm", "Namnet COM0"},
        {"lpt0", "Namnet LPT0"},
        {"COM¹.rrm", "Namnet COM¹"},
        {"com².trm", "Namnet COM²"},
        {"COM³", "Namnet COM³"},
        {"LPT¹.lab", "Namnet LPT¹"},
        {"lpt².txt", "Namnet LPT²"},
        {"LPT³.rvm", "Namnet LPT³"},
        {"A?B:C.rrm", "Tecknet ? kan inte stå i ett filnamn i Windows."},
        {"a<b.rrm", "Tecknet <"},
        {"a>b.rrm", "Tecknet >"},
        {"a\"b.rrm", "Tecknet \""},
        {"a\\b.rrm", "Tecknet \\"},
        {"a|b.rrm", "Tecknet |"},
        {"a*b.rrm", "Tecknet *"},
        {"a\tb.rrm", "Ett styrtecken"},
        {"Panel.trm.", "Ett filnamn i Windows kan inte sluta med punkt eller blanksteg."},
        {"Panel.trm ", "Ett filnamn i Windows kan inte sluta med punkt eller blanksteg."},
    };
    for (const auto& [name, reason] : refused) {
        SCOPED_TRACE(name);
        TempDir dir;
        std::string failure;
        try {
            writeFileAtomically(dir.file(name), "new");
        } catch (const FileNameError& e) {
            failure = e.what();
        }
        EXPECT_EQ(0u, failure.find("'" + name + "' är inget giltigt filnamn.\r" + reason)) << failure;
        EXPECT_TRUE(fs::is_empty(dir.path()));
        dir.write(name, "already there");
        EXPECT_EQ("already there", dir.read(name));
    }
    const std::vector<std::string> held{"CONSOLE.rrm", "COM10.rrm", "COM¹0.rrm", "LPT⁴.rrm", "Con-1.rrm", "NULL.trm",
                                        "Ärlig rad.rrm", "A.B.C.rrm", "a:b/CON-lista.rrm"};
    for (const std::string& name : held) {
        SCOPED_TRACE(name);
        TempDir dir;
        fs::create_directories(fs::path(dir.file(name)).parent_path());
        writeFileAtomically(dir.file(name), "new");
        EXPECT_EQ("new", dir.read(name));
    }
}
