// One queue of the kernel's notices of changes (an inotify instance) that the open files of
// a file system watch through together: one read takes what the kernel told of all of
// them. An upload looks at its .dir file and at its long-description store one right
// after the other; through one queue the second look costs no call.
//
// Each watcher is one open file's watch. A read hands every notice to the watchers of the
// file it names (two open files of one file share the kernel's watch, and each gets the
// notice); a notice of a watch no watcher holds (one that an instance taken from the pool
// held before) is nobody's. The directories above each file are watched as well: one of
// them moved or removed ends the watch, since the file's path may name another file then.
// A queue that overflowed may have dropped any file's notices, and one that cannot be read
// tells nothing more: every watch is then given up. The instance comes from the pool at
// the first watch and goes back to it after the last.
//
// Where the pool reads the instance through a ring (ChangeNoticeRing), a look at the queue
// makes no system call unless another process's change waits to be brought in; where the
// ring's read ends for good, the look reads the instance with read() from then on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/change_notice_instance_posix.h"
#include "platform/change_notice_pool_posix.h"

namespace loftwick {

class ChangeNoticeQueue {
 public:
  explicit ChangeNoticeQueue(std::shared_ptr<ChangeNoticePool> pool) : pool_(std::move(pool)) {}
  ~ChangeNoticeQueue();
  ChangeNoticeQueue(const ChangeNoticeQueue&) = delete;
  ChangeNoticeQueue& operator=(const ChangeNoticeQueue&) = delete;

  // What the reads told one watcher since it last asked.
  enum class Told {
    kNothing,
    kChanged,
    kEnded,  // its watch was given up (the file's last name removed, the queue overflowed
             // or failed): a change, after which the file is not watched
  };

  // Starts a watch of the file open as `fd`: the watcher's number, or -1 when the kernel
  // will not watch it (no inotify, its limits reached).
  int Watch(int fd);
  // Ends the watcher's watch; its number may be handed out again.
  void Stop(int watcher);
  // Takes every notice the kernel queued, for every watcher: a look at the ring, or one
  // read, unless the kernel has more than fit in it.
  void Read();
  // What the reads told `watcher` since it last asked (no read of its own); asking clears
  // it, except that an ended watch stays ended.
  Told Take(int watcher);
  // How many times Read looked at the kernel's queue, and how many system calls those
  // looks made (reads, entries into the ring).
  int64_t looks() const { return looks_; }
  int64_t calls() const { return read_calls_ + ring_calls_; }
  // Whether the instance is read through a ring at the moment.
  bool read_through_ring() const { return instance_.ring() != nullptr; }

 private:
  struct Watcher {
    bool in_use = false;
    int wd = -1;
    bool changed = false;
    bool ended = false;
    std::vector<int> above;  // the watches of the directories above the file, up to "/"
  };

  // Watches each directory of `path` above the file, into `above`; false (none kept) when
  // the path is not known or one of them cannot be watched.
  bool WatchDirectoriesAbove(const std::string& path, std::vector<int>* above);

  // Reads the instance with read() until the kernel holds no more.
  void ReadCalls();
  // Hands the notices in `bytes` to their watchers: false when they ended every watch.
  bool TakeNotices(const char* bytes, size_t size);
  void Deliver(int wd, bool watch_removed);
  // Gives up every watch: the instance goes back to the pool when it can serve another
  // watch, else it is closed.
  void EndAll(bool instance_reusable);
  bool WatchInUse(int wd) const;
  void ReleaseInstanceWhenIdle();

  std::shared_ptr<ChangeNoticePool> pool_;
  NoticeInstance instance_;
  std::vector<Watcher> watchers_;
  std::vector<char> collected_;  // the notices a look took from the ring
  int64_t looks_ = 0;
  int64_t read_calls_ = 0;
  int64_t ring_calls_ = 0;
};

}  // namespace loftwick
