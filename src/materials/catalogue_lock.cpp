/*
 * Writes, reads and judges the lock file that marks a material file as being edited, and takes,
 * hands on and releases it. takeCatalogueLock tries to create the lock file with this program's
 * holder text; when one is already there it reads it, parses it with parseLockText and judges it
 * with judgeLock, and removes a lock left here by an ended process before trying again. A taken
 * lock lives in CatalogueLock, which removes it on release or destruction, passing the text it
 * wrote. lockHolderMessage and oldLockQuestion turn a found holder into the editor's Swedish
 * texts.
 */
#include "materials/catalogue_lock.h"

#include <algorithm>
#include <charconv>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <map>

#include "platform/errors.h"

namespace belmora {

namespace {

// The number of extra tries: after it, a lock that keeps vanishing before it is read, or keeps
// being left here, is reported as Held.
constexpr int kTakeTries = 20;

// A value stays on its line: control characters become blanks.
std::string oneLine(std::string value) {
    // Every byte below 0x20, line ends and tabs among them, becomes a blank. A user name holding
    // "\n" would otherwise start a line of its own that parseLockText reads as another key.
    std::replace_if(value.begin(), value.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }, ' ');
    return value;
}

template <typename Number>
std::optional<Number> numberOf(const std::string& text) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be the number: "12x" and "" both give nothing.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

bool sameComputer(const std::string& a, const std::string& b) {
    // Windows computer names are written in capitals, host names often not: case is no difference.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

int64_t secondsNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

std::string fileNameOf(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string twoDigits(int n) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", n);
    return text;
}

std::string clockText(const LocalTime& at) {
    return twoDigits(at.hour) + "." + twoDigits(at.minute);
}

std::string dateAndClockText(const LocalTime& at) {
    return std::to_string(at.year) + "-" + twoDigits(at.month) + "-" + twoDigits(at.day) + " " + clockText(at);
}

// "10.41" today, "2026-12-15 10.41" on another day.
std::string momentText(int64_t since, int64_t now) {
    const LocalTime at = localTimeOf(since);
    const LocalTime today = localTimeOf(now);
    const bool sameDay = at.year == today.year && at.month == today.month && at.day == today.day;
    return sameDay ? clockText(at) : dateAndClockText(at);
}

} // namespace

std::string lockText(const LockHolder& holder) {
    return "user=" + oneLine(holder.user) + "\ncomputer=" + oneLine(holder.computer) +
           "\nprocess=" + std::to_string(holder.process.id) + "\nprocess-started=" +
           std::to_string(holder.process.started) + "\nsince=" + std::to_string(holder.since) +
           "\nsystem=" + oneLine(holder.system) + "\n";
}

std::optional<LockHolder> parseLockText(const std::string& text) {
    std::map<std::string, std::string> values;
    size_t lineStart = 0;
    while (lineStart < text.size()) {
        size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string::npos) lineEnd = text.size();
        std::string line = text.substr(lineStart, lineEnd - lineStart);
        // A lock written with Windows line ends reads the same.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t equals = line.find('=');
        if (equals != std::string::npos) values.emplace(line.substr(0, equals), line.substr(equals + 1));
        lineStart = lineEnd + 1;
    }
    const auto user = values.find("user");
    const auto computer = values.find("computer");
    // A missing key is inserted with an empty value by operator[], which then reads as no number.
    // The iterators found above stay valid, as std::map insertion moves no element.
    const std::optional<int64_t> process = numberOf<int64_t>(values["process"]);
    const std::optional<int64_t> since = numberOf<int64_t>(values["since"]);
    // A lock is readable only with a user, a non-empty computer and numeric process and since
    // lines. The system line is optional.
    if (user == values.end() || computer == values.end() || computer->second.empty() || !process || !since)
        return std::nullopt;
    // An older writer that did not tell the process's start: any start matches.
    const std::optional<uint64_t> started = numberOf<uint64_t>(values["process-started"]);
    // A missing or unreadable start gives 0.
    LockHolder holder{user->second, computer->second, {*process, started.value_or(0)}, *since};
    if (const auto system = values.find("system"); system != values.end()) holder.system = system->second;
    return holder;
}

LockHolder thisHolder() {
    return {thisUser(), thisComputer(), thisProcess(), secondsNow()};
}

// On this computer and system the answer rests on the process alone: Held while it runs, LeftHere
// once it has ended. Elsewhere only age counts: older than kLockAgeOfferedForRemoval seconds is
// OldElsewhere, else Held.
LockFinding judgeLock(const std::optional<LockHolder>& holder, const std::string& computer, int64_t now) {
    if (!holder) return LockFinding::Unreadable;
    // Only a program of this computer and this system can be asked whether it still runs.
    if (sameComputer(holder->computer, computer) && holder->system == kProcessSystem)
        return processRuns(holder->process) ? LockFinding::Held : LockFinding::LeftHere;
    return now - holder->since > kLockAgeOfferedForRemoval ? LockFinding::OldElsewhere : LockFinding::Held;
}

CatalogueLock::~CatalogueLock() {
    release();
}

// The moved-from lock is left with empty path and text, so its destructor has nothing of this lock
// to remove.
CatalogueLock::CatalogueLock(CatalogueLock&& other) noexcept
    : lockPath_(std::exchange(other.lockPath_, {})), text_(std::exchange(other.text_, {})) {}

CatalogueLock& CatalogueLock::operator=(CatalogueLock&& other) noexcept {
    if (this != &other) {
        // The lock this one held is given up first, or its file would stay behind once the other's
        // path replaces it.
        release();
        lockPath_ = std::exchange(other.lockPath_, {});
        text_ = std::exchange(other.text_, {});
    }
    return *this;
}

void CatalogueLock::release() noexcept {
    if (!held()) return;
    // release is noexcept and runs from the destructor, so a failure to remove is swallowed here.
    try {
        removeLockFile(lockPath_, text_);
    } catch (const std::exception&) {
        // A lock that cannot be removed is one this computer's next program removes unasked,
        // as its process has ended by then.
    }
    lockPath_.clear();
    text_.clear();
}

LockAttempt takeCatalogueLock(const std::string& catalogue) {
    const std::string lockPath = lockFileFor(catalogue);
    const std::string text = lockText(thisHolder());
    // A lock released meanwhile, or one left here and removed now, is tried again; a few times
    // at most, as other programs may take it first.
    for (int tries = 0;; ++tries) {
        // Held until a reading of the lock says otherwise.
        LockAttempt found{{}, LockFinding::Held, catalogue, {}, {}};
        try {
            if (createLockFile(lockPath, text))
                return {CatalogueLock(lockPath, text), LockFinding::Free, catalogue, {}, {}};
        } catch (const IoError&) {
            found.finding = LockFinding::Unlockable;
            return found;
        }
        try {
            const std::optional<std::string> lockFound = readLockFile(lockPath);
            // The lock was released between the create and the read, so creating it is tried
            // again.
            if (!lockFound && tries < kTakeTries) continue;
            if (!lockFound) return found;
            found.foundText = *lockFound;
            found.holder = parseLockText(*lockFound);
        } catch (const IoError&) {
        }
        found.finding = judgeLock(found.holder, thisComputer(), secondsNow());
        // After the last try a lock still left here is reported as Held, not LeftHere, so no
        // caller removes it unasked.
        if (found.finding != LockFinding::LeftHere || tries >= kTakeTries) {
            if (found.finding == LockFinding::LeftHere) found.finding = LockFinding::Held;
            return found;
        }
        // Only the lock text just read is named for removal; the loop then tries to create the
        // lock again.
        removeLockFile(lockPath, found.foundText);
    }
}

// The lock the user chose to remove is removed by the text found, then taken afresh. Another
// program may take it in between, and the new attempt reports that.
LockAttempt takeOverCatalogueLock(const LockAttempt& found) {
    removeLockFile(lockFileFor(found.catalogue), found.foundText);
    return takeCatalogueLock(found.catalogue);
}

std::string lockHolderMessage(const LockAttempt& attempt, int64_t now) {
    const std::string name = fileNameOf(attempt.catalogue);
    if (!attempt.holder)
        return name + " är låst av ett annat BELMORA-program, men låset (" + fileNameOf(lockFileFor(attempt.catalogue)) +
               ") kan inte läsas. Filen räknas som upptagen.";
    const LockHolder& h = *attempt.holder;
    // E.g. "x.dat redigeras av anna på PC1 sedan 10.41" when since falls today, with a date before
    // the time otherwise.
    return name + " redigeras av " + h.user + " på " + h.computer + " sedan " + momentText(h.since, now) + ".";
}

std::string oldLockQuestion(const LockAttempt& attempt) {
    // Asked only for a finding with a holder; an empty holder would be dereferenced here.
    const LockHolder& h = *attempt.holder;
    return fileNameOf(attempt.catalogue) + " låstes av " + h.user + " på " + h.computer + " " +
           dateAndClockText(localTimeOf(h.since)) +
           ", för mer än ett dygn sedan. Är det programmet inte längre igång kan låset tas bort.\rTa bort låset?";
}

} // namespace belmora
