// One inotify instance of the kernel's notices, and the ring of io_uring's that reads it
// where the kernel gives one (ChangeNoticeRing; none: read() reads it). The pool
// (ChangeNoticePool) makes and keeps them; a queue of watches (ChangeNoticeQueue) holds
// one while it has a watch.
#pragma once

#include <memory>

namespace loftwick {

class ChangeNoticeRing;

// One inotify instance, and the ring that reads it (none: read() does). Closed when
// destroyed.
class NoticeInstance {
 public:
  NoticeInstance();
  explicit NoticeInstance(int fd);
  ~NoticeInstance();
  NoticeInstance(NoticeInstance&& other) noexcept;
  NoticeInstance& operator=(NoticeInstance&& other) noexcept;

  int fd() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  ChangeNoticeRing* ring() const { return ring_.get(); }
  void set_ring(std::unique_ptr<ChangeNoticeRing> ring);
  // Ends the ring's read: read() reads the instance from now on.
  void DropRing();
  // Closes the instance; it is not valid from then on.
  void Close();

 private:
  int fd_ = -1;
  std::unique_ptr<ChangeNoticeRing> ring_;
};

}  // namespace loftwick
