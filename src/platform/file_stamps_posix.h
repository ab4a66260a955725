// The times and identity of this machine's files, as a FileStamp tells them, and the
// clocks they are stamped with.
#pragma once

#include <sys/types.h>

#include <cstdint>

#include "platform/file_system.h"
#include "platform/stamp_clock.h"

struct stat;
struct timespec;

namespace loftwick {

// A time as nanoseconds since 1970. One past April 2262 (or before 1678) does not fit in
// 64 bits: it is held at the nearest end, which is still later (or earlier) than any time
// that fits, so such a stamp never looks old enough to be trusted.
int64_t Nanoseconds(const struct timespec& time);

// The wall-clock time the kernel stamps files with. It is asked of the kernel itself so
// that a faked clock in front of the C library (faketime, in end-to-end tests) does not
// make every directory look as if it had just changed.
int64_t FileTimeNow();

// The kernel's coarse clock, the one it stamps changes of files with: asked of the kernel
// itself, as FileTimeNow is.
int64_t CoarseFileTimeNow();

// How the file system of `fd` stamps its files: the FAT family to two seconds, the file
// systems of this machine's disks and memory with the kernel's clock, and every other
// kind (network file systems, FUSE) as if another machine's clock stamped it, to two
// seconds.
StampClock StampClockOf(int fd);

// The stamp a stat gives: size, times, and device and inode folded into one identity.
// later_changes_show is left false.
FileStamp StampFromInfo(const struct stat& info);

// The open file's size and identity, and not its times (times_taken false), as the stamp
// of a file whose notices stand for its times: a look that asks for no time leaves the
// file's next write the kernel's coarse time, where a look at the change time makes the
// file systems of fine stamps give that write a fine stamp of its own and change the
// inode for it. False, with errno set, when the kernel does not answer so (no statx); the
// caller then takes the whole stat.
bool SizeAndIdentityOf(int fd, FileStamp* stamp);

// The open file's type bits (S_IFMT of st_mode), or its size, asked of the kernel alone;
// without statx, from fstat. 0, or the errno of the failed call.
int FileTypeOf(int fd, mode_t* type);
int FileSizeOf(int fd, int64_t* size);

}  // namespace loftwick
