// The kernel's notices of changes to one open file (inotify), for files whose writers all
// run on this machine.
//
// Every write, cut, change of its times or permissions, rename and removal of the file,
// by any process of this machine, leaves a notice, whatever the fineness of the file's
// time stamps. A look that finds no notice since the last one thus proves that the file
// is as that look left it, at the cost of one read that returns at once; the file's own
// stamp need not be taken. Writers on other machines (a network share) leave none: such
// files are not watched.
//
// The watch goes through an instance taken from the pool of the file system the file was
// opened on, the only watch in it while the file watches; the watch is removed and the
// instance given back when the file stops watching. A look counts the notices of its own
// watch only: what an earlier watch of the same instance left is not the file's. A queue
// that overflowed may have dropped the file's notices: that counts as a change.
#pragma once

#include <memory>
#include <utility>

#include "platform/change_notice_pool_posix.h"

namespace loftwick {

class ChangeNotices {
 public:
  explicit ChangeNotices(std::shared_ptr<ChangeNoticePool> pool) : pool_(std::move(pool)) {}
  ~ChangeNotices();
  ChangeNotices(const ChangeNotices&) = delete;
  ChangeNotices& operator=(const ChangeNotices&) = delete;

  // Starts watching the file open as `fd`; false when the kernel will not (no inotify, its
  // limits reached): the file is then not watched.
  bool Watch(int fd);
  bool watching() const { return instance_ >= 0; }
  // Takes the notices that came since the last look: true when there were any. A watch
  // that ends (the file's last name removed, the queue overflowed, a failed read) is
  // given up: the look reports a change, and the file is not watched from then on.
  bool ChangedSinceLastLook();
  // Ends the watch; the file is not watched from then on.
  void Stop();

 private:
  // Ends the watch; the instance goes back to the pool when it can serve another watch.
  void EndWatch(bool instance_reusable);

  std::shared_ptr<ChangeNoticePool> pool_;
  int instance_ = -1;
  int watch_ = -1;
};

}  // namespace loftwick
