// The kernel's notices of changes to one open file (inotify), for files whose writers all
// run on this machine.
//
// Every write, cut, change of its times or permissions, rename and removal of the file,
// by any process of this machine, leaves a notice, whatever the fineness of the file's
// time stamps. A look that finds no notice since the last one thus proves that the file
// is as that look left it, at the cost of one read that returns at once (none where a
// ring reads the queue); the file's own stamp need not be taken. Writers on other
// machines (a network share) leave none: such files are not watched.
//
// The watch goes through a queue that the other open files of the same file system watch
// through as well (ChangeNoticeQueue): a look reads it for all of them, and a look at
// another file right after may take what that read told it without a read of its own. A
// look counts the notices of its own watch only. A queue that overflowed may have dropped
// the file's notices: that counts as a change, and the watch is given up.
#pragma once

#include <memory>
#include <utility>

#include "platform/change_notice_queue_posix.h"

namespace loftwick {

class ChangeNotices {
 public:
  // Watches through `queue`, shared with other files.
  explicit ChangeNotices(std::shared_ptr<ChangeNoticeQueue> queue) : queue_(std::move(queue)) {}
  ~ChangeNotices();
  ChangeNotices(const ChangeNotices&) = delete;
  ChangeNotices& operator=(const ChangeNotices&) = delete;

  // Starts watching the file open as `fd`; false when the kernel will not (no inotify, its
  // limits reached): the file is then not watched.
  bool Watch(int fd);
  bool watching() const { return watcher_ >= 0; }
  // Reads the queue and takes the notices that came since the last look: true when there
  // were any. A watch that ends (the file's last name removed, the queue overflowed, a
  // failed read) is given up: the look reports a change, and the file is not watched from
  // then on.
  bool ChangedSinceLastLook();
  // The same, from what the queue's last read told (for this file or another): no read.
  bool ChangedAsLastReadTold();
  // Ends the watch; the file is not watched from then on.
  void Stop();

 private:
  // What the queue's reads told this watch since the last look: true for a change. A
  // watch that ended is stopped.
  bool TakeWhatTheQueueTold();

  std::shared_ptr<ChangeNoticeQueue> queue_;
  int watcher_ = -1;
};

}  // namespace loftwick
