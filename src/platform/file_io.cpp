#include "platform/file_io.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <system_error>

#include "platform/errors.h"
#include "platform/file_io_system.h"
#include "platform/file_lock.h"

namespace belmora {

using file_system::ReadableFile;

namespace {

[[noreturn]] void refuseToRead(const std::string& path, const std::string& reason) {
    throw IoError(path, reason);
}

// The digits Windows takes as a port's number after COM or LPT: 0 to 9 and the superscript
// ¹, ² and ³ (in UTF-8), which it counts as digits too.
bool isDevicePortNumber(const std::string& number) {
    return (number.size() == 1 && number[0] >= '0' && number[0] <= '9') || number == "\u00b9" ||
           number == "\u00b2" || number == "\u00b3";
}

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
    const bool numbered = (device.compare(0, 3, "COM") == 0 || device.compare(0, 3, "LPT") == 0) &&
                          isDevicePortNumber(device.substr(3));
    if (numbered || device == "CON" || device == "PRN" || device == "AUX" || device == "NUL")
        return "Namnet " + device + " hör till en enhet i Windows och kan inte vara namnet på en fil, "
               "inte heller med en filändelse.";
    return std::nullopt;
}

} // namespace

void refuseNameWindowsCannotHold(const std::string& path) {
    const std::string name = utf8Of(nativePath(path).filename());
    if (auto reason = whyWindowsCannotHold(name)) throw FileNameError(name, *reason);
}

std::string systemErrorReason(int err) {
    switch (err) {
    case ENOENT: return "Filen finns inte.";
    case EACCES:
    case EPERM: return "Åtkomst nekad.";
    case EROFS: return "Filsystemet är skrivskyddat.";
    case ENOSPC: return "Disken är full.";
#ifdef EDQUOT // not on Windows
    case EDQUOT: return "Diskutrymmet är slut.";
#endif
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
#ifdef ESTALE // not on Windows
    case ESTALE: return "Filen finns inte längre på servern.";
#endif
    case EPIPE: return "Mottagaren har stängt utdata.";
    case EBADF: return "Filen är inte öppen för åtgärden.";
    default: return "Okänt systemfel (felkod " + std::to_string(err) + ").";
    }
}

namespace {

// The stamp of what was read from `file`, whose bytes have the hash `hash`. Its identity
// vouches for those bytes only when the system vouched for it before the first byte was read
// (`vouchedBefore`) and nothing changed it until the last one was.
FileStamp stampOfRead(const ReadableFile& file, uint64_t hash, bool vouchedBefore) {
    const FileIdentity after = file.identityNow();
    return {after, hash, vouchedBefore && after == file.identity()};
}

} // namespace

std::string readWholeFile(const std::string& path, FileStamp* stamp) {
    ReadableFile file(path);
    const bool vouchedBefore = stamp && file.identityVouchesFromNow();
    // One byte more than the size, so that the read that meets the end needs no new buffer.
    std::string bytes(static_cast<size_t>(file.size()) + 1, '\0');
    size_t done = file.readUpTo(bytes.data(), bytes.size());
    // A file that grows while it is read is followed, up to the limit.
    while (done == bytes.size()) {
        if (done > static_cast<size_t>(kMaxReadableFileSize))
            refuseToRead(path, "Filen är större än 1 GiB och läses inte.");
        bytes.resize(std::min(bytes.size() + 65536, static_cast<size_t>(kMaxReadableFileSize) + 1));
        done += file.readUpTo(bytes.data() + done, bytes.size() - done);
    }
    bytes.resize(done);
    if (stamp) *stamp = stampOfRead(file, contentHash(bytes), vouchedBefore);
    return bytes;
}

void readFileInBlocks(const std::string& path, size_t blockSize, const std::function<void(std::string_view)>& block,
                      FileStamp* stamp) {
    ReadableFile file(path);
    const bool vouchedBefore = stamp && file.identityVouchesFromNow();
    ContentHash hash;
    std::string buffer(blockSize, '\0');
    size_t total = 0;
    for (;;) {
        const size_t got = file.readUpTo(buffer.data(), blockSize);
        total += got;
        // A file that grows while it is read is followed, up to the limit.
        if (total > static_cast<size_t>(kMaxReadableFileSize))
            refuseToRead(path, "Filen är större än 1 GiB och läses inte.");
        const std::string_view bytes(buffer.data(), got);
        if (stamp) hash.add(bytes);
        if (got > 0) block(bytes);
        if (got < blockSize) break;
    }
    if (stamp) *stamp = stampOfRead(file, hash.value(), vouchedBefore);
}

std::string readFirstBytes(const std::string& path, size_t n) {
    std::optional<FileIdentity> unused;
    return readFirstBytes(path, n, unused);
}

std::string readFirstBytes(const std::string& path, size_t n, std::optional<FileIdentity>& lastingIdentity) {
    ReadableFile file(path);
    std::string bytes(n, '\0');
    if (file.readUpTo(bytes.data(), n) < n)
        throw IoError(path, "Filen är kortare än en post (läsning efter filens slut).");
    lastingIdentity.reset();
    if (file.identityVouchesFromNow()) lastingIdentity = file.identity();
    return bytes;
}

std::string readLastRecord(const std::string& path, size_t recordSize) {
    ReadableFile file(path);
    const size_t records = static_cast<size_t>(file.size()) / recordSize;
    if (records == 0) return {};
    file.seek((records - 1) * recordSize);
    std::string record(recordSize, '\0');
    // A file that shrank since it was measured has no last record to give.
    if (file.readUpTo(record.data(), recordSize) < recordSize) return {};
    return record;
}

namespace {

// Temporary files of the target whose writer was killed: its process is gone and it holds the
// file no more. Best effort: a file that cannot be looked at is left.
void removeStaleTemporaries(const file_system::Replacement& replacement, const std::string& prefix) {
    std::error_code ec;
    bool removed = false;
    for (const auto& entry : std::filesystem::directory_iterator(nativePath(replacement.directory()), ec)) {
        const std::string name = utf8Of(entry.path().filename());
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        const int64_t writer = std::strtoll(name.c_str() + prefix.size(), nullptr, 10);
        if (processRuns({writer, 0})) continue;
        if (file_system::removeUnlessHeld(utf8Of(entry.path()))) removed = true;
    }
    if (removed) replacement.syncDirectory();
}

// A new temporary file beside the target, named by this process and a random number.
void createTemporary(file_system::Replacement& replacement, const std::string& prefix, const std::string& path) {
    std::random_device rd;
    const std::string process = std::to_string(thisProcess().id);
    for (int attempt = 0;; ++attempt) {
        if (replacement.createTemporary(prefix + process + "-" + file_system::hex(rd(), 8) + ".tmp")) return;
        if (attempt == 16) throw IoError(path, systemErrorReason(EEXIST));
    }
}

} // namespace

void writeFileAtomically(const std::string& path, const std::function<void(ByteSink&)>& produce, FileStamp* written,
                         const FileStamp* unchangedSince) {
    refuseNameWindowsCannotHold(path);
    file_system::Replacement replacement(path);
    const std::string prefix = file_system::temporaryPrefixFor(replacement.targetName());
    removeStaleTemporaries(replacement, prefix);
    createTemporary(replacement, prefix, path);
    ContentHash hash;
    file_system::FileSink sink(replacement.temporaryHandle(), path, written ? &hash : nullptr);
    produce(sink);
    sink.flush();
    replacement.finishTemporary();
    // Another program may have saved the file while this one was written, or written into it
    // through a shared mapping, which moves no time: its bytes tell. What remains is the time
    // from this look (its read) to the rename: a change made in it is replaced.
    if (unchangedSince && bytesChangedSince(path, *unchangedSince)) throw FileChangedError(path);
    replacement.renameOverTarget();
    // Looked at at once, so that little time is left for another program to change it unseen.
    const FileStamp stamp = written ? replacement.stampOfWritten(hash.value()) : FileStamp{};
    replacement.syncDirectory();
    if (written) *written = stamp;
}

void writeFileAtomically(const std::string& path, const std::string& bytes) {
    writeFileAtomically(path, [&bytes](ByteSink& out) { out.write(bytes); });
}

void copyFileAtomically(const std::string& source, const std::string& target) {
    writeFileAtomically(target, [&source](ByteSink& out) {
        readFileInBlocks(source, 1 << 20, [&out](std::string_view bytes) { out.write(bytes); });
    });
}

bool changedSince(const std::string& path, const FileStamp& stamp) {
    if (file_system::isMissing(path)) return false;
    if (stamp.identityVouches && file_system::identityAt(path) == stamp.identity) return false;
    return bytesChangedSince(path, stamp);
}

bool bytesChangedSince(const std::string& path, const FileStamp& stamp) {
    if (file_system::isMissing(path)) return false;
    // Only the bytes tell: a file merely touched, or saved again with the same bytes, is not
    // changed, and one given other bytes of the same size and the old times is. Blocks small
    // enough to stay in the processor's cache between the copy and the hash.
    ContentHash hash;
    readFileInBlocks(path, 256 << 10, [&hash](std::string_view bytes) { hash.add(bytes); });
    return hash.value() != stamp.hash;
}

InputDocument::InputDocument(const std::string& path, Bytes bytes) {
    if (path == "-" || file_system::isNamedPipe(path)) {
        read_ = readFileOrPipe(path);
        text_ = read_;
        return;
    }
    if (bytes == Bytes::Mapped) {
        const ReadableFile file(path);
        // Its size looked at again, should it have shrunk since it was opened: nothing beyond
        // its end is mapped.
        const auto size = static_cast<size_t>(std::min(file.size(), file.identityNow().size));
        if (size > 0) {
            try {
                mapping_ = std::make_unique<file_system::FileMapping>(file, size);
                text_ = mapping_->bytes();
                return;
            } catch (const IoError&) {
            }
        }
    }
    read_ = readWholeFile(path);
    text_ = read_;
}

InputDocument::~InputDocument() = default;

namespace file_system {

FileSink::FileSink(std::intptr_t handle, const std::string& path, ContentHash* hash)
    : handle_(handle), path_(path), hash_(hash) {
    buffer_.reserve(kBlock);
}

void FileSink::write(std::string_view bytes) {
    if (buffer_.size() + bytes.size() > kBlock) flush();
    if (bytes.size() >= kBlock)
        writeBlock(bytes);
    else
        buffer_.append(bytes);
}

void FileSink::flush() {
    writeBlock(buffer_);
    buffer_.clear();
}

void FileSink::writeBlock(std::string_view bytes) {
    if (hash_) hash_->add(bytes);
    writeAll(handle_, bytes, written_, path_);
    written_ += bytes.size();
}

std::string hex(uint64_t value, int digits) {
    std::string out(static_cast<size_t>(digits), '0');
    for (int i = digits - 1; i >= 0; --i, value >>= 4) out[static_cast<size_t>(i)] = "0123456789abcdef"[value & 0xF];
    return out;
}

std::string temporaryPrefixFor(const std::string& fileName) {
    uint64_t hash = 14695981039346656037ULL; // FNV-1a
    for (unsigned char c : fileName) hash = (hash ^ c) * 1099511628211ULL;
    return kTemporaryFilePrefix + hex(hash, 16) + "-";
}

} // namespace file_system

FileIdentity identityOf(const std::string& path) {
    return file_system::identityAt(path);
}

std::string shownPath(const std::string& path) {
    return utf8Of(nativePath(path).make_preferred());
}

} // namespace belmora
