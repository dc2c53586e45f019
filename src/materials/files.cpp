#include "materials/files.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <limits.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <random>
#include <utility>

#include "platform/errors.h"
#include "platform/text.h"

namespace fs = std::filesystem;

namespace belmora {

namespace {

[[noreturn]] void fail(const std::string& path, int err) {
    throw IoError(path, systemErrorReason(err));
}

[[noreturn]] void refuseToRead(const std::string& path, const std::string& reason) {
    throw IoError(path, reason);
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

std::string hex(uint64_t value, int digits) {
    std::string out(static_cast<size_t>(digits), '0');
    for (int i = digits - 1; i >= 0; --i, value >>= 4) out[static_cast<size_t>(i)] = "0123456789abcdef"[value & 0xF];
    return out;
}

// ".belmora-<hash of the target's name>-": the temporary files of one target. Its length does
// not depend on the target's name, so a temporary name fits wherever the target's fits.
std::string temporaryPrefixFor(const std::string& fileName) {
    uint64_t hash = 14695981039346656037ULL; // FNV-1a
    for (unsigned char c : fileName) hash = (hash ^ c) * 1099511628211ULL;
    return kTemporaryFilePrefix + hex(hash, 16) + "-";
}

bool processRuns(pid_t pid) {
    return pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM);
}

// The directory entry of a rename or removal is only durable once the directory is synced.
// File systems that cannot sync a directory say EINVAL; there is nothing more to do there.
void syncDirectory(const std::string& dir, const std::string& pathForMessage) {
    Fd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0) fail(pathForMessage, errno);
    if (::fsync(fd.get()) != 0 && errno != EINVAL) fail(pathForMessage, errno);
}

// Temporary files of this target whose writer was killed: its process is gone and nobody
// holds the lock the writer keeps on its file while it writes. Best effort: a file that
// cannot be looked at is left.
void removeStaleTemporaries(const std::string& dir, const std::string& prefix) {
    std::error_code ec;
    bool removed = false;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        const pid_t pid = static_cast<pid_t>(std::strtol(name.c_str() + prefix.size(), nullptr, 10));
        if (processRuns(pid)) continue;
        const std::string path = dir + "/" + name;
        Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY));
        struct stat st {};
        if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) continue;
        if (::unlink(path.c_str()) == 0) removed = true;
    }
    if (removed) syncDirectory(dir, dir);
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

// A new temporary file beside the target, locked for as long as this process writes it.
TemporaryFile createTemporary(const std::string& dir, const std::string& prefix, mode_t mode, const std::string& target) {
    std::random_device rd;
    for (int attempt = 0;; ++attempt) {
        std::string tmpPath = dir + "/" + prefix + std::to_string(::getpid()) + "-" + hex(rd(), 8) + ".tmp";
        Fd fd(::open(tmpPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode));
        if (fd.get() < 0) {
            if (errno == EEXIST && attempt < 16) continue;
            fail(target, errno);
        }
        TemporaryFile tmp(std::move(fd), std::move(tmpPath));
        if (::flock(tmp.fd(), LOCK_EX) != 0) fail(target, errno);
        return tmp;
    }
}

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

// Attributes the permission check does not see: an append-only or immutable file or
// directory takes no rename, and a temporary file could not be removed from it again. A file
// system without such attributes says so by failing.
bool appendOnlyOrImmutable(const std::string& path) {
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    int flags = 0;
    if (fd.get() < 0 || ::ioctl(fd.get(), FS_IOC_GETFLAGS, &flags) != 0) return false;
    return (flags & (FS_APPEND_FL | FS_IMMUTABLE_FL)) != 0;
}

// Whether this user may replace the file or write in the directory: the system decides
// (owners, groups, access lists, a read-only mount), and a read-only mode refuses even root.
void refuseUnlessReplaceable(const std::string& path, const struct stat& st, int access, const std::string& pathForMessage) {
    if (!writable(st)) fail(pathForMessage, EACCES);
    if (::faccessat(AT_FDCWD, path.c_str(), access, AT_EACCESS) != 0) fail(pathForMessage, errno);
    if (appendOnlyOrImmutable(path)) fail(pathForMessage, EPERM);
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

std::string systemErrorReason(int err) {
    switch (err) {
    case ENOENT: return "Filen finns inte.";
    case EACCES:
    case EPERM: return "Åtkomst nekad.";
    case EROFS: return "Filsystemet är skrivskyddat.";
    case ENOSPC: return "Disken är full.";
    case EDQUOT: return "Diskutrymmet är slut.";
    case EISDIR: return "Det är en katalog, inte en fil.";
    case EIO: return "Fel vid läsning eller skrivning på disken.";
    case ENAMETOOLONG: return "Filnamnet är för långt.";
    case ENOTDIR: return "En del av sökvägen är ingen katalog.";
    case ELOOP: return "För många symboliska länkar i sökvägen.";
    case EEXIST: return "Filen finns redan.";
    case EBUSY: return "Filen eller katalogen används av systemet.";
    case ETXTBSY: return "Filen används av ett program som körs.";
    case EXDEV: return "Filen kan inte flyttas till ett annat filsystem.";
    case EMLINK: return "Katalogen har för många länkar.";
    case EFBIG: return "Filen blir för stor för filsystemet.";
    case EOVERFLOW: return "Filen är för stor.";
    case EMFILE:
    case ENFILE: return "För många öppna filer.";
    case ENOMEM: return "Minnet räcker inte.";
    case EINVAL: return "Filsystemet tillåter inte åtgärden.";
    case ENXIO:
    case ENODEV: return "Enheten finns inte.";
    case EAGAIN: return "Filen är tillfälligt upptagen. Försök igen.";
    case ESTALE: return "Filen finns inte längre på servern.";
    case EPIPE: return "Mottagaren har stängt utdata.";
    case EBADF: return "Filen är inte öppen för åtgärden.";
    default: return "Okänt systemfel (felkod " + std::to_string(err) + ").";
    }
}

bool isPlainFileName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\') return false;
    // The design programs know their files by Windows-1252 names.
    return !firstCharacterNotInAnsi(name).has_value();
}

namespace {

// The reason Windows cannot hold the file name, or nothing when it can.
std::optional<std::string> whyWindowsCannotHold(const std::string& name) {
    for (unsigned char c : name) {
        if (c < 0x20) return "Ett styrtecken kan inte stå i ett filnamn i Windows.";
        if (std::strchr("<>:\"/\\|?*", c))
            return std::string("Tecknet ") + static_cast<char>(c) + " kan inte stå i ett filnamn i Windows.";
    }
    if (!name.empty() && (name.back() == '.' || name.back() == ' '))
        return "Ett filnamn i Windows kan inte sluta med punkt eller blanksteg.";
    // The name before its first dot, blanks at its end ignored, as Windows compares it.
    std::string device = name.substr(0, name.find('.'));
    device.erase(device.find_last_not_of(' ') + 1);
    for (char& c : device) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const bool numbered = device.size() == 4 && (device.compare(0, 3, "COM") == 0 || device.compare(0, 3, "LPT") == 0) &&
                          device[3] >= '1' && device[3] <= '9';
    if (numbered || device == "CON" || device == "PRN" || device == "AUX" || device == "NUL")
        return "Namnet " + device + " hör till en enhet i Windows och kan inte vara namnet på en fil, "
               "inte heller med en filändelse.";
    return std::nullopt;
}

} // namespace

void refuseNameWindowsCannotHold(const std::string& path) {
    const std::string name = fs::path(path).filename().string();
    if (auto reason = whyWindowsCannotHold(name)) throw FileNameError(name, *reason);
}

ProgramDirectory::ProgramDirectory(std::string directory) : dir_(std::move(directory)) {
    if (dir_.empty()) dir_ = "./";
    if (dir_.back() != '/') dir_ += '/';
}

std::string ProgramDirectory::fileFor(const std::string& base, const std::string& extension) const {
    if (!isPlainFileName(base)) throw FileNameError(base);
    std::string wanted = base + extension;
    std::error_code ec;
    if (fs::exists(dir_ + wanted, ec)) return dir_ + wanted;
    for (const auto& entry : fs::directory_iterator(dir_, ec)) {
        std::string name = entry.path().filename().string();
        if (equalsIgnoreCase(name, wanted)) return dir_ + name;
    }
    return dir_ + wanted;
}

bool ProgramDirectory::exists(const std::string& base, const std::string& extension) const {
    std::error_code ec;
    return fs::is_regular_file(fileFor(base, extension), ec);
}

bool ProgramDirectory::hasFile(const std::string& fileName) const {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir_, ec))
        if (equalsIgnoreCase(entry.path().filename().string(), fileName)) return true;
    return false;
}

std::vector<std::string> ProgramDirectory::namesWithExtension(const std::string& extension) const {
    std::vector<std::string> names;
    std::error_code ec;
    std::string ext = utf8Lower(extension);
    for (const auto& entry : fs::directory_iterator(dir_, ec)) {
        // A directory, pipe or device named like a material file is no material file.
        std::error_code typeError;
        if (!entry.is_regular_file(typeError)) continue;
        std::string name = entry.path().filename().string();
        if (name.size() > ext.size() && utf8Lower(name.substr(name.size() - ext.size())) == ext)
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string readWholeFile(const std::string& path) {
    struct stat st {};
    Fd fd = openForReading(path, st);
    // One byte more than the size, so that the read that meets the end needs no new buffer.
    std::string bytes(static_cast<size_t>(st.st_size) + 1, '\0');
    size_t done = readUpTo(fd.get(), bytes.data(), bytes.size(), path);
    // A file that grows while it is read is followed, up to the limit.
    while (done == bytes.size()) {
        if (done > static_cast<size_t>(kMaxReadableFileSize))
            refuseToRead(path, "Filen är större än 1 GiB och läses inte.");
        bytes.resize(std::min(bytes.size() + 65536, static_cast<size_t>(kMaxReadableFileSize) + 1));
        done += readUpTo(fd.get(), bytes.data() + done, bytes.size() - done, path);
    }
    bytes.resize(done);
    return bytes;
}

void readFileInBlocks(const std::string& path, size_t blockSize, const std::function<void(std::string_view)>& block) {
    struct stat st {};
    Fd fd = openForReading(path, st);
    std::string buffer(blockSize, '\0');
    size_t total = 0;
    for (;;) {
        const size_t got = readUpTo(fd.get(), buffer.data(), blockSize, path);
        total += got;
        // A file that grows while it is read is followed, up to the limit.
        if (total > static_cast<size_t>(kMaxReadableFileSize))
            refuseToRead(path, "Filen är större än 1 GiB och läses inte.");
        if (got > 0) block(std::string_view(buffer.data(), got));
        if (got < blockSize) return;
    }
}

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

std::string readFirstBytes(const std::string& path, size_t n) {
    struct stat st {};
    Fd fd = openForReading(path, st);
    std::string bytes(n, '\0');
    if (readUpTo(fd.get(), bytes.data(), n, path) < n)
        throw IoError(path, "Filen är kortare än en post (läsning efter filens slut).");
    return bytes;
}

std::string readLastRecord(const std::string& path, size_t recordSize) {
    struct stat st {};
    Fd fd = openForReading(path, st);
    const size_t records = static_cast<size_t>(st.st_size) / recordSize;
    if (records == 0) return {};
    if (::lseek(fd.get(), static_cast<off_t>((records - 1) * recordSize), SEEK_SET) < 0) fail(path, errno);
    std::string record(recordSize, '\0');
    // A file that shrank since it was measured has no last record to give.
    if (readUpTo(fd.get(), record.data(), recordSize, path) < recordSize) return {};
    return record;
}

namespace {

// Gathers the writer's pieces into blocks of a megabyte for write(2); a piece that large goes
// straight through.
class FileSink : public ByteSink {
public:
    FileSink(int fd, const std::string& path, ContentHash* hash) : fd_(fd), path_(path), hash_(hash) {
        buffer_.reserve(kBlock);
    }

    void write(std::string_view bytes) override {
        if (buffer_.size() + bytes.size() > kBlock) flush();
        if (bytes.size() >= kBlock)
            writeAll(bytes);
        else
            buffer_.append(bytes);
    }
    void flush() {
        writeAll(buffer_);
        buffer_.clear();
    }
private:
    static constexpr size_t kBlock = 1 << 20;

    void writeAll(std::string_view bytes) {
        if (hash_) hash_->add(bytes);
        size_t done = 0;
        while (done < bytes.size()) {
            ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
            if (n < 0) {
                if (errno == EINTR) continue;
                fail(path_, errno);
            }
            done += static_cast<size_t>(n);
        }
        // The disk starts on what is written while the rest is made, so that the fsync at the
        // end waits for little; only a hint, so a failure of it changes nothing.
        ::sync_file_range(fd_, static_cast<off_t>(written_), static_cast<off_t>(bytes.size()), SYNC_FILE_RANGE_WRITE);
        written_ += bytes.size();
    }

    int fd_;
    const std::string& path_;
    std::string buffer_;
    ContentHash* hash_;
    size_t written_ = 0;
};

} // namespace

void writeFileAtomically(const std::string& path, const std::string& bytes) {
    writeFileAtomically(path, [&bytes](ByteSink& out) { out.write(bytes); });
}

void writeFileAtomically(const std::string& path, const std::function<void(ByteSink&)>& produce, ContentHash* hash,
                         const FileStamp* unchangedSince) {
    refuseNameWindowsCannotHold(path);
    const std::string target = followLinks(path);
    std::string dir = fs::path(target).parent_path().string();
    if (dir.empty()) dir = ".";
    struct stat st {};
    const bool existed = ::stat(target.c_str(), &st) == 0;
    if (existed && S_ISDIR(st.st_mode)) fail(path, EISDIR);
    if (existed && !S_ISREG(st.st_mode))
        throw IoError(path, "Det är ingen vanlig fil (utan en enhet, en namngiven pipe eller en socket) och ersätts inte.");
    if (existed) refuseUnlessReplaceable(target, st, W_OK, path);
    struct stat dst {};
    if (::stat(dir.c_str(), &dst) != 0) {
        if (errno == ENOENT) throw IoError(path, "Katalogen finns inte.");
        fail(path, errno);
    }
    refuseUnlessReplaceable(dir, dst, W_OK | X_OK, path);

    const std::string prefix = temporaryPrefixFor(fs::path(target).filename().string());
    removeStaleTemporaries(dir, prefix);
    TemporaryFile tmp = createTemporary(dir, prefix, existed ? (st.st_mode & 07777) : 0644, path);
    if (existed) keepOwnerAndMode(tmp.fd(), st, path);
    FileSink sink(tmp.fd(), path, hash);
    produce(sink);
    sink.flush();
    if (::fsync(tmp.fd()) != 0) fail(path, errno);
    tmp.close(path);
    // Another program may have saved the file while this one was written. What remains is the
    // time from this look (its last stat) to the rename: a save finishing in it is replaced.
    if (unchangedSince && changedSince(path, *unchangedSince)) throw FileChangedError(path);
    tmp.renameOver(target, path);
    syncDirectory(dir, path);
}

void deleteFile(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && !writable(st)) fail(path, EACCES);
    if (::unlink(path.c_str()) != 0) fail(path, errno);
}

namespace {
constexpr uint64_t kHashPrime = 1099511628211ULL;
}

void ContentHash::addGroup(const char* group) {
    for (size_t lane = 0; lane < kLanes; ++lane) {
        uint64_t word = 0;
        std::memcpy(&word, group + 8 * lane, 8);
        lanes_[lane] = (lanes_[lane] ^ word) * kHashPrime;
    }
}

void ContentHash::add(std::string_view bytes) {
    length_ += bytes.size();
    if (pendingBytes_ > 0) {
        const size_t taken = std::min(kGroup - pendingBytes_, bytes.size());
        std::memcpy(pending_.data() + pendingBytes_, bytes.data(), taken);
        pendingBytes_ += taken;
        bytes.remove_prefix(taken);
        if (pendingBytes_ < kGroup) return;
        addGroup(pending_.data());
        pendingBytes_ = 0;
    }
    // A group of words at a time, the lanes kept in registers: a file of hundreds of
    // megabytes is hashed in milliseconds.
    uint64_t a = lanes_[0], b = lanes_[1], c = lanes_[2], d = lanes_[3];
    const char* p = bytes.data();
    const char* end = p + bytes.size() / kGroup * kGroup;
    for (; p < end; p += kGroup) {
        uint64_t w[kLanes];
        std::memcpy(w, p, kGroup);
        a = (a ^ w[0]) * kHashPrime;
        b = (b ^ w[1]) * kHashPrime;
        c = (c ^ w[2]) * kHashPrime;
        d = (d ^ w[3]) * kHashPrime;
    }
    lanes_ = {a, b, c, d};
    bytes.remove_prefix(static_cast<size_t>(end - bytes.data()));
    std::memcpy(pending_.data(), bytes.data(), bytes.size());
    pendingBytes_ = bytes.size();
}

uint64_t ContentHash::value() const {
    uint64_t h = length_;
    for (uint64_t lane : lanes_) h = (h ^ lane) * kHashPrime;
    for (size_t i = 0; i < pendingBytes_; ++i) h = (h ^ static_cast<unsigned char>(pending_[i])) * kHashPrime;
    return h ^ (h >> 29);
}

uint64_t contentHash(std::string_view bytes) {
    ContentHash hash;
    hash.add(bytes);
    return hash.value();
}

FileStamp stampOf(const std::string& path, uint64_t hash) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) fail(path, errno);
    return {static_cast<uint64_t>(st.st_size),
            static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec, hash};
}

bool changedSince(const std::string& path, const FileStamp& stamp) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 && errno == ENOENT) return false;
    ContentHash hash;
    readFileInBlocks(path, 1 << 20, [&hash](std::string_view bytes) { hash.add(bytes); });
    return stampOf(path, hash.value()) != stamp;
}

std::string baseNameOf(const std::string& path) {
    std::string name = path;
    auto slash = name.find_last_of("/\\");
    if (slash != std::string::npos) name = name.substr(slash + 1);
    auto dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string extensionOf(const std::string& path) {
    std::string name = path;
    auto slash = name.find_last_of("/\\");
    if (slash != std::string::npos) name = name.substr(slash + 1);
    auto dot = name.find_last_of('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

} // namespace belmora
