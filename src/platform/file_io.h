#pragma once
// Reading, replacing and stamping files, the same on every system: binary bytes always, names in
// UTF-8 (converted where the system wants another form), and a file is replaced only by a
// complete new one. The system's own calls live in file_io_posix.cpp (with what it needs beyond
// POSIX in posix_system.h) and file_io_win32.cpp.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/content_hash.h"

namespace belmora {

// The largest file the readers take into memory.
constexpr long long kMaxReadableFileSize = 1LL << 30;

// What the system tells of a file without reading it.
struct FileIdentity {
    uint64_t device = 0; // on Windows the volume's serial number
    uint64_t file = 0;   // the inode; on Windows the file index
    uint64_t size = 0;
    int64_t modifiedNs = 0;
    int64_t changedNs = 0; // the last change of bytes, name or attributes (not kept on Windows)
    bool operator==(const FileIdentity&) const = default;
};

// What a file was when it was read or written here, to tell whether someone has changed its
// bytes since: what the system told of it and a hash of the bytes.
struct FileStamp {
    FileIdentity identity;
    uint64_t hash = 0;
    // The system's times move with every ordinary write of the file, so an unchanged identity
    // answers an early look without reading the file. See changedSince.
    bool identityVouches = false;
};

// Whole file; throws IoError. Only a regular file (also behind a symbolic link) of at most
// kMaxReadableFileSize bytes is read: a directory, a device, a named pipe or a socket is
// refused before it is opened, so that nothing blocks or reads without end. With `stamp`, the
// bytes are hashed as they are read and the file read is stamped there.
std::string readWholeFile(const std::string& path, FileStamp* stamp = nullptr);
// Input that may come through a pipe ("-" for standard input, or a named pipe such as a
// shell's <(...)): read until it ends, refused beyond kMaxReadableFileSize. Any other path is
// read by readWholeFile. Throws IoError.
std::string readFileOrPipe(const std::string& path);
namespace file_system {
class FileMapping;
}
// Input that a reader takes whole: standard input ("-") and a named pipe as readFileOrPipe
// reads them; a file with readWholeFile's refusals. Throws IoError.
class InputDocument {
public:
    // A file's bytes copied into memory, or mapped there as they were when it was opened (an
    // empty file, which may be one of the system's that tell no size, and one the system
    // cannot map are copied). A mapped file that another program cuts short while it is read
    // ends the process (SIGBUS on POSIX), so only a process with nothing of the user's to lose
    // maps its input: belmora-cli, never the editor.
    enum class Bytes { Copied, Mapped };
    // For a process that maps its input: a file cut short while it is read ends the process
    // with a message on standard error and exit 3, as a read that failed does, instead of a
    // crash. Nothing the atomic write is making is in place then. Windows refuses to cut a
    // mapped file short, so there this does nothing.
    static void endQuietlyWhenCutShort();
    InputDocument(const std::string& path, Bytes bytes);
    ~InputDocument();
    InputDocument(const InputDocument&) = delete;
    InputDocument& operator=(const InputDocument&) = delete;
    std::string_view text() const { return text_; }

private:
    std::unique_ptr<file_system::FileMapping> mapping_;
    std::string read_;
    std::string_view text_;
};

// Throws the readers' IoError when something exists at the path that they would refuse; a
// missing file passes, since the read or write that follows reports it in its own words.
void refuseUnlessMaterialFile(const std::string& path);

// Reads the file in blocks of `blockSize` bytes (the last one shorter) and hands each over;
// the same refusals and the same `stamp` as readWholeFile. Throws IoError.
void readFileInBlocks(const std::string& path, size_t blockSize, const std::function<void(std::string_view)>& block,
                      FileStamp* stamp = nullptr);

// The first n bytes; throws IoError when the file cannot be opened, is no regular file or is
// shorter.
std::string readFirstBytes(const std::string& path, size_t n);
// The same, and the file's identity as it was read when the system vouches that every later
// change of the file gives it another (see FileStamp): what is read may then be remembered by
// it. Left empty otherwise.
std::string readFirstBytes(const std::string& path, size_t n, std::optional<FileIdentity>& lastingIdentity);
// The last whole record of `recordSize` bytes, "" for a file shorter than one; the same
// refusals as readWholeFile. Throws IoError.
std::string readLastRecord(const std::string& path, size_t recordSize);

// Throws FileNameError when Windows could not hold a file of the name the path ends with: a
// device name (CON, PRN, AUX, NUL, COM0 to COM9 and LPT0 to LPT9, also with the digits ¹, ² and ³,
// with any extension), one of
// the characters < > : " \ | ? * or a control character, or a dot or blank at its end. The
// catalogues are for programs on Windows, so nothing is written under such a name; a file
// that has one is still read.
void refuseNameWindowsCannotHold(const std::string& path);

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
// a writer still running are left alone. On Windows the temporary file is opened for this
// writer alone, which is its lock, and a target another program holds open is reported as
// such: the caller keeps its bytes, so that the user can close that program and save again.
void writeFileAtomically(const std::string& path, const std::string& bytes);
// Where a writer's bytes go, piece by piece.
class ByteSink {
public:
    virtual ~ByteSink() = default;
    virtual void write(std::string_view bytes) = 0;
};
// As writeFileAtomically above, with the bytes that `produce` gives the sink while the
// temporary file is written. With `written`, the new file is stamped there (its bytes hashed
// as they are written: only a caller that stamps the file needs that). With `unchangedSince`,
// the file's bytes are compared once more right before it is replaced: when someone else has
// changed them meanwhile (see bytesChangedSince), FileChangedError is thrown and their file stays.
void writeFileAtomically(const std::string& path, const std::function<void(ByteSink&)>& produce,
                         FileStamp* written = nullptr, const FileStamp* unchangedSince = nullptr);
// Replaces (or creates) `target` with a copy of `source`, as writeFileAtomically does: never a
// half-copied file. `source` is read with readFileInBlocks' refusals. Throws IoError.
void copyFileAtomically(const std::string& source, const std::string& target);
// True when a file can be created and deleted in the directory: the system's answer itself,
// which on Windows also weighs access lists that no permission bit shows. A directory that is
// missing or cannot be looked at gives false.
bool canCreateFilesIn(const std::string& directory);
// The name prefix of every temporary file the writer creates; such files are this program's.
inline constexpr const char* kTemporaryFilePrefix = ".belmora-";
void deleteFile(const std::string& path);

// True when the file's bytes are no longer those `stamp` describes; a file that is gone is not
// changed, nor is one given the same bytes again or only touched. Where the stamp's identity
// vouches and is still the file's, the file is not read; otherwise its bytes are hashed. For
// the early looks only: a write through a shared memory mapping into a page already written
// moves no time, nor does a write below the file system. Throws IoError.
bool changedSince(const std::string& path, const FileStamp& stamp);
// As changedSince, but the bytes are always read (once, hashed as they come), whatever the
// system tells of the file: the last look before a file is replaced or deleted. Throws IoError.
bool bytesChangedSince(const std::string& path, const FileStamp& stamp);
// The Swedish reason for a system error number (errno), as IoError carries it.
std::string systemErrorReason(int err);
#ifdef _WIN32
// The Swedish reason for a Windows error code (GetLastError).
std::string windowsErrorReason(unsigned long code);
#endif

// What the system tells of the file at the path now, behind its symbolic links, without reading
// it. Throws IoError.
FileIdentity identityOf(const std::string& path);

// True when both paths name the same file or directory; false also when either cannot be looked at.
bool sameFile(const std::string& a, const std::string& b);

// A path for the standard library's file calls from a UTF-8 name, and back: on Windows the
// library would otherwise read the bytes in the ANSI code page.
std::filesystem::path nativePath(const std::string& utf8);
std::string utf8Of(const std::filesystem::path& path);
// A path as the user's system writes it, for messages and labels: with backslashes on Windows.
std::string shownPath(const std::string& path);

} // namespace belmora
