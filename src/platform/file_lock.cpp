#include "platform/file_lock.h"

#include <chrono>
#include <fstream>
#include <iterator>
#include <system_error>
#include <thread>

#include "platform/errors.h"
#include "platform/file_io.h"

namespace belmora {

namespace {

// A lock is a few short lines; anything larger is no lock of ours.
constexpr std::streamoff kMaxLockSize = 4096;
constexpr int kRemovalTries = 20;
// The longest file name the systems hold (in bytes here, which is never fewer than Windows'
// UTF-16 units), and what the lock adds to the catalogue's name.
constexpr size_t kMaxNameBytes = 255;
constexpr size_t kLockMarks = 11;

} // namespace

std::string lockFileFor(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    std::string name = path.substr(nameStart);
    // A name too long to hold the lock's marks beside it is named by its hash, the same on
    // every system (FNV-1a of its UTF-8 bytes).
    if (name.size() + kLockMarks > kMaxNameBytes) {
        uint64_t hash = 14695981039346656037ULL;
        for (const char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
        static const char* const kDigits = "0123456789abcdef";
        name.assign(16, '0');
        for (int i = 15; i >= 0; --i, hash >>= 4) name[static_cast<size_t>(i)] = kDigits[hash & 15];
    }
    return path.substr(0, nameStart) + ".~belmora." + name + "#";
}

std::string temporaryLockFileFor(const std::string& lockPath, int64_t process, uint64_t random) {
    const size_t slash = lockPath.find_last_of("/\\");
    const std::string dir = slash == std::string::npos ? "" : lockPath.substr(0, slash + 1);
    return dir + ".~belmora." + std::to_string(process) + "-" + std::to_string(random) + ".tmp";
}

std::optional<std::string> readLockFile(const std::string& lockPath) {
    std::error_code ec;
    if (!std::filesystem::exists(nativePath(lockPath), ec) && !ec) return std::nullopt;
    std::ifstream in(nativePath(lockPath), std::ios::binary);
    if (!in) {
        // Gone between the look and the open: released meanwhile.
        if (!std::filesystem::exists(nativePath(lockPath), ec) && !ec) return std::nullopt;
        throw IoError(lockPath, "Låsfilen kan inte öppnas.");
    }
    std::string text;
    text.resize(static_cast<size_t>(kMaxLockSize) + 1);
    in.read(text.data(), kMaxLockSize + 1);
    if (in.bad()) throw IoError(lockPath, "Låsfilen kan inte läsas.");
    text.resize(static_cast<size_t>(in.gcount()));
    if (static_cast<std::streamoff>(text.size()) > kMaxLockSize) throw IoError(lockPath, "Låsfilen är för stor.");
    return text;
}

void removeLockFile(const std::string& lockPath, const std::string& text) {
    const std::optional<std::string> found = readLockFile(lockPath);
    if (!found || *found != text) return;
    // On Windows a file another program is reading cannot be removed: it reads a moment only.
    std::error_code ec;
    for (int tries = 0; tries < kRemovalTries; ++tries) {
        if (std::filesystem::remove(nativePath(lockPath), ec) || !ec) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    throw IoError(lockPath, "Låsfilen kan inte tas bort.");
}

} // namespace belmora
