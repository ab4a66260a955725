// The kernel's notice queues (inotify instances) that no open file watches through at the
// moment, kept for the next queue of watches (ChangeNoticeQueue) that starts.
//
// Closing an instance makes the kernel wait for a grace period (milliseconds), and setting
// up the ring that reads it costs calls of its own, which a whole disc of thousands of
// areas would pay once an area. An instance given back holds no watch; Take empties its
// queue before handing it out, so that what the last watch left is never read as a notice
// of the next. A few idle instances are kept, each with its ring; one given back beyond
// them is closed. Every instance and ring is closed on exec.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/change_notice_instance_posix.h"
#include "platform/change_notice_ring_shape.h"

namespace loftwick {

// How the notices of an instance are read.
enum class NoticeReading {
  kRingWhereGiven,  // through a ring of io_uring's (ChangeNoticeRing) where the kernel
                    // gives one, else with read()
  kReadCalls,       // with read() at each look
};

class ChangeNoticePool {
 public:
  // A file system's files watch through one queue (ChangeNoticeQueue) at a time, which
  // gives its instance back after its last watch: a few to spare.
  static constexpr size_t kIdleKept = 4;

  explicit ChangeNoticePool(NoticeReading reading = NoticeReading::kRingWhereGiven,
                            NoticeRingShape ring_shape = {})
      : reading_(reading), ring_shape_(ring_shape) {}
  ~ChangeNoticePool();
  ChangeNoticePool(const ChangeNoticePool&) = delete;
  ChangeNoticePool& operator=(const ChangeNoticePool&) = delete;

  // An instance with no watch and nothing queued: an idle one, else a new one; not valid
  // when the kernel makes none (no inotify, its limits reached). Read through a ring where
  // the pool's reading asks for one and the kernel gives it.
  NoticeInstance Take();
  // Gives back an instance whose watch was removed: kept idle, or closed when kIdleKept are
  // idle already.
  void GiveBack(NoticeInstance instance);
  // How many instances Take has made.
  int64_t instances_made() const { return instances_made_; }
  // How many rings Take has set up, and whether the kernel refused one (every instance is
  // read with read() from then on).
  int64_t rings_made() const { return rings_made_; }
  bool rings_refused() const { return rings_refused_; }

 private:
  // Gives `instance` a ring where it has none and rings are to be had.
  void ReadThroughRing(NoticeInstance* instance);

  NoticeReading reading_;
  NoticeRingShape ring_shape_;
  std::vector<NoticeInstance> idle_;
  int64_t instances_made_ = 0;
  int64_t rings_made_ = 0;
  bool rings_refused_ = false;
};

}  // namespace loftwick
