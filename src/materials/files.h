#pragma once
// The program directory, where the design programs and their material files live. It behaves
// as on Windows: names compare without regard to case, and a file that exists under another
// case is the one read, replaced or deleted. Nothing is read or written outside it.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace belmora {

// True for a plain file name: no path separators, not "." or "..", no control characters, and
// only characters that Windows-1252 holds.
bool isPlainFileName(const std::string& name);

// Throws FileNameError when Windows could not hold a file of the name the path ends with: a
// device name (CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9, with any extension), one of
// the characters < > : " \ | ? * or a control character, or a dot or blank at its end. The
// catalogues are for programs on Windows, so nothing is written under such a name; a file
// that has one is still read.
void refuseNameWindowsCannotHold(const std::string& path);

class ProgramDirectory {
public:
    ProgramDirectory() = default;
    explicit ProgramDirectory(std::string directory);

    // The directory, always ending with a separator.
    const std::string& path() const { return dir_; }

    // The path of base + extension: the existing file of that name in any case, or the name
    // as given. Throws FileNameError when base is not a plain file name.
    std::string fileFor(const std::string& base, const std::string& extension) const;
    bool exists(const std::string& base, const std::string& extension) const;
    // Existence of a file name (for the design programs' executables), ignoring case.
    bool hasFile(const std::string& fileName) const;

    // Regular files whose name ends with the extension (ignoring case), sorted by name.
    std::vector<std::string> namesWithExtension(const std::string& extension) const;

private:
    std::string dir_;
};

// The largest file the readers take into memory.
constexpr long long kMaxReadableFileSize = 1LL << 30;

// Whole file; throws IoError. Only a regular file (also behind a symbolic link) of at most
// kMaxReadableFileSize bytes is read: a directory, a device, a named pipe or a socket is
// refused before it is opened, so that nothing blocks or reads without end.
std::string readWholeFile(const std::string& path);
// Input that may come through a pipe ("-" for standard input, or a named pipe such as a
// shell's <(...)): read until it ends, refused beyond kMaxReadableFileSize. Any other path is
// read by readWholeFile. Throws IoError.
std::string readFileOrPipe(const std::string& path);
// Throws the readers' IoError when something exists at the path that they would refuse; a
// missing file passes, since the read or write that follows reports it in its own words.
void refuseUnlessMaterialFile(const std::string& path);

// A hash of a file's bytes, to tell whether it changed; the same whichever pieces it is fed in.
class ContentHash {
public:
    void add(std::string_view bytes);
    uint64_t value() const;

private:
    static constexpr size_t kLanes = 4;
    static constexpr size_t kGroup = 8 * kLanes; // bytes taken in one step, a word per lane
    void addGroup(const char* group);

    // Four independent lanes, so that the multiplications need not wait for each other.
    std::array<uint64_t, kLanes> lanes_{14695981039346656037ULL, 1, 2, 3};
    std::array<char, kGroup> pending_{}; // bytes not yet a whole group
    size_t pendingBytes_ = 0;
    uint64_t length_ = 0;
};
uint64_t contentHash(std::string_view bytes);

// Reads the file in blocks of `blockSize` bytes (the last one shorter) and hands each over;
// the same refusals as readWholeFile. Throws IoError.
void readFileInBlocks(const std::string& path, size_t blockSize, const std::function<void(std::string_view)>& block);

// The first n bytes; throws IoError when the file cannot be opened, is no regular file or is
// shorter.
std::string readFirstBytes(const std::string& path, size_t n);
// The last whole record of `recordSize` bytes, "" for a file shorter than one; the same
// refusals as readWholeFile. Throws IoError.
std::string readLastRecord(const std::string& path, size_t recordSize);
// What a file was when it was read or written: its size, modification time and a hash of
// its bytes, to tell whether someone has changed it since.
struct FileStamp {
    uint64_t size = 0;
    int64_t modifiedNs = 0;
    uint64_t hash = 0;
    bool operator==(const FileStamp&) const = default;
};

// Replaces the file completely without ever destroying the old one before the new one is
// complete: a temporary file beside it is written, flushed and renamed over it, and the
// directory is synced so that the new name survives a power cut. A symbolic link stays a
// link: the file it points to is the one replaced, as the readers read that one. The new
// file keeps the old one's owner, group and mode where the system allows it.
// Refused before anything is written: a name Windows cannot hold (FileNameError, see
// refuseNameWindowsCannotHold), a read-only file or directory, one the system does not
// let this user write, and an immutable or append-only one (where no rename could replace
// the file). Throws IoError; the old file is then untouched and no temporary file is left.
// Temporary files of the same target that a killed writer left behind are removed; those of
// a writer still running are left alone.
void writeFileAtomically(const std::string& path, const std::string& bytes);
// Where a writer's bytes go, piece by piece.
class ByteSink {
public:
    virtual ~ByteSink() = default;
    virtual void write(std::string_view bytes) = 0;
};
// As writeFileAtomically above, with the bytes that `produce` gives the sink while the
// temporary file is written. With `hash`, they are also added to it (only a caller that
// stamps the file needs them hashed). With `unchangedSince`, the file is looked at once more
// right before it is replaced: when someone else has changed it meanwhile (see changedSince),
// FileChangedError is thrown and their file stays.
void writeFileAtomically(const std::string& path, const std::function<void(ByteSink&)>& produce,
                         ContentHash* hash = nullptr, const FileStamp* unchangedSince = nullptr);
// The name prefix of every temporary file the writer creates; such files are this program's.
inline constexpr const char* kTemporaryFilePrefix = ".belmora-";
void deleteFile(const std::string& path);

// The stamp of `path`, whose bytes (just read or written) have the content hash `hash`.
// Throws IoError.
FileStamp stampOf(const std::string& path, uint64_t hash);
// True when the file is no longer what `stamp` describes; a file that is gone is not changed.
bool changedSince(const std::string& path, const FileStamp& stamp);
// The Swedish reason for a system error number, as IoError carries it.
std::string systemErrorReason(int err);

// Base name of a path: its file name without directory and extension.
std::string baseNameOf(const std::string& path);
// Extension of a path with its dot, as written ("" when none).
std::string extensionOf(const std::string& path);

} // namespace belmora
