#include "platform/posix_system.h"

#include <time.h>

namespace belmora::posix_system {

namespace {

int64_t nanosecondsOf(const timespec& time) {
    return static_cast<int64_t>(time.tv_sec) * 1000000000 + time.tv_nsec;
}

} // namespace

#ifdef __APPLE__ // the names before POSIX 2008
int64_t modifiedNs(const struct stat& st) {
    return nanosecondsOf(st.st_mtimespec);
}

int64_t changedNs(const struct stat& st) {
    return nanosecondsOf(st.st_ctimespec);
}
#else
int64_t modifiedNs(const struct stat& st) {
    return nanosecondsOf(st.st_mtim);
}

int64_t changedNs(const struct stat& st) {
    return nanosecondsOf(st.st_ctim);
}
#endif

// No file system is known here to keep its times as Linux's do, so the bytes are always hashed.
bool timesKeptByThisKernel(int) {
    return false;
}

bool timeIsPast(int64_t) {
    return false;
}

// POSIX has no such attributes; a rename they refuse fails the save, which then leaves the old
// file and removes its temporary one.
bool appendOnlyOrImmutable(const std::string&) {
    return false;
}

void startWriteBack(int, uint64_t, uint64_t) {}

uint64_t processStartTime(int64_t) {
    return 0;
}

} // namespace belmora::posix_system
