#pragma once
// What the POSIX implementations (file_io_posix.cpp, file_lock_posix.cpp) ask of the system
// beyond POSIX. Linux answers in posix_system_linux.cpp; every other POSIX system (a BSD,
// macOS) gets the plain answers of posix_system_other.cpp, which vouch for nothing the system
// does not tell: the bytes are then hashed, and a lock's holder is known by its process id alone.
#include <sys/stat.h>

#include <cstdint>
#include <string>

namespace belmora::posix_system {

// The file's last change of bytes, and its last change of bytes, name or attributes, in
// nanoseconds since 1970.
int64_t modifiedNs(const struct stat& st);
int64_t changedNs(const struct stat& st);

// True for a local file system whose times this kernel sets from its own clock, where every
// change of a file's bytes, name or attributes sets its change time and no program can set that
// time back.
bool timesKeptByThisKernel(int fd);
// True once no change can be given the file time `ns` any more.
bool timeIsPast(int64_t ns);

// True when the file or directory is append-only or immutable: it takes no rename, and a file
// created in it could not be removed again. False where the system cannot tell.
bool appendOnlyOrImmutable(const std::string& path);

// Lets the disk start on the bytes written at `offset`, so that the flush at the end waits for
// little; only a hint.
void startWriteBack(int fd, uint64_t offset, uint64_t size);

// The start of a process, in the system's own units; 0 when the system does not tell.
uint64_t processStartTime(int64_t pid);

} // namespace belmora::posix_system
