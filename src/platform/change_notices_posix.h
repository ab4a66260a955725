// The kernel's notices of changes to one open file (inotify), for files whose writers all
// run on this machine.
//
// Every write, cut, change of its times or permissions, rename and removal of the file,
// by any process of this machine, leaves a notice, whatever the fineness of the file's
// time stamps. A look that finds no notice since the last one thus proves that the file
// is as that look left it, at the cost of one read that returns at once; the file's own
// stamp need not be taken. Writers on other machines (a network share) leave none: such
// files are not watched.
#pragma once

#include <cstdint>

namespace loftwick {

class ChangeNotices {
 public:
  ChangeNotices() = default;
  ~ChangeNotices();
  ChangeNotices(const ChangeNotices&) = delete;
  ChangeNotices& operator=(const ChangeNotices&) = delete;

  // Starts watching the file open as `fd`; false when the kernel will not (no inotify, its
  // limits reached): the file is then not watched.
  bool Watch(int fd);
  bool watching() const { return notices_fd_ >= 0; }
  // Takes the notices that came since the last look: true when there were any. A watch
  // that ends (the file's last name removed, the queue overflowed, a failed read) is
  // given up: the look reports a change, and the file is not watched from then on.
  bool ChangedSinceLastLook();
  // Ends the watch; the file is not watched from then on.
  void Stop();

 private:
  int notices_fd_ = -1;
};

}  // namespace loftwick
