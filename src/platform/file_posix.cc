#include "platform/file_posix.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dos_error_posix.h"
#include "platform/file_stamps_posix.h"

namespace loftwick {
namespace {

IoStatus Closed() {
  return IoStatus::Error(kDosInvalidHandle, ErrnoText(EBADF));
}

IoStatus ReadOnly() {
  return IoStatus::Error(kDosAccessDenied, "the file is open for reading only");
}

IoStatus ShortWrite(ssize_t written, size_t size) {
  return IoStatus::Error(kDosDiskFull, "only " + std::to_string(written) + " of " +
                                           std::to_string(size) +
                                           " bytes written: the disk or the file-size "
                                           "limit is full");
}

}  // namespace

int OpenRetrying(const std::string& path, int flags, mode_t mode) {
  int fd;
  do {
    fd = open(path.c_str(), flags, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

IoStatus CheckOpened(int fd) {
  mode_t type = 0;
  if (const int error = FileTypeOf(fd, &type); error != 0) return FromErrno(error);
  if (S_ISDIR(type)) return IoStatus::Error(kDosAccessDenied, ErrnoText(EISDIR));
  if (S_ISREG(type)) return IoStatus::Ok();
  int flags = fcntl(fd, F_GETFL);
  if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) return FromErrno(errno);
  return IoStatus::Ok();
}

IoStatus CheckRegular(int fd) {
  mode_t type = 0;
  if (const int error = FileTypeOf(fd, &type); error != 0) return FromErrno(error);
  if (S_ISREG(type)) return IoStatus::Ok();
  const char* kind = S_ISFIFO(type)   ? "a FIFO"
                     : S_ISCHR(type)  ? "a character device"
                     : S_ISBLK(type)  ? "a block device"
                     : S_ISSOCK(type) ? "a socket"
                                      : "no regular file";
  return IoStatus::Error(kDosAccessDenied, std::string("it is ") + kind + ", not a regular file");
}

IoStatus PosixFile::Seek(int64_t offset) {
  if (fd_ < 0) return Closed();
  if (offset < 0) return IoStatus::Error(kDosSeekError, ErrnoText(EINVAL));
  position_ = offset;
  return IoStatus::Ok();
}

IoStatus PosixFile::Read(void* buffer, size_t size, size_t* got) {
  *got = 0;
  if (fd_ < 0) return Closed();
  char* bytes = static_cast<char*>(buffer);
  while (*got < size) {
    ssize_t n = pread(fd_, bytes + *got, size - *got, position_ + static_cast<off_t>(*got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int error = errno;
      position_ += static_cast<int64_t>(*got);
      return FromErrno(error, ErrnoCall::kRead);
    }
    if (n == 0) break;
    *got += static_cast<size_t>(n);
  }
  position_ += static_cast<int64_t>(*got);
  return IoStatus::Ok();
}

IoStatus PosixFile::Write(const void* buffer, size_t size, size_t* written) {
  *written = 0;
  if (fd_ < 0) return Closed();
  if (mode_ == OpenMode::kReadOnly) return ReadOnly();
  if (size == 0) return IoStatus::Ok();
  bool append = mode_ == OpenMode::kLogAppend;
  ssize_t n;
  do {
    n = append ? write(fd_, buffer, size) : pwrite(fd_, buffer, size, position_);
  } while (n < 0 && errno == EINTR);
  if (n < 0) return FromErrno(errno, ErrnoCall::kWrite);
  *written = static_cast<size_t>(n);
  // In append mode the bytes go to the end and the position stays where it was (a read
  // after them seeks first): no call to find out where the end is now.
  if (!append) position_ += n;
  if (*written < size) return ShortWrite(n, size);
  return IoStatus::Ok();
}

IoStatus PosixFile::AppendAtEnd(const void* buffer, size_t size, size_t* written, int64_t* offset) {
  *written = 0;
  if (fd_ < 0) return Closed();
  if (mode_ == OpenMode::kReadOnly) return ReadOnly();
  // The kernel finds the end and writes there in one step (RWF_APPEND, or O_APPEND on
  // kernels without it); the file offset then stands after what was written, which
  // tells where it landed.
  ssize_t n = AppendWrite(buffer, size);
  if (n < 0) return FromErrno(errno, ErrnoCall::kWrite);
  *written = static_cast<size_t>(n);
  IoStatus status = AskLanding(n, offset);
  if (!status.ok()) return status;
  if (*written < size) return ShortWrite(n, size);
  return IoStatus::Ok();
}

IoStatus PosixFile::AppendAndStamp(const void* buffer, size_t size, size_t* written,
                                   int64_t* offset, std::optional<FileStamp>* after) {
  *written = 0;
  after->reset();
  if (fd_ < 0) return Closed();
  if (mode_ == OpenMode::kReadOnly) return ReadOnly();
  // The size the last look found (kept while the file is watched), taken before the look
  // after the write replaces it.
  const std::optional<FileStamp> last = last_stamp_;
  ssize_t n = AppendWrite(buffer, size);
  if (n < 0) return FromErrno(errno, ErrnoCall::kWrite);
  *written = static_cast<size_t>(n);
  FileStamp now;
  if (n > 0 && Look(&now, true, false).ok()) *after = now;
  // A file grows by other programs' appends and shrinks only when cut, which no BBS does to
  // a file it appends to: grown by exactly the bytes written, it took them at the size the
  // last look found. At any other size the kernel's position tells where they went.
  if (last && *after && now.identity == last->identity && now.size == last->size + n) {
    *offset = last->size;
    position_ = now.size;
  } else {
    IoStatus status = AskLanding(n, offset);
    if (!status.ok()) return status;
  }
  if (*written < size) return ShortWrite(n, size);
  return IoStatus::Ok();
}

IoStatus PosixFile::AskLanding(ssize_t written, int64_t* offset) {
  const off_t end = lseek(fd_, 0, SEEK_CUR);
  if (end < 0) return FromErrno(errno);
  position_ = end;
  *offset = end - written;
  return IoStatus::Ok();
}

IoStatus PosixFile::Size(int64_t* size) {
  *size = 0;
  if (fd_ < 0) return Closed();
  if (const int error = FileSizeOf(fd_, size); error != 0) return FromErrno(error);
  return IoStatus::Ok();
}

IoStatus PosixFile::Truncate(int64_t size) {
  if (fd_ < 0) return Closed();
  if (mode_ == OpenMode::kReadOnly) return ReadOnly();
  if (size < 0) return IoStatus::Error(kDosSeekError, ErrnoText(EINVAL));
  int result;
  do {
    result = ftruncate(fd_, static_cast<off_t>(size));
  } while (result != 0 && errno == EINTR);
  return result == 0 ? IoStatus::Ok() : FromErrno(errno, ErrnoCall::kWrite);
}

IoStatus PosixFile::Stamp(FileStamp* stamp) {
  return Look(stamp, true, true);
}

IoStatus PosixFile::StampFromLastLook(FileStamp* stamp) {
  return Look(stamp, false, true);
}

IoStatus PosixFile::Look(FileStamp* stamp, bool read_notices, bool times_wanted) {
  if (fd_ < 0) return Closed();
  if (!stamp_clock_known_) {
    stamp_clock_ = StampClockOf(fd_);
    stamp_clock_known_ = true;
    // Every writer of a file of this machine's leaves a notice of its change: the watch
    // starts before the first look, so that no change after it goes untold.
    if (stamp_clock_.this_machine) (void)notices_.Watch(fd_);
  }
  if (notices_.watching()) {
    const bool changed =
        read_notices ? notices_.ChangedSinceLastLook() : notices_.ChangedAsLastReadTold();
    // No notice since the last look: the file is as that look found it.
    if (!changed && last_stamp_) {
      *stamp = *last_stamp_;
      return IoStatus::Ok();
    }
    ++notice_count_;
  }
  // While the file is watched, a change after this look counts one more notice whatever
  // its times: a look that needs none takes the size and identity alone.
  const bool sized_only = notices_.watching() && !times_wanted && SizeAndIdentityOf(fd_, stamp);
  if (!sized_only) {
    struct stat info {};
    if (fstat(fd_, &info) != 0) return FromErrno(errno);
    *stamp = StampFromInfo(info);
  }
  stamp->notices = notice_count_;
  stamp->watched = notices_.watching();
  // While the file is watched, any later change leaves a notice, and the next look then
  // counts one more; once the watch is given up, the time stamps alone tell.
  stamp->later_changes_show = notices_.watching() || LaterChangesShowIn(*stamp);
  last_stamp_.reset();
  if (notices_.watching()) last_stamp_ = *stamp;
  return IoStatus::Ok();
}

IoStatus PosixFile::Sync() {
  if (fd_ < 0) return Closed();
  if (fsync(fd_) == 0) return IoStatus::Ok();
  // A pipe or a terminal holds nothing to put on disk.
  if (errno == EINVAL) return IoStatus::Ok();
  return FromErrno(errno, ErrnoCall::kWrite);
}

void PosixFile::StartWriteBack() {
  if (fd_ >= 0) (void)sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE);
}

IoStatus PosixFile::Close() {
  if (fd_ < 0) return IoStatus::Ok();
  int fd = fd_;
  fd_ = -1;
  notices_.Stop();
  // After EINTR the descriptor is gone all the same on this system.
  if (close(fd) != 0 && errno != EINTR) return FromErrno(errno, ErrnoCall::kWrite);
  return IoStatus::Ok();
}

ssize_t PosixFile::AppendWrite(const void* buffer, size_t size) {
  iovec piece{const_cast<void*>(buffer), size};
  ssize_t n;
  do {
    n = pwritev2(fd_, &piece, 1, -1, RWF_APPEND);
  } while (n < 0 && errno == EINTR);
  if (n >= 0 || (errno != EOPNOTSUPP && errno != EINVAL && errno != ENOSYS)) return n;
  int flags = fcntl(fd_, F_GETFL);
  if (flags < 0 || fcntl(fd_, F_SETFL, flags | O_APPEND) < 0) return -1;
  do {
    n = write(fd_, buffer, size);
  } while (n < 0 && errno == EINTR);
  int saved_errno = errno;
  fcntl(fd_, F_SETFL, flags);
  errno = saved_errno;
  return n;
}

// The clock is read only while the answer may change: once a look proved it for a
// change time, it holds for every later look at the same change.
bool PosixFile::LaterChangesShowIn(const FileStamp& stamp) {
  if (FineStampsShown(stamp_clock_, stamp_evidence_) || settled_change_ns_ == stamp.changed_ns) {
    return true;
  }
  if (!LaterChangesShow(stamp_clock_, stamp.changed_ns, CoarseFileTimeNow(), &stamp_evidence_)) {
    return false;
  }
  settled_change_ns_ = stamp.changed_ns;
  return true;
}

}  // namespace loftwick
