#include "platform/posix_system.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <linux/magic.h>
#include <sys/ioctl.h>
#include <sys/vfs.h>
#include <time.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace belmora::posix_system {

namespace {

int64_t nanosecondsOf(const timespec& time) {
    return static_cast<int64_t>(time.tv_sec) * 1000000000 + time.tv_nsec;
}

} // namespace

int64_t modifiedNs(const struct stat& st) {
    return nanosecondsOf(st.st_mtim);
}

int64_t changedNs(const struct stat& st) {
    return nanosecondsOf(st.st_ctim);
}

// Elsewhere (a network share takes the server's clock, a FUSE file system its own program's
// times) nothing is vouched for and the bytes are hashed.
bool timesKeptByThisKernel(int fd) {
    struct statfs fs {};
    if (::fstatfs(fd, &fs) != 0) return false;
    switch (static_cast<unsigned long>(fs.f_type)) {
    case EXT4_SUPER_MAGIC: // also ext2 and ext3
    case XFS_SUPER_MAGIC:
    case BTRFS_SUPER_MAGIC:
    case F2FS_SUPER_MAGIC:
    case TMPFS_MAGIC:
    case OVERLAYFS_SUPER_MAGIC: return true;
    default: return false;
    }
}

// The kernel gives a change the time of its clock's last tick (or a finer one), cut to what
// the file system keeps: a time ending in k decimal zeros may have been cut to steps of
// 10^k ns, a whole second to two seconds. Once the coarse clock has passed the time by such a
// step, every later change gets a later time.
bool timeIsPast(int64_t ns) {
    int64_t step = 1;
    if (ns % 1000000000 == 0)
        step = 2000000000;
    else
        while (ns % (step * 10) == 0) step *= 10;
    timespec now {};
    return ::clock_gettime(CLOCK_REALTIME_COARSE, &now) == 0 && nanosecondsOf(now) >= ns + step;
}

// A file system without such attributes says so by failing.
bool appendOnlyOrImmutable(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return false;
    int flags = 0;
    const bool told = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    ::close(fd);
    return told && (flags & (FS_APPEND_FL | FS_IMMUTABLE_FL)) != 0;
}

void startWriteBack(int fd, uint64_t offset, uint64_t size) {
    // A failure of the hint changes nothing.
    ::sync_file_range(fd, static_cast<off_t>(offset), static_cast<off_t>(size), SYNC_FILE_RANGE_WRITE);
}

// In clock ticks since the computer started: the 22nd field of /proc/PID/stat, after the name
// in parentheses.
uint64_t processStartTime(int64_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return 0;
    const size_t nameEnd = line.rfind(')');
    if (nameEnd == std::string::npos) return 0;
    std::istringstream fields(line.substr(nameEnd + 1));
    std::string field;
    // Fields 3 to 21 come before the start time.
    for (int i = 3; i <= 21 && fields >> field; ++i) {
    }
    unsigned long long started = 0;
    return fields >> started ? started : 0;
}

} // namespace belmora::posix_system
