#pragma once
// What the file layer asks of the system, one implementation per system (file_io_posix.cpp,
// file_io_win32.cpp); the rules and the steps built on it are shared (file_io.cpp). Only the
// file layer includes this.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/file_io.h"

namespace belmora::file_system {

// A regular file of at most kMaxReadableFileSize bytes, open for reading. Anything else (a
// directory, a device, a pipe, a socket, a larger file) is refused with IoError, looked at
// before it is opened and once more through the open file, in case it was replaced in between.
class ReadableFile {
public:
    explicit ReadableFile(const std::string& path);
    ~ReadableFile();
    ReadableFile(const ReadableFile&) = delete;
    ReadableFile& operator=(const ReadableFile&) = delete;

    // The size when it was opened.
    uint64_t size() const { return identity_.size; }
    // What the system told of the file when it was opened.
    const FileIdentity& identity() const { return identity_; }
    // What it tells of the open file now. Throws IoError.
    FileIdentity identityNow() const;
    // True when the system vouches that from now on no change to the file can leave it the
    // identity it had when it was opened.
    bool identityVouchesFromNow() const;
    // Up to n bytes; fewer only at the end of the file. Throws IoError.
    size_t readUpTo(char* into, size_t n);
    void seek(uint64_t offset);

private:
    friend class FileMapping;
    std::intptr_t handle_;
    FileIdentity identity_;
    std::string path_;
};

// The first bytes of an open file (at most its size when opened), mapped read-only into memory
// rather than copied; unmapped when it goes, the file may be closed before. Throws IoError.
class FileMapping {
public:
    FileMapping(const ReadableFile& file, size_t size);
    ~FileMapping();
    FileMapping(const FileMapping&) = delete;
    FileMapping& operator=(const FileMapping&) = delete;
    std::string_view bytes() const { return {data_, size_}; }

private:
    const char* data_ = nullptr;
    size_t size_ = 0;
};

// True only when nothing at all is at the path (a failure to look is no proof of absence).
bool isMissing(const std::string& path);
// True when the path names a named pipe, which is read until it ends (Windows has none here).
bool isNamedPipe(const std::string& path);
// What the system tells of the file at the path (behind its symbolic links, as the readers
// read it). Throws IoError.
FileIdentity identityAt(const std::string& path);

// Writes all of `bytes` at the end of what the open file `handle` has had written so far
// (`offset` bytes). Throws IoError naming `pathForMessage`.
void writeAll(std::intptr_t handle, std::string_view bytes, uint64_t offset, const std::string& pathForMessage);

// Gathers a writer's pieces into blocks of a megabyte for the system's write; a piece that
// large goes straight through.
class FileSink : public ByteSink {
public:
    FileSink(std::intptr_t handle, const std::string& path, ContentHash* hash);
    void write(std::string_view bytes) override;
    void flush();

private:
    static constexpr size_t kBlock = 1 << 20;
    void writeBlock(std::string_view bytes);

    std::intptr_t handle_;
    const std::string& path_;
    std::string buffer_;
    ContentHash* hash_;
    uint64_t written_ = 0;
};

// The system's part of replacing one file; writeFileAtomically (file_io.cpp) takes the steps in
// their order, the same on every system. Until the temporary file has taken the target's
// place, it is removed when the Replacement goes, on every way out, or where the directory
// lets nothing be removed emptied, so that no copy of the bytes stays behind.
class Replacement {
public:
    // Looks at the file the path names (behind its symbolic links, where the system has them)
    // and at its directory, and refuses with IoError what cannot be replaced: a missing
    // directory, a target that is no regular file, and one that this user may not replace.
    explicit Replacement(const std::string& path);
    ~Replacement();
    Replacement(const Replacement&) = delete;
    Replacement& operator=(const Replacement&) = delete;

    // The directory and the name of the file replaced.
    const std::string& directory() const;
    std::string targetName() const;
    // Creates the temporary file of that name in the directory, locked for this writer while
    // it writes, with the old file's owner and mode where the system keeps them. False when
    // the name is taken. Throws IoError.
    bool createTemporary(const std::string& name);
    std::intptr_t temporaryHandle() const;
    // Makes the temporary file's bytes durable and closes it. Throws IoError.
    void finishTemporary();
    // The temporary file takes the target's place. Throws IoError.
    void renameOverTarget();
    // The stamp of the file just renamed into place, whose bytes have the hash. Throws IoError.
    FileStamp stampOfWritten(uint64_t hash) const;
    // Makes the directory's entries (a rename, a removal) survive a power cut. Throws IoError.
    void syncDirectory() const;

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

// Removes a temporary file that no writer holds any more; true when it was removed. Anything
// but a regular file, and a file that cannot be opened, is left.
bool removeUnlessHeld(const std::string& path);

// ".belmora-<hash of the target's name>-": the temporary files of one target. Its length does
// not depend on the target's name, so a temporary name fits wherever the target's fits.
std::string temporaryPrefixFor(const std::string& fileName);
// The value as `digits` lower-case hexadecimal digits.
std::string hex(uint64_t value, int digits);

} // namespace belmora::file_system
