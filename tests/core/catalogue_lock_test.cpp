// The lock beside a catalogue: what it says, when its holder counts as gone, and how taking,
// refusing and releasing leave the lock file.
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "materials/catalogue_lock.h"
#include "platform/file_io.h"

using namespace belmora;

namespace {

class LockDir {
public:
    LockDir() {
        path_ = std::filesystem::temp_directory_path() / ("belmora-lock-" + std::to_string(counter_++) + "-" +
                                                          std::to_string(thisProcess().id));
        std::filesystem::create_directories(path_);
    }
    ~LockDir() { std::filesystem::remove_all(path_); }
    std::string file(const std::string& name) const { return utf8Of(path_ / nativePath(name)); }
    void write(const std::string& name, const std::string& text) const {
        std::ofstream(path_ / nativePath(name), std::ios::binary) << text;
    }
    bool exists(const std::string& name) const { return std::filesystem::exists(path_ / nativePath(name)); }
    std::string read(const std::string& name) const { return readWholeFile(file(name)); }

private:
    std::filesystem::path path_;
    static inline int counter_ = 0;
};

int64_t now() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

constexpr int64_t kDay = 24 * 60 * 60;
// An id no process has: beyond what either system gives out.
constexpr int64_t kNoProcess = 0x7ffffff0;

LockHolder elsewhere(int64_t since) {
    return {"anna", "PC-12-ANNAN-DATOR", {4242, 1}, since};
}

TEST(CatalogueLock, IsAHiddenFileBesideTheCatalogueNamingUserComputerProcessAndTime) {
    LockDir dir;
    LockAttempt attempt = takeCatalogueLock(dir.file("Panel.trm"));
    ASSERT_TRUE(attempt.lock.held());
    ASSERT_TRUE(dir.exists(".~belmora.Panel.trm#"));
    EXPECT_NO_THROW(refuseNameWindowsCannotHold(dir.file(".~belmora.Panel.trm#")));

    const std::optional<LockHolder> holder = parseLockText(dir.read(".~belmora.Panel.trm#"));
    ASSERT_TRUE(holder);
    EXPECT_EQ(thisUser(), holder->user);
    EXPECT_EQ(thisComputer(), holder->computer);
    EXPECT_EQ(thisProcess(), holder->process);
    EXPECT_LE(std::abs(now() - holder->since), 5);
    EXPECT_FALSE(holder->computer.empty());

    attempt.lock.release();
    EXPECT_FALSE(dir.exists(".~belmora.Panel.trm#"));
    // Nothing of the lock is left beside the catalogue.
    EXPECT_TRUE(std::filesystem::is_empty(std::filesystem::path(nativePath(dir.file("")))));
}

TEST(CatalogueLock, NameFitsWhereverTheCatalogueFitsAndNoLockIsNoHindrance) {
    EXPECT_EQ("dir/.~belmora.Panel.trm#", lockFileFor("dir/Panel.trm"));
    // A name of 250 characters leaves no room for the marks: its hash names the lock.
    const std::string longName(246, 'P');
    const std::string lock = lockFileFor("dir/" + longName + ".rrm");
    EXPECT_EQ(std::string("dir/.~belmora.").size() + 17, lock.size()) << lock;
    EXPECT_EQ(lock, lockFileFor("dir/" + longName + ".rrm"));
    EXPECT_NE(lock, lockFileFor("dir/" + longName + ".trm"));

    // Where no lock can be made, none stands in the way: the write says what is wrong.
    LockDir dir;
    const LockAttempt nowhere = takeCatalogueLock(dir.file("saknas/Panel.trm"));
    EXPECT_FALSE(nowhere.lock.held());
    EXPECT_EQ(LockFinding::Unlockable, nowhere.finding);
}

TEST(CatalogueLock, TextReadsBackAndSkipsWhatItDoesNotKnow) {
    const LockHolder anna{"anna åström", "PC-12", {5120, 133456789012345678ULL}, 1797500000};
    EXPECT_EQ(anna, parseLockText(lockText(anna)));
    // Written on Windows with CRLF, by a later version with a key of its own, in another order.
    EXPECT_EQ(anna, parseLockText("since=1797500000\r\nprogram=belmora 9\r\ncomputer=PC-12\r\nuser=anna åström\r\n"
                                  "process=5120\r\nprocess-started=133456789012345678\r\n"));
    // A line break in a name stays out of the lock's lines.
    const LockHolder odd{"an\nna", "PC", {1, 0}, 1};
    EXPECT_EQ("an na", parseLockText(lockText(odd))->user);

    for (const char* notALock : {"", "garbage", "user=anna\ncomputer=PC-12\nprocess=12\n",
                                 "user=anna\ncomputer=\nprocess=12\nsince=1\n",
                                 "user=anna\ncomputer=PC-12\nprocess=x12\nsince=1\n"})
        EXPECT_FALSE(parseLockText(notALock)) << notALock;
}

TEST(CatalogueLock, HolderIsGoneWhenItsProcessEndedHereOrItIsOlderThanADayElsewhere) {
    const std::string here = thisComputer();
    const ProcessIdentity me = thisProcess();
    const int64_t t = now();
    struct Case {
        const char* what;
        std::optional<LockHolder> holder;
        LockFinding expected;
    };
    const Case cases[] = {
        {"this computer, running", LockHolder{"anna", here, me, t - 3 * kDay}, LockFinding::Held},
        {"this computer, ended", LockHolder{"anna", here, {kNoProcess, 0}, t}, LockFinding::LeftHere},
        {"another computer, an hour", elsewhere(t - 3600), LockFinding::Held},
        {"another computer, just under a day", elsewhere(t - kDay + 60), LockFinding::Held},
        {"another computer, over a day", elsewhere(t - kDay - 60), LockFinding::OldElsewhere},
        {"unreadable", std::nullopt, LockFinding::Unreadable},
    };
    for (const Case& c : cases) EXPECT_EQ(c.expected, judgeLock(c.holder, here, t)) << c.what;

    // This computer's name from the other system (wine beside Linux): its process cannot be
    // asked, so the lock is held as another computer's.
    LockHolder otherSystem{"anna", here, {kNoProcess, 0}, t};
    otherSystem.system = kProcessSystem == "posix" ? "windows" : "posix";
    EXPECT_EQ(LockFinding::Held, judgeLock(otherSystem, here, t));
    EXPECT_EQ(otherSystem, parseLockText(lockText(otherSystem)));

    // Case does not make another computer: Windows writes its names in capitals.
    std::string upper = here;
    for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    EXPECT_EQ(LockFinding::LeftHere, judgeLock(LockHolder{"anna", upper, {kNoProcess, 0}, t}, here, t));
    // The id given again to another program: its start tells it apart.
    if (me.started != 0) {
        EXPECT_EQ(LockFinding::LeftHere,
                  judgeLock(LockHolder{"anna", here, {me.id, me.started + 1}, t}, here, t));
    }
}

TEST(CatalogueLock, SecondTakerLearnsWhoHoldsItAndTheHoldersLockStays) {
    LockDir dir;
    LockAttempt first = takeCatalogueLock(dir.file("Panel.trm"));
    ASSERT_TRUE(first.lock.held());
    const std::string held = dir.read(".~belmora.Panel.trm#");

    LockAttempt second = takeCatalogueLock(dir.file("Panel.trm"));
    EXPECT_FALSE(second.lock.held());
    EXPECT_EQ(LockFinding::Held, second.finding);
    ASSERT_TRUE(second.holder);
    EXPECT_EQ(thisUser(), second.holder->user);
    second.lock.release();
    EXPECT_EQ(held, dir.read(".~belmora.Panel.trm#"));

    // A lock someone removed and took for themselves is theirs: releasing leaves it.
    dir.write(".~belmora.Panel.trm#", lockText(elsewhere(now())));
    first.lock.release();
    EXPECT_TRUE(dir.exists(".~belmora.Panel.trm#"));
}

TEST(CatalogueLock, LockLeftHereIsRemovedUnaskedOthersAreToldAndKept) {
    LockDir dir;
    const std::string lock = ".~belmora.Panel.trm#";
    const std::string catalogue = dir.file("Panel.trm");

    dir.write(lock, lockText({"anna", thisComputer(), {kNoProcess, 0}, now()}));
    LockAttempt left = takeCatalogueLock(catalogue);
    EXPECT_TRUE(left.lock.held());
    EXPECT_EQ(thisProcess(), parseLockText(dir.read(lock))->process);
    left.lock.release();

    dir.write(lock, lockText(elsewhere(now() - 2 * kDay)));
    LockAttempt old = takeCatalogueLock(catalogue);
    EXPECT_FALSE(old.lock.held());
    EXPECT_EQ(LockFinding::OldElsewhere, old.finding);
    EXPECT_NE(std::string::npos, oldLockQuestion(old).find("Panel.trm låstes av anna på PC-12-ANNAN-DATOR "));
    LockAttempt takenOver = takeOverCatalogueLock(old);
    EXPECT_TRUE(takenOver.lock.held());
    takenOver.lock.release();

    dir.write(lock, "not a lock");
    LockAttempt unreadable = takeCatalogueLock(catalogue);
    EXPECT_FALSE(unreadable.lock.held());
    EXPECT_EQ(LockFinding::Unreadable, unreadable.finding);
    EXPECT_EQ("Panel.trm är låst av ett annat BELMORA-program, men låset (.~belmora.Panel.trm#) kan inte läsas. "
              "Filen räknas som upptagen.",
              lockHolderMessage(unreadable, now()));
    EXPECT_EQ("not a lock", dir.read(lock));
}

TEST(CatalogueLock, MessageNamesHolderComputerAndTimeWithTheDateWhenNotToday) {
    LockDir dir;
    const int64_t t = now();
    dir.write(".~belmora.Panel.trm#", lockText(elsewhere(t)));
    const LockAttempt today = takeCatalogueLock(dir.file("Panel.trm"));
    const LocalTime at = localTimeOf(t);
    char clock[8];
    std::snprintf(clock, sizeof clock, "%02d.%02d", at.hour, at.minute);
    EXPECT_EQ(std::string("Panel.trm redigeras av anna på PC-12-ANNAN-DATOR sedan ") + clock + ".",
              lockHolderMessage(today, t));
    // Seen two days later, the day is named too.
    const std::string later = lockHolderMessage(today, t + 2 * kDay);
    char date[16];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", at.year, at.month, at.day);
    EXPECT_NE(std::string::npos, later.find(std::string("sedan ") + date + " " + clock + "."));
}

} // namespace
