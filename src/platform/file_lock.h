#pragma once
// The lock file beside a file that a BELMORA program edits or writes: its name, its creation as a
// whole or not at all, and the facts of this process, user and computer that a lock names. What
// a lock means is decided above (materials/catalogue_lock.h); here are only the files and the
// system. The system's own calls live in file_lock_posix.cpp (with what it needs beyond POSIX in
// posix_system.h) and file_lock_win32.cpp.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace belmora {

// ".~belmora.NAME#" beside the file: hidden by its leading dot (and on Windows by its
// attribute), a name Windows can hold, and one that no file list of a kind's extension shows.
std::string lockFileFor(const std::string& path);
// Where a lock is written before it takes its name: beside it, of a length its own.
std::string temporaryLockFileFor(const std::string& lockPath, int64_t process, uint64_t random);

// Creates the lock file holding `text` unless a file of that name is there: the text is
// written to a temporary file beside it, which then takes the lock's name only if the name is
// free, so that nobody ever reads a part of a lock. Never a lock call of the system, which
// network file systems do not keep. True when it was created, false when one is there.
// Throws IoError.
bool createLockFile(const std::string& lockPath, const std::string& text);
// The lock file's text; nullopt when there is none. Throws IoError when it cannot be read.
std::optional<std::string> readLockFile(const std::string& lockPath);
// Removes the lock file if it still holds `text`, so that a lock someone else has taken since
// stays. Throws IoError when it cannot be removed.
void removeLockFile(const std::string& lockPath, const std::string& text);

// A process as the system tells it: its id and when it started (in the system's own units, 0
// when unknown), so that an id the system has given again to another program is told apart.
struct ProcessIdentity {
    int64_t id = 0;
    uint64_t started = 0;
    bool operator==(const ProcessIdentity&) const = default;
};
ProcessIdentity thisProcess();
// The system whose process ids these are. Wine on Linux has the computer's name but ids of its
// own: a program of the other system is as good as another computer's.
#ifdef _WIN32
inline constexpr std::string_view kProcessSystem = "windows";
#else
inline constexpr std::string_view kProcessSystem = "posix";
#endif
// True while the process runs on this computer: its id is in use by a process that started
// when it did (an unknown start matches any).
bool processRuns(const ProcessIdentity& process);
// The computer's name and the user's, as the system tells them.
std::string thisComputer();
std::string thisUser();

// A moment in seconds since 1970 (UTC), as this computer's clock shows it.
struct LocalTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
};
LocalTime localTimeOf(int64_t secondsSince1970);

} // namespace belmora
