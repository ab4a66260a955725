/*
 * Asks the kernel about an open file and turns the answers into the size, identity and times a
 * FileStamp holds. Size, type and identity are asked through statx for just the fields needed; the
 * type and size lookups turn to fstat when that fails, while SizeAndIdentityOf reports false.
 * Stamps from either route get their identity from one formula, so they can be compared. No state
 * is kept between calls.
 */
#include "platform/file_stamps_posix.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

namespace loftwick {
namespace {

constexpr int64_t kFatStepNs = 2'000'000'000;

uint64_t Identity(uint64_t device, uint64_t inode) {
  // The product wraps modulo 2^64. Files of one device always get different identities, since
  // their inodes are mixed with the same value.
  return inode ^ (device * 0x9E3779B97F4A7C15ull);
}

// statx of the open file for `fields` alone; false, with errno set, when the kernel has no
// statx (ENOSYS, or EPERM from a filter that does not know it) or left a field unfilled.
bool AskFields(int fd, unsigned int fields, struct statx* info) {
  int result;
  do {
    result = statx(fd, "", AT_EMPTY_PATH | AT_STATX_SYNC_AS_STAT, fields, info);
  } while (result != 0 && errno == EINTR);
  if (result != 0) return false;
  // statx can succeed and still leave out a field it was asked for; stx_mask tells which were
  // filled. A gap is reported as ENOSYS, like a missing statx.
  if ((info->stx_mask & fields) == fields) return true;
  errno = ENOSYS;
  return false;
}

int FstatOf(int fd, struct stat* info) {
  return fstat(fd, info) == 0 ? 0 : errno;
}

int64_t KernelClockNow(clockid_t clock) {
  struct timespec now {};
  if (syscall(SYS_clock_gettime, clock, &now) != 0) return 0;
  return Nanoseconds(now);
}

}  // namespace

int64_t Nanoseconds(const struct timespec& time) {
  constexpr int64_t kPerSecond = 1'000'000'000;
  // One second below the quotient leaves room for tv_nsec: 9223372035 s plus 999999999 ns still
  // fits, while 9223372036 s is held at INT64_MAX.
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
    // ext2 and ext3 share this magic number, so they are answered here too.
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
  stamp.identity = Identity(static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino));
  return stamp;
}

bool SizeAndIdentityOf(int fd, FileStamp* stamp) {
  struct statx info {};
  // The caller's stamp is untouched when this fails.
  if (!AskFields(fd, STATX_SIZE | STATX_INO, &info)) return false;
  *stamp = FileStamp{};
  stamp->size = static_cast<int64_t>(info.stx_size);
  // The device as stat gives it, so that the identity is the one the file's whole stamp
  // and a stat of its path give.
  stamp->identity = Identity(makedev(info.stx_dev_major, info.stx_dev_minor), info.stx_ino);
  stamp->times_taken = false;
  return true;
}

int FileTypeOf(int fd, mode_t* type) {
  struct statx fields {};
  if (AskFields(fd, STATX_TYPE, &fields)) {
    *type = fields.stx_mode & S_IFMT;
    return 0;
  }
  // Any statx failure leads here, so the errno returned is fstat's. Zeroed first, a failed call
  // gives type 0, which is no file kind.
  struct stat info {};
  const int error = FstatOf(fd, &info);
  *type = info.st_mode & S_IFMT;
  return error;
}

int FileSizeOf(int fd, int64_t* size) {
  struct statx fields {};
  if (AskFields(fd, STATX_SIZE, &fields)) {
    *size = static_cast<int64_t>(fields.stx_size);
    return 0;
  }
  struct stat info {};
  const int error = FstatOf(fd, &info);
  *size = static_cast<int64_t>(info.st_size);
  return error;
}

}  // namespace loftwick
