#include "platform/file_io.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <optional>
#include <random>
#include <utility>

#include "platform/errors.h"
#include "platform/file_io_system.h"
#include "platform/posix_system.h"

namespace fs = std::filesystem;

namespace belmora {

using file_system::hex;
using posix_system::timeIsPast;
using posix_system::timesKeptByThisKernel;

namespace {

[[noreturn]] void fail(const std::string& path, int err) {
    throw IoError(path, systemErrorReason(err));
}

[[noreturn]] void refuseToRead(const std::string& path, const std::string& reason) {
    throw IoError(path, reason);
}

FileIdentity identityOf(const struct stat& st) {
    return {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino), static_cast<uint64_t>(st.st_size),
            posix_system::modifiedNs(st), posix_system::changedNs(st)};
}

bool writable(const struct stat& st) {
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
}

class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    Fd(Fd&& other) noexcept : fd_(other.release()) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    Fd& operator=(Fd&&) = delete;
    int get() const { return fd_; }
    int release() {
        int f = fd_;
        fd_ = -1;
        return f;
    }

private:
    int fd_;
};

// A directory, a device, a named pipe or a socket would block the reader, read without end
// or make no sense as a material file; so would a file of gigabytes.
void refuseUnlessReadable(const std::string& path, const struct stat& st) {
    if (S_ISDIR(st.st_mode)) fail(path, EISDIR);
    if (!S_ISREG(st.st_mode))
        refuseToRead(path, "Det är ingen vanlig fil (utan en enhet, en namngiven pipe eller en socket) och läses inte.");
    if (st.st_size > kMaxReadableFileSize) refuseToRead(path, "Filen är större än 1 GiB och läses inte.");
}

// The file is looked at before it is opened, and once more through the open descriptor in
// case it was replaced in between; opening never waits (a named pipe without a writer).
Fd openForReading(const std::string& path, struct stat& st) {
    if (::stat(path.c_str(), &st) != 0) fail(path, errno);
    refuseUnlessReadable(path, st);
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.get() < 0) fail(path, errno);
    if (::fstat(fd.get(), &st) != 0) fail(path, errno);
    refuseUnlessReadable(path, st);
    return fd;
}

// Reads up to n bytes; fewer only at the end of the file.
size_t readUpTo(int fd, char* into, size_t n, const std::string& path) {
    size_t done = 0;
    while (done < n) {
        ssize_t got = ::read(fd, into + done, n - done);
        if (got < 0) {
            if (errno == EINTR) continue;
            fail(path, errno);
        }
        if (got == 0) break;
        done += static_cast<size_t>(got);
    }
    return done;
}

// The directory entry of a rename or removal is only durable once the directory is synced.
// File systems that cannot sync a directory say EINVAL; there is nothing more to do there.
void syncDirectory(const std::string& dir, const std::string& pathForMessage) {
    Fd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0) fail(pathForMessage, errno);
    if (::fsync(fd.get()) != 0 && errno != EINVAL) fail(pathForMessage, errno);
}

// The temporary file until it has taken the target's place: on every other way out it is
// removed or, where the directory lets nothing be removed, emptied, so that no copy of the
// bytes stays behind.
class TemporaryFile {
public:
    TemporaryFile(Fd fd, std::string path) : fd_(std::move(fd)), path_(std::move(path)) {}
    TemporaryFile(TemporaryFile&& other) noexcept : fd_(std::move(other.fd_)), path_(std::exchange(other.path_, {})) {}
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    TemporaryFile& operator=(TemporaryFile&&) = delete;
    ~TemporaryFile() {
        if (!path_.empty()) discard();
    }

    int fd() const { return fd_.get(); }
    // The lock goes with the close; the renamed file carries none.
    void close(const std::string& pathForMessage) {
        if (::close(fd_.release()) != 0) fail(pathForMessage, errno);
    }
    void renameOver(const std::string& target, const std::string& pathForMessage) {
        if (::rename(path_.c_str(), target.c_str()) != 0) fail(pathForMessage, errno);
        path_.clear();
    }

private:
    void discard() noexcept {
        if (::unlink(path_.c_str()) == 0) return;
        // Nothing more can be done on the way out of a failure.
        const int emptied = fd_.get() >= 0 ? ::ftruncate(fd_.get(), 0) : ::truncate(path_.c_str(), 0);
        static_cast<void>(emptied);
    }

    Fd fd_;
    std::string path_; // empty once renamed
};

// The file the path names once the symbolic links of its last part are followed, also where
// the last link points to no file yet: the readers read that file, so it is the one replaced.
std::string followLinks(const std::string& path) {
    constexpr int kMaxLinks = 40; // as the system follows them
    std::string current = path;
    for (int followed = 0;; ++followed) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
        if (followed == kMaxLinks) fail(path, ELOOP);
        char link[PATH_MAX];
        const ssize_t n = ::readlink(current.c_str(), link, sizeof link);
        if (n < 0) fail(path, errno);
        if (static_cast<size_t>(n) == sizeof link) fail(path, ENAMETOOLONG);
        current = (fs::path(current).parent_path() / std::string(link, static_cast<size_t>(n))).string();
    }
}

// Whether this user may replace the file or write in the directory: the system decides
// (owners, groups, access lists, a read-only mount), and a read-only mode refuses even root.
void refuseUnlessReplaceable(const std::string& path, const struct stat& st, int access, const std::string& pathForMessage) {
    if (!writable(st)) fail(pathForMessage, EACCES);
    if (::faccessat(AT_FDCWD, path.c_str(), access, AT_EACCESS) != 0) fail(pathForMessage, errno);
    // Attributes the permission check does not see.
    if (posix_system::appendOnlyOrImmutable(path)) fail(pathForMessage, EPERM);
}

// The new file gets the old one's owner, group and mode where the system allows it: a user
// other than root cannot give a file away and keeps it, as `cp -p` does.
void keepOwnerAndMode(int fd, const struct stat& old, const std::string& pathForMessage) {
    const auto notAllowed = [] { return errno == EPERM || errno == EINVAL; };
    if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
        if (!notAllowed()) fail(pathForMessage, errno);
        // The group alone, where this user belongs to it.
        if (::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0 && !notAllowed()) fail(pathForMessage, errno);
    }
    if (::fchmod(fd, old.st_mode & 07777) != 0 && !notAllowed()) fail(pathForMessage, errno);
}

} // namespace

std::string readFileOrPipe(const std::string& path) {
    struct stat st {};
    const bool standardInput = path == "-";
    if (!standardInput && (::stat(path.c_str(), &st) != 0 || !S_ISFIFO(st.st_mode))) return readWholeFile(path);
    const std::string name = standardInput ? "standard in" : path;
    Fd fd(standardInput ? ::dup(STDIN_FILENO) : ::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) fail(name, errno);
    std::string bytes;
    size_t done = 0;
    do {
        if (done > static_cast<size_t>(kMaxReadableFileSize))
            refuseToRead(name, "Indata är större än 1 GiB och läses inte.");
        bytes.resize(done + 65536);
        const size_t got = readUpTo(fd.get(), bytes.data() + done, 65536, name);
        done += got;
        if (got < 65536) break;
    } while (true);
    bytes.resize(done);
    return bytes;
}

void refuseUnlessMaterialFile(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return;
    refuseUnlessReadable(path, st);
}

bool canCreateFilesIn(const std::string& directory) {
    std::random_device rd;
    const std::string probe =
        (fs::path(directory) / (std::string(kTemporaryFilePrefix) + "probe-" + std::to_string(::getpid()) + "-" + hex(rd(), 8)))
            .string();
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    ::close(fd);
    return ::unlink(probe.c_str()) == 0;
}

void deleteFile(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && !writable(st)) fail(path, EACCES);
    if (::unlink(path.c_str()) != 0) fail(path, errno);
}

namespace file_system {

ReadableFile::ReadableFile(const std::string& path) : handle_(-1), path_(path) {
    struct stat st {};
    handle_ = openForReading(path, st).release();
    identity_ = identityOf(st);
}

FileIdentity ReadableFile::identityNow() const {
    struct stat st {};
    if (::fstat(static_cast<int>(handle_), &st) != 0) fail(path_, errno);
    return identityOf(st);
}

bool ReadableFile::identityVouchesFromNow() const {
    return timesKeptByThisKernel(static_cast<int>(handle_)) && timeIsPast(identity_.changedNs);
}

ReadableFile::~ReadableFile() {
    ::close(static_cast<int>(handle_));
}

size_t ReadableFile::readUpTo(char* into, size_t n) {
    return belmora::readUpTo(static_cast<int>(handle_), into, n, path_);
}

void ReadableFile::seek(uint64_t offset) {
    if (::lseek(static_cast<int>(handle_), static_cast<off_t>(offset), SEEK_SET) < 0) fail(path_, errno);
}

FileMapping::FileMapping(const ReadableFile& file, size_t size) : size_(size) {
    void* at = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, static_cast<int>(file.handle_), 0);
    if (at == MAP_FAILED) fail(file.path_, errno);
    data_ = static_cast<const char*>(at);
    // A hint only: the readers go through the bytes once, from the first to the last.
    ::posix_madvise(at, size, POSIX_MADV_SEQUENTIAL);
}

FileMapping::~FileMapping() {
    ::munmap(const_cast<char*>(data_), size_);
}

bool isMissing(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) != 0 && errno == ENOENT;
}

bool isNamedPipe(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
}

FileIdentity identityAt(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) fail(path, errno);
    return identityOf(st);
}

void writeAll(std::intptr_t handle, std::string_view bytes, uint64_t offset, const std::string& pathForMessage) {
    const int fd = static_cast<int>(handle);
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(pathForMessage, errno);
        }
        done += static_cast<size_t>(n);
    }
    // The disk starts on what is written while the rest is made.
    posix_system::startWriteBack(fd, offset, bytes.size());
}

// The directory's entries, the old file's mode and owner, and the temporary file with what the
// stamp of the written file needs to know of it.
struct Replacement::Parts {
    std::string path; // as the caller named it, for messages
    std::string target;
    std::string directory;
    bool existed = false;
    struct stat old {};
    std::optional<TemporaryFile> temporary;
    struct stat ours {};
    bool oursModifiedTimePast = false;
};

Replacement::Replacement(const std::string& path) : parts_(std::make_unique<Parts>()) {
    Parts& p = *parts_;
    p.path = path;
    p.target = followLinks(path);
    p.directory = fs::path(p.target).parent_path().string();
    if (p.directory.empty()) p.directory = ".";
    p.existed = ::stat(p.target.c_str(), &p.old) == 0;
    if (p.existed && S_ISDIR(p.old.st_mode)) fail(path, EISDIR);
    if (p.existed && !S_ISREG(p.old.st_mode))
        throw IoError(path, "Det är ingen vanlig fil (utan en enhet, en namngiven pipe eller en socket) och ersätts inte.");
    if (p.existed) refuseUnlessReplaceable(p.target, p.old, W_OK, path);
    struct stat dir {};
    if (::stat(p.directory.c_str(), &dir) != 0) {
        if (errno == ENOENT) throw IoError(path, "Katalogen finns inte.");
        fail(path, errno);
    }
    refuseUnlessReplaceable(p.directory, dir, W_OK | X_OK, path);
}

Replacement::~Replacement() = default;

const std::string& Replacement::directory() const {
    return parts_->directory;
}

std::string Replacement::targetName() const {
    return fs::path(parts_->target).filename().string();
}

bool Replacement::createTemporary(const std::string& name) {
    Parts& p = *parts_;
    std::string path = p.directory + "/" + name;
    const mode_t mode = p.existed ? (p.old.st_mode & 07777) : 0644;
    Fd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode));
    if (fd.get() < 0) {
        if (errno == EEXIST) return false;
        fail(p.path, errno);
    }
    p.temporary.emplace(std::move(fd), std::move(path));
    if (::flock(p.temporary->fd(), LOCK_EX) != 0) fail(p.path, errno);
    if (p.existed) keepOwnerAndMode(p.temporary->fd(), p.old, p.path);
    return true;
}

std::intptr_t Replacement::temporaryHandle() const {
    return parts_->temporary->fd();
}

void Replacement::finishTemporary() {
    Parts& p = *parts_;
    if (::fsync(p.temporary->fd()) != 0) fail(p.path, errno);
    if (::fstat(p.temporary->fd(), &p.ours) != 0) fail(p.path, errno);
    p.oursModifiedTimePast =
        timesKeptByThisKernel(p.temporary->fd()) && timeIsPast(posix_system::modifiedNs(p.ours));
    p.temporary->close(p.path);
}

void Replacement::renameOverTarget() {
    parts_->temporary->renameOver(parts_->target, parts_->path);
}

// Its identity vouches for the written bytes only when the file is still the writer's (the
// same file, size and modification time: no write came after the rename, since that time was
// past before it) and the change time the rename gave it is past too.
FileStamp Replacement::stampOfWritten(uint64_t hash) const {
    const Parts& p = *parts_;
    struct stat now {};
    if (::stat(p.target.c_str(), &now) != 0) fail(p.path, errno);
    const FileIdentity identity = identityOf(now);
    const FileIdentity before = identityOf(p.ours);
    const bool stillOurs = identity.device == before.device && identity.file == before.file &&
                           identity.size == before.size && identity.modifiedNs == before.modifiedNs;
    return {identity, hash, p.oursModifiedTimePast && stillOurs && timeIsPast(identity.changedNs)};
}

void Replacement::syncDirectory() const {
    belmora::syncDirectory(parts_->directory, parts_->path);
}

// The writer holds a lock on its temporary file while it writes.
bool removeUnlessHeld(const std::string& path) {
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY));
    struct stat st {};
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) return false;
    return ::unlink(path.c_str()) == 0;
}

} // namespace file_system

namespace {

const char* inputCutShortMessage() {
    return "Indatafilen blev kortare medan den lästes: ett annat program skrev den. Ingen fil ersattes.\n";
}

extern "C" void endOnInputCutShort(int) {
    const char* message = inputCutShortMessage();
    (void)!::write(STDERR_FILENO, message, std::strlen(message));
    ::_exit(3);
}

} // namespace

void InputDocument::endQuietlyWhenCutShort() {
    std::signal(SIGBUS, endOnInputCutShort);
}

bool sameFile(const std::string& a, const std::string& b) {
    std::error_code ec;
    return fs::equivalent(a, b, ec);
}

fs::path nativePath(const std::string& utf8) {
    return fs::path(utf8);
}

std::string utf8Of(const fs::path& path) {
    return path.string();
}

} // namespace belmora
