#include "materials/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>

#include "platform/errors.h"
#include "platform/text.h"

namespace fs = std::filesystem;

namespace belmora {

namespace {

std::string systemReason(int err) {
    switch (err) {
    case ENOENT: return "Filen finns inte.";
    case EACCES:
    case EPERM: return "Åtkomst nekad.";
    case EROFS: return "Filsystemet är skrivskyddat.";
    case ENOSPC: return "Disken är full.";
    case EDQUOT: return "Diskutrymmet är slut.";
    case EISDIR: return "Det är en katalog, inte en fil.";
    case EIO: return "Fel vid läsning eller skrivning på disken.";
    default: return std::strerror(err);
    }
}

[[noreturn]] void fail(const std::string& path, int err) {
    throw IoError(path, systemReason(err));
}

bool writable(const struct stat& st) {
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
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
    int release() {
        int f = fd_;
        fd_ = -1;
        return f;
    }

private:
    int fd_;
};

} // namespace

bool isPlainFileName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\') return false;
    // The design programs know their files by Windows-1252 names.
    return !firstCharacterNotInAnsi(name).has_value();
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
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) fail(path, errno);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) fail(path, errno);
    if (S_ISDIR(st.st_mode)) fail(path, EISDIR);
    std::string bytes;
    // One byte more than the size, so that the read that meets the end needs no new buffer.
    bytes.resize(static_cast<size_t>(st.st_size) + 1);
    size_t done = 0;
    while (true) {
        if (done == bytes.size()) bytes.resize(bytes.size() + 65536);
        ssize_t n = ::read(fd.get(), bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(path, errno);
        }
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    bytes.resize(done);
    return bytes;
}

std::string readFirstBytes(const std::string& path, size_t n) {
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) fail(path, errno);
    std::string bytes(n, '\0');
    size_t done = 0;
    while (done < n) {
        ssize_t got = ::read(fd.get(), bytes.data() + done, n - done);
        if (got < 0) {
            if (errno == EINTR) continue;
            fail(path, errno);
        }
        if (got == 0) throw IoError(path, "Filen är kortare än en post (läsning efter filens slut).");
        done += static_cast<size_t>(got);
    }
    return bytes;
}

void writeFileAtomically(const std::string& path, const std::string& bytes) {
    fs::path target(path);
    std::string dir = target.parent_path().string();
    if (dir.empty()) dir = ".";
    struct stat st {};
    bool existed = ::stat(path.c_str(), &st) == 0;
    if (existed && S_ISDIR(st.st_mode)) fail(path, EISDIR);
    if (existed && !writable(st)) fail(path, EACCES);
    struct stat dst {};
    if (::stat(dir.c_str(), &dst) != 0) fail(path, errno);
    if (!writable(dst)) fail(path, EACCES);

    std::random_device rd;
    std::string tmp = dir + "/." + target.filename().string() + "." + std::to_string(rd()) + ".tmp";
    Fd fd(::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, existed ? (st.st_mode & 07777) : 0644));
    if (fd.get() < 0) fail(path, errno);
    auto abandon = [&](int err) {
        ::close(fd.release());
        ::unlink(tmp.c_str());
        fail(path, err);
    };
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd.get(), bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            abandon(errno);
        }
        done += static_cast<size_t>(n);
    }
    if (::fsync(fd.get()) != 0) abandon(errno);
    if (::close(fd.release()) != 0) {
        int err = errno;
        ::unlink(tmp.c_str());
        fail(path, err);
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        int err = errno;
        ::unlink(tmp.c_str());
        fail(path, err);
    }
}

void deleteFile(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && !writable(st)) fail(path, EACCES);
    if (::unlink(path.c_str()) != 0) fail(path, errno);
}

namespace {

uint64_t fnv1a(const std::string& bytes) {
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
    return h;
}

} // namespace

FileStamp stampOf(const std::string& path, const std::string& bytes) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) fail(path, errno);
    return {static_cast<uint64_t>(st.st_size),
            static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec, fnv1a(bytes)};
}

bool changedSince(const std::string& path, const FileStamp& stamp) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 && errno == ENOENT) return false;
    return stampOf(path, readWholeFile(path)) != stamp;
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
