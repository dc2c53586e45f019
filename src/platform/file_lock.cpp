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

} // namespace

std::string lockFileFor(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    return path.substr(0, nameStart) + ".~belmora." + path.substr(nameStart) + "#";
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
