/*
 * Takes the catalogue lock before a command writes, or throws HeldByAnother with a message that
 * names the holder and suggests --ignore-lock.
 */
#include "cli/write_lock.h"

#include <chrono>

#include "cli/failure.h"

namespace belmora::cli {

CatalogueLock lockForWriting(const std::string& path, bool ignoreLock) {
    if (ignoreLock) return {};
    LockAttempt attempt = takeCatalogueLock(path);
    // A file that cannot be locked at all is still written, with whatever lock the attempt
    // returned.
    if (attempt.lock.held() || attempt.finding == LockFinding::Unlockable) return std::move(attempt.lock);
    // The current time in whole seconds, from which lockHolderMessage tells the lock's age.
    const int64_t now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    std::string message = lockHolderMessage(attempt, now) + "\rInget har skrivits.";
    if (attempt.finding == LockFinding::OldElsewhere)
        message += " Låset är mer än ett dygn gammalt: är det programmet inte längre igång, skriv med --ignore-lock.";
    else
        message += " Med --ignore-lock skrivs filen ändå.";
    throw HeldByAnother(message);
}

} // namespace belmora::cli
