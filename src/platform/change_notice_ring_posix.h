// Reads one inotify instance through io_uring: one read the kernel repeats of itself
// (a multishot read) into buffers the ring is given, so that the notices of a change wait
// in memory and a look at them is a look at the ring's completions, with no system call.
//
// When the run itself writes a watched file, the kernel queues the read's completion as
// work for the task that set the ring up and runs it as that write returns to user space:
// its notice is in the ring right after the write. When another process writes, its wake
// of the read sets the ring's flag that work waits (IORING_SQ_TASKRUN, asked for at setup)
// before its write returns; a look that finds the flag set enters the kernel once to run
// the work. So a look right after any change on this machine sees its notice, as a read of
// the instance would.
//
// The work runs on the ring's own task only: the program's one thread. A child process
// that inherits the ring gets no completions of its own writes: its looks tell it that
// the ring cannot be trusted there (a page of the ring's own reads as zeros in a forked
// child), and leave the ring, its queues and its read to the parent.
//
// The read ends when its buffers run out (it is set again once they are handed back), or
// when the kernel refuses it (before 6.7 the kernel does not know it) or fails it: the
// instance is then read with read(), which finds every notice the ring did not take.
#pragma once

#include <liburing.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/change_notice_ring_shape.h"

namespace loftwick {

class ChangeNoticeRing {
 public:
  // A ring reading `instance`, or null when the kernel gives none (no io_uring, a
  // container's filter or kernel.io_uring_disabled, no repeated read): the instance is
  // then read with read(). The ring's descriptor is closed on exec.
  static std::unique_ptr<ChangeNoticeRing> Start(int instance, NoticeRingShape shape = {});
  ~ChangeNoticeRing();
  ChangeNoticeRing(const ChangeNoticeRing&) = delete;
  ChangeNoticeRing& operator=(const ChangeNoticeRing&) = delete;

  enum class Reading {
    kGoesOn,
    kEnded,   // for good: the instance is to be read with read() from now on, and holds
              // every notice the ring did not take
    kFailed,  // the ring could not tell what waits, nor end its read: what it tells
              // cannot be trusted
  };
  // Appends to `notices` the kernel's notices the read took since the last look (whole
  // inotify events, in the order the kernel queued them) and hands their buffers back.
  Reading Collect(std::vector<char>* notices);
  // How many system calls the looks made: entering the kernel to run the read's waiting
  // work, setting the read again.
  int64_t calls() const { return calls_; }

 private:
  ChangeNoticeRing(int instance, NoticeRingShape shape) : instance_(instance), shape_(shape) {}

  // One mapping holds the ring of buffers the kernel takes from (page-aligned, as the
  // kernel needs it) and the buffers after it.
  size_t RingBytes() const;
  size_t MappedBytes() const;

  // The page that tells the process that set the ring up from a child forked since.
  static size_t MarkBytes();
  bool MarkOwnProcess();
  bool SetUp();
  // Submits the read; false when the kernel takes no submission.
  bool Arm();
  // Enters the kernel where work of the read waits for this task: false when it fails.
  bool BringInWhatWaits();
  // Whether the kernel refused the read as it was submitted.
  bool RefusedAtOnce();
  // Takes one completion: its notices, and whether the read ended and may be set again.
  void TakeCompletion(const io_uring_cqe& completion, std::vector<char>* notices, bool* ended,
                      bool* set_again);
  void HandBack(unsigned buffer);
  // Ends the read, if it goes on, and waits for its last completion, appending the
  // notices that came meanwhile to `notices`: after that the kernel writes to no buffer
  // of the ring's.
  void Cancel(std::vector<char>* notices);
  // Whether this is the process that set the ring up, not a child forked since.
  bool InItsOwnProcess() const { return own_process_mark_ != nullptr && *own_process_mark_ != 0; }

  int instance_;
  NoticeRingShape shape_;
  bool ring_made_ = false;
  bool reading_ = false;
  io_uring ring_{};
  io_uring_buf_ring* buffer_ring_ = nullptr;
  char* buffers_ = nullptr;  // in the mapping, after buffer_ring_
  // A page of its own, set at setup, that the kernel gives a forked child as zeros.
  char* own_process_mark_ = nullptr;
  int64_t calls_ = 0;
};

}  // namespace loftwick
