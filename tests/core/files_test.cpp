// The file layer under the editor and belmora-cli: what the readers refuse to open, and the
// temporary files a killed writer leaves behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "platform/errors.h"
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

std::vector<std::string> temporaries(const TempDir& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.path()))
        if (entry.path().filename().string().rfind(kTemporaryFilePrefix, 0) == 0)
            names.push_back(entry.path().filename().string());
    return names;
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
