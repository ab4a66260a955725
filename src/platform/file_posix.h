// One open file of this machine, and the checks an open makes of what it opened.
//
// Reads and writes go to the position the file keeps (pread, pwrite); in kLogAppend every
// write lands at the end. AppendAtEnd has the kernel find the end and write there in one
// step. A file used after Close is error 6; a write, append or truncate of a file opened
// kReadOnly is error 5.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/change_notice_queue_posix.h"
#include "platform/change_notices_posix.h"
#include "platform/file_system.h"
#include "platform/stamp_clock.h"

namespace loftwick {

// open(2), tried again while a signal interrupts it.
int OpenRetrying(const std::string& path, int flags, mode_t mode = 0);

// Opened without blocking (a FIFO must not hang the open); a directory is refused. The
// flag means nothing for an ordinary file, so only other kinds have it taken off.
IoStatus CheckOpened(int fd);

// Ok when `fd` is a regular file; else error 5, with a message that names its kind.
IoStatus CheckRegular(int fd);

class PosixFile : public File {
 public:
  // A watch of the file goes through `notice_queue`, with the other files of its file
  // system.
  PosixFile(int fd, OpenMode mode, std::shared_ptr<ChangeNoticeQueue> notice_queue)
      : fd_(fd), mode_(mode), notices_(std::move(notice_queue)) {}
  ~PosixFile() override { Close(); }

  IoStatus Seek(int64_t offset) override;
  IoStatus Read(void* buffer, size_t size, size_t* got) override;
  // One write call, so a record lands whole or, on a full disk, as one short piece.
  IoStatus Write(const void* buffer, size_t size, size_t* written) override;
  IoStatus AppendAtEnd(const void* buffer, size_t size, size_t* written, int64_t* offset) override;
  // The look after the write takes the stamp anyway: where it shows the file grown by the
  // bytes written from the size the last look found, they landed there, and the file's
  // position need not be asked. Where the file is watched, that look asks for its size and
  // identity alone.
  IoStatus AppendAndStamp(const void* buffer, size_t size, size_t* written, int64_t* offset,
                          std::optional<FileStamp>* after) override;
  bool SharedWithOthers() const override { return true; }
  IoStatus Size(int64_t* size) override;
  IoStatus Truncate(int64_t size) override;
  IoStatus Stamp(FileStamp* stamp) override;
  IoStatus StampFromLastLook(FileStamp* stamp) override;
  IoStatus Sync() override;
  // The kernel starts writing the file's dirty pages (sync_file_range); a failure is left
  // to the Sync that follows.
  void StartWriteBack() override;
  IoStatus Close() override;

 private:
  ssize_t AppendWrite(const void* buffer, size_t size);
  // Where the `written` bytes of the append just made landed, from the kernel's position of
  // the file, which stands right after them; position_ follows.
  IoStatus AskLanding(ssize_t written, int64_t* offset);
  bool LaterChangesShowIn(const FileStamp& stamp);
  // Stamp, with the notices read (`read_notices`) or as the queue's last read told them.
  // Without `times_wanted` (the look right after this run's own write), a watched file's
  // stamp is taken without its times.
  IoStatus Look(FileStamp* stamp, bool read_notices, bool times_wanted);

  int fd_;
  OpenMode mode_;
  int64_t position_ = 0;
  bool stamp_clock_known_ = false;
  StampClock stamp_clock_;
  StampEvidence stamp_evidence_;
  std::optional<int64_t> settled_change_ns_;
  ChangeNotices notices_;
  uint64_t notice_count_ = 0;
  std::optional<FileStamp> last_stamp_;  // while watched: the last look's
};

}  // namespace loftwick
