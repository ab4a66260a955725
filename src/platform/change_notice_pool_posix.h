// The kernel's notice queues (inotify instances) that no open file watches through at the
// moment, kept for the next queue of watches (ChangeNoticeQueue) that starts.
//
// Closing an instance makes the kernel wait for a grace period (milliseconds), which a whole
// disc of thousands of areas would pay once an area. An instance given back holds no watch;
// Take empties its queue before handing it out, so that what the last watch left is never
// read as a notice of the next. A few idle instances are kept; one given back beyond them
// is closed. Every instance is closed on exec.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace loftwick {

class ChangeNoticePool {
 public:
  // A file system's files watch through one queue (ChangeNoticeQueue) at a time, which
  // gives its instance back after its last watch: a few to spare.
  static constexpr size_t kIdleKept = 4;

  ChangeNoticePool() = default;
  ~ChangeNoticePool();
  ChangeNoticePool(const ChangeNoticePool&) = delete;
  ChangeNoticePool& operator=(const ChangeNoticePool&) = delete;

  // An instance with no watch and nothing queued: an idle one, else a new one; -1 when the
  // kernel makes none (no inotify, its limits reached).
  int Take();
  // Gives back an instance whose watch was removed: kept idle, or closed when kIdleKept are
  // idle already.
  void GiveBack(int instance);
  // How many instances Take has made.
  int64_t instances_made() const { return instances_made_; }

 private:
  std::vector<int> idle_;
  int64_t instances_made_ = 0;
};

}  // namespace loftwick
