#include "platform/file_stamps_posix.h"

#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

namespace loftwick {
namespace {

constexpr int64_t kFatStepNs = 2'000'000'000;

uint64_t Identity(const struct stat& info) {
  return static_cast<uint64_t>(info.st_ino) ^
         (static_cast<uint64_t>(info.st_dev) * 0x9E3779B97F4A7C15ull);
}

int64_t KernelClockNow(clockid_t clock) {
  struct timespec now {};
  if (syscall(SYS_clock_gettime, clock, &now) != 0) return 0;
  return Nanoseconds(now);
}

}  // namespace

int64_t Nanoseconds(const struct timespec& time) {
  constexpr int64_t kPerSecond = 1'000'000'000;
  constexpr int64_t kLastWholeSecond = INT64_MAX / kPerSecond - 1;
  const int64_t seconds = static_cast<int64_t>(time.tv_sec);
  if (seconds > kLastWholeSecond) return INT64_MAX;
  if (seconds < -kLastWholeSecond) return INT64_MIN;
  return seconds * kPerSecond + time.tv_nsec;
}

int64_t FileTimeNow() {
  return KernelClockNow(CLOCK_REALTIME);
}

int64_t CoarseFileTimeNow() {
  return KernelClockNow(CLOCK_REALTIME_COARSE);
}

StampClock StampClockOf(int fd) {
  struct statfs info {};
  if (fstatfs(fd, &info) != 0) return StampClock{kFatStepNs, false};
  switch (static_cast<uint64_t>(info.f_type)) {
    case MSDOS_SUPER_MAGIC:
    case EXFAT_SUPER_MAGIC:
      return StampClock{kFatStepNs, true};
    case EXT4_SUPER_MAGIC:
    case XFS_SUPER_MAGIC:
    case BTRFS_SUPER_MAGIC:
    case TMPFS_MAGIC:
      return StampClock{1, true, true};
    case RAMFS_MAGIC:
    case F2FS_SUPER_MAGIC:
    case OVERLAYFS_SUPER_MAGIC:
      return StampClock{1, true, false};
    default:
      return StampClock{kFatStepNs, false};
  }
}

FileStamp StampFromInfo(const struct stat& info) {
  FileStamp stamp;
  stamp.size = static_cast<int64_t>(info.st_size);
  stamp.modified_ns = Nanoseconds(info.st_mtim);
  stamp.changed_ns = Nanoseconds(info.st_ctim);
  stamp.identity = Identity(info);
  return stamp;
}

}  // namespace loftwick
