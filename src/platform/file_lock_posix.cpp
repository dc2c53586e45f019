#include "platform/file_lock.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <random>

#include "platform/errors.h"
#include "platform/file_io.h"
#include "platform/posix_system.h"

namespace belmora {

namespace {

[[noreturn]] void fail(const std::string& path, int err) {
    throw IoError(path, systemErrorReason(err));
}

class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // Closes now, to learn of a failure of the write behind.
    int close() {
        const int result = ::close(fd_);
        fd_ = -1;
        return result;
    }

private:
    int fd_;
};

// A file that is removed when it goes, unless it was given its final name.
class UnlinkOnExit {
public:
    explicit UnlinkOnExit(std::string path) : path_(std::move(path)) {}
    ~UnlinkOnExit() { ::unlink(path_.c_str()); }
    UnlinkOnExit(const UnlinkOnExit&) = delete;
    UnlinkOnExit& operator=(const UnlinkOnExit&) = delete;

private:
    std::string path_;
};

void writeText(int fd, const std::string& text, const std::string& path) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) fail(path, errno);
        done += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0 && errno != EINVAL) fail(path, errno);
}

// A file system without hard links (some network shares): the lock is created new in place
// and written there; a reader that comes between sees a lock it cannot read and takes the file
// as held.
bool createInPlace(const std::string& lockPath, const std::string& text) {
    Fd fd(::open(lockPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (fd.get() < 0) {
        if (errno == EEXIST) return false;
        fail(lockPath, errno);
    }
    try {
        writeText(fd.get(), text, lockPath);
        if (fd.close() != 0) fail(lockPath, errno);
    } catch (...) {
        ::unlink(lockPath.c_str());
        throw;
    }
    return true;
}

ProcessIdentity processOf(int64_t id) {
    return {id, posix_system::processStartTime(id)};
}

std::string directoryOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash + 1);
}

} // namespace

bool createLockFile(const std::string& lockPath, const std::string& text) {
    // A lock in a directory that lets nothing be removed would stay for ever.
    if (posix_system::appendOnlyOrImmutable(directoryOf(lockPath))) fail(lockPath, EPERM);
    std::random_device random;
    const std::string temporary = temporaryLockFileFor(lockPath, ::getpid(), random());
    {
        Fd fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
        if (fd.get() < 0) fail(lockPath, errno);
        UnlinkOnExit removeTemporary(temporary);
        writeText(fd.get(), text, lockPath);
        if (fd.close() != 0) fail(lockPath, errno);
        // link() gives the complete file the lock's name only if that name is free.
        if (::link(temporary.c_str(), lockPath.c_str()) == 0) return true;
        if (errno == EEXIST) return false;
        if (errno != EPERM && errno != ENOTSUP && errno != ENOSYS && errno != EXDEV) fail(lockPath, errno);
    }
    return createInPlace(lockPath, text);
}

ProcessIdentity thisProcess() {
    return processOf(::getpid());
}

bool processRuns(const ProcessIdentity& process) {
    if (process.id <= 0 || process.id > INT_MAX) return false;
    const bool exists = ::kill(static_cast<pid_t>(process.id), 0) == 0 || errno == EPERM;
    if (!exists || process.started == 0) return exists;
    const uint64_t startedNow = processOf(process.id).started;
    return startedNow == 0 || startedNow == process.started;
}

std::string thisComputer() {
    // Room for the longest name POSIX lets a system keep to (Linux keeps to fewer).
    char name[_POSIX_HOST_NAME_MAX + 1] = {};
    if (::gethostname(name, sizeof name - 1) != 0) return "";
    return name;
}

std::string thisUser() {
    if (const char* user = std::getenv("USER"); user && *user) return user;
    if (const passwd* entry = ::getpwuid(::geteuid())) return entry->pw_name;
    return std::to_string(::geteuid());
}

LocalTime localTimeOf(int64_t secondsSince1970) {
    const time_t t = static_cast<time_t>(secondsSince1970);
    tm local{};
    ::localtime_r(&t, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min};
}

} // namespace belmora
