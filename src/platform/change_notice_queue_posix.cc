#include "platform/change_notice_queue_posix.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <string>

namespace loftwick {
namespace {

// What any other program's change to the file leaves: its bytes or length (a write, a
// cut), its times or permissions, its link count (a name of it removed or renamed over),
// and the file itself moved or removed.
constexpr uint32_t kChanges = IN_MODIFY | IN_ATTRIB | IN_MOVE_SELF | IN_DELETE_SELF;
// Notices after which a watch tells no more: the file is gone or the watch removed.
constexpr uint32_t kWatchEnds = IN_DELETE_SELF | IN_IGNORED;

}  // namespace

ChangeNoticeQueue::~ChangeNoticeQueue() {
  EndAll(true);
}

int ChangeNoticeQueue::Watch(int fd) {
  if (instance_ < 0) instance_ = pool_->Take();
  if (instance_ < 0) return -1;
  // The open file itself, through its descriptor's name: not whatever file its path
  // names later. A file watched already gives the same watch.
  const std::string own_name = "/proc/self/fd/" + std::to_string(fd);
  const int wd = inotify_add_watch(instance_, own_name.c_str(), kChanges);
  if (wd < 0) {
    ReleaseInstanceWhenIdle();
    return -1;
  }
  size_t slot = 0;
  while (slot < watchers_.size() && watchers_[slot].in_use) ++slot;
  if (slot == watchers_.size()) watchers_.emplace_back();
  watchers_[slot] = Watcher{true, wd, false, false};
  return static_cast<int>(slot);
}

void ChangeNoticeQueue::Stop(int watcher) {
  if (watcher < 0 || static_cast<size_t>(watcher) >= watchers_.size()) return;
  Watcher& stopped = watchers_[static_cast<size_t>(watcher)];
  if (!stopped.in_use) return;
  const int wd = stopped.wd;
  const bool ended = stopped.ended;
  stopped = Watcher{};
  // EINVAL: the kernel had removed the watch already (the file gone).
  if (!ended && instance_ >= 0 && !WatchInUse(wd) && inotify_rm_watch(instance_, wd) != 0 &&
      errno != EINVAL) {
    EndAll(false);
  }
  ReleaseInstanceWhenIdle();
}

void ChangeNoticeQueue::Read() {
  if (instance_ < 0) return;
  alignas(inotify_event) char buffer[4096];
  for (;;) {
    const ssize_t n = read(instance_, buffer, sizeof buffer);
    ++reads_;
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) return;
    if (n <= 0) {
      EndAll(false);
      return;
    }
    for (ssize_t at = 0; at < n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      // Dropped notices name no watch: any of them may have been any file's.
      if ((event->mask & IN_Q_OVERFLOW) != 0) {
        EndAll(true);
        return;
      }
      Deliver(event->wd, (event->mask & kWatchEnds) != 0);
    }
    // Room was left for one more notice of a file (it names nothing): the kernel had no
    // more. One that comes now is the next read's.
    if (static_cast<size_t>(n) + sizeof(inotify_event) <= sizeof buffer) return;
  }
}

ChangeNoticeQueue::Told ChangeNoticeQueue::Take(int watcher) {
  if (watcher < 0 || static_cast<size_t>(watcher) >= watchers_.size()) return Told::kEnded;
  Watcher& asked = watchers_[static_cast<size_t>(watcher)];
  if (!asked.in_use || asked.ended) return Told::kEnded;
  const bool changed = asked.changed;
  asked.changed = false;
  return changed ? Told::kChanged : Told::kNothing;
}

void ChangeNoticeQueue::Deliver(int wd, bool watch_removed) {
  for (Watcher& watcher : watchers_) {
    if (!watcher.in_use || watcher.ended || watcher.wd != wd) continue;
    watcher.changed = true;
    watcher.ended = watch_removed;
  }
}

void ChangeNoticeQueue::EndAll(bool instance_reusable) {
  if (instance_ < 0) return;
  bool removed = true;
  for (Watcher& watcher : watchers_) {
    if (!watcher.in_use || watcher.ended) continue;
    watcher.changed = true;
    watcher.ended = true;
    if (inotify_rm_watch(instance_, watcher.wd) != 0 && errno != EINVAL) removed = false;
  }
  if (instance_reusable && removed) {
    pool_->GiveBack(instance_);
  } else {
    close(instance_);
  }
  instance_ = -1;
}

bool ChangeNoticeQueue::WatchInUse(int wd) const {
  for (const Watcher& watcher : watchers_) {
    if (watcher.in_use && !watcher.ended && watcher.wd == wd) return true;
  }
  return false;
}

void ChangeNoticeQueue::ReleaseInstanceWhenIdle() {
  if (instance_ < 0) return;
  for (const Watcher& watcher : watchers_) {
    if (watcher.in_use && !watcher.ended) return;
  }
  pool_->GiveBack(instance_);
  instance_ = -1;
}

}  // namespace loftwick
