#pragma once
// The lock of a catalogue that a BELMORA program edits or writes, the same between the editors
// on every system and belmora-cli: who holds it, whether that holder is still there, and taking
// and releasing it. Locks are only between BELMORA programs: readers never look at them.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "platform/file_lock.h"

namespace belmora {

// Who holds a lock: the lock file's content.
struct LockHolder {
    std::string user;
    std::string computer;
    ProcessIdentity process;
    int64_t since = 0; // seconds since 1970 (UTC)
    // The system whose process ids `process` is one of.
    std::string system = std::string(kProcessSystem);
    bool operator==(const LockHolder&) const = default;
};

// UTF-8 lines of key=value; a reader skips keys it does not know, so later versions may add some.
std::string lockText(const LockHolder& holder);
// nullopt when the text is no lock: a key it needs is missing or malformed.
std::optional<LockHolder> parseLockText(const std::string& text);
// This program, now.
LockHolder thisHolder();

// A lock another computer's program has held this long is offered for removal.
inline constexpr int64_t kLockAgeOfferedForRemoval = 24 * 60 * 60;

enum class LockFinding {
    Free,
    Held,            // a live program holds it, or one of another computer that may still run
    LeftHere,        // this computer's program that held it no longer runs: removed unasked
    OldElsewhere,    // another computer's, older than a day: offered for removal
    Unreadable,      // taken as held
    Unlockable,      // no lock can be created here (a read-only directory, say): none is held
};

// What a lock of `holder` (none: the lock could not be read) means here, on `computer` at `now`.
LockFinding judgeLock(const std::optional<LockHolder>& holder, const std::string& computer, int64_t now);

struct LockAttempt;

// The lock of one catalogue while this program holds it; released when it goes.
class CatalogueLock {
public:
    CatalogueLock() = default;
    ~CatalogueLock();
    CatalogueLock(CatalogueLock&& other) noexcept;
    CatalogueLock& operator=(CatalogueLock&& other) noexcept;
    CatalogueLock(const CatalogueLock&) = delete;
    CatalogueLock& operator=(const CatalogueLock&) = delete;

    bool held() const { return !lockPath_.empty(); }
    // The lock file goes, unless someone has removed it and taken their own since.
    void release() noexcept;

private:
    friend LockAttempt takeCatalogueLock(const std::string& catalogue);
    CatalogueLock(std::string lockPath, std::string text) : lockPath_(std::move(lockPath)), text_(std::move(text)) {}
    std::string lockPath_;
    std::string text_;
};

// The outcome of taking a catalogue's lock: the lock, or what stood in the way.
struct LockAttempt {
    CatalogueLock lock;
    LockFinding finding = LockFinding::Free;
    std::string catalogue;
    std::optional<LockHolder> holder; // the holder found, when it could be read
    std::string foundText;            // the lock file as found, to remove no other
};

// Takes the lock of the catalogue at `catalogue` (which need not exist yet). A lock this
// computer's program left behind when it ended is removed first; any other stays and is told
// in the attempt. Where no lock can be created, the attempt says Unlockable: the file can be
// read there, and a write says in its own words why it cannot write. Throws IoError when a
// lock left behind cannot be removed.
LockAttempt takeCatalogueLock(const std::string& catalogue);
// Removes the lock the attempt found (the user agreed that its holder is gone) and takes it;
// a lock that has changed since is told in the new attempt.
LockAttempt takeOverCatalogueLock(const LockAttempt& found);

// What the user is told of a lock they did not get: "Panel.trm redigeras av anna på PC-12
// sedan 10.41." with the date when it is not today, and for a lock that cannot be read,
// that the file is taken as held.
std::string lockHolderMessage(const LockAttempt& attempt, int64_t now);
// The question whether another computer's old lock is to be removed.
std::string oldLockQuestion(const LockAttempt& attempt);

} // namespace belmora
