#include "platform/change_notice_queue_posix.h"

#include <limits.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <string>
#include <utility>

#include "platform/change_notice_ring_posix.h"

namespace loftwick {
namespace {

// What any other program's change to the file leaves: its bytes or length (a write, a
// cut), its times or permissions, its link count (a name of it removed or renamed over),
// and the file itself moved or removed.
constexpr uint32_t kChanges = IN_MODIFY | IN_ATTRIB | IN_MOVE_SELF | IN_DELETE_SELF;
// Notices after which a watch tells no more: the file is gone or the watch removed.
constexpr uint32_t kWatchEnds = IN_DELETE_SELF | IN_IGNORED;
// What moves or removes a directory above the file (`mv DATA DATA.OLD`, then a restored
// DATA): the file's path may then name another file while the file itself saw no change.
// The directory's watch is shared with other files below it, so its mask is added to.
constexpr uint32_t kDirectoryMoves = IN_MOVE_SELF | IN_DELETE_SELF | IN_ONLYDIR | IN_MASK_ADD;

// The path of the file open as `fd` (its own name in /proc), or empty when it cannot be
// told.
std::string PathOfOpenFile(const std::string& own_name) {
  char target[PATH_MAX];
  const ssize_t n = readlink(own_name.c_str(), target, sizeof target);
  if (n <= 0 || static_cast<size_t>(n) >= sizeof target || target[0] != '/') return {};
  return std::string(target, static_cast<size_t>(n));
}

}  // namespace

ChangeNoticeQueue::~ChangeNoticeQueue() {
  EndAll(true);
}

int ChangeNoticeQueue::Watch(int fd) {
  if (!instance_.valid()) instance_ = pool_->Take();
  if (!instance_.valid()) return -1;
  // The open file itself, through its descriptor's name: not whatever file its path
  // names later. A file watched already gives the same watch.
  const std::string own_name = "/proc/self/fd/" + std::to_string(fd);
  const int wd = inotify_add_watch(instance_.fd(), own_name.c_str(), kChanges);
  std::vector<int> above;
  if (wd < 0 || !WatchDirectoriesAbove(PathOfOpenFile(own_name), &above)) {
    // Without the watches above, no notice proves that the path names the file still.
    if (wd >= 0 && !WatchInUse(wd)) (void)inotify_rm_watch(instance_.fd(), wd);
    ReleaseInstanceWhenIdle();
    return -1;
  }
  size_t slot = 0;
  while (slot < watchers_.size() && watchers_[slot].in_use) ++slot;
  if (slot == watchers_.size()) watchers_.emplace_back();
  watchers_[slot] = Watcher{true, wd, false, false, std::move(above)};
  return static_cast<int>(slot);
}

bool ChangeNoticeQueue::WatchDirectoriesAbove(const std::string& path, std::vector<int>* above) {
  if (path.empty()) return false;
  for (size_t slash = path.rfind('/'); slash != std::string::npos;
       slash = slash == 0 ? std::string::npos : path.rfind('/', slash - 1)) {
    const std::string directory = slash == 0 ? "/" : path.substr(0, slash);
    const int wd = inotify_add_watch(instance_.fd(), directory.c_str(), kDirectoryMoves);
    if (wd < 0) {
      for (int added : *above) {
        if (!WatchInUse(added)) (void)inotify_rm_watch(instance_.fd(), added);
      }
      above->clear();
      return false;
    }
    above->push_back(wd);
  }
  return true;
}

void ChangeNoticeQueue::Stop(int watcher) {
  if (watcher < 0 || static_cast<size_t>(watcher) >= watchers_.size()) return;
  Watcher& stopped = watchers_[static_cast<size_t>(watcher)];
  if (!stopped.in_use) return;
  std::vector<int> wds = std::move(stopped.above);
  wds.push_back(stopped.wd);
  stopped = Watcher{};
  // EINVAL: the kernel had removed the watch already (the file or the directory gone).
  for (int wd : wds) {
    if (instance_.valid() && !WatchInUse(wd) && inotify_rm_watch(instance_.fd(), wd) != 0 &&
        errno != EINVAL) {
      EndAll(false);
    }
  }
  ReleaseInstanceWhenIdle();
}

void ChangeNoticeQueue::Read() {
  if (!instance_.valid()) return;
  ++looks_;
  if (ChangeNoticeRing* ring = instance_.ring()) {
    collected_.clear();
    const int64_t calls_before = ring->calls();
    const ChangeNoticeRing::Reading reading = ring->Collect(&collected_);
    ring_calls_ += ring->calls() - calls_before;
    if (!TakeNotices(collected_.data(), collected_.size())) return;
    if (reading == ChangeNoticeRing::Reading::kGoesOn) return;
    if (reading == ChangeNoticeRing::Reading::kFailed) {
      // As a failed read: nothing more can be told.
      EndAll(false);
      return;
    }
    // The ring's read ended: what the kernel still holds is read() from now on.
    instance_.DropRing();
  }
  ReadCalls();
}

void ChangeNoticeQueue::ReadCalls() {
  alignas(inotify_event) char buffer[4096];
  for (;;) {
    const ssize_t n = read(instance_.fd(), buffer, sizeof buffer);
    ++read_calls_;
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) return;
    if (n <= 0) {
      EndAll(false);
      return;
    }
    if (!TakeNotices(buffer, static_cast<size_t>(n))) return;
    // Room was left for one more notice of a file (it names nothing): the kernel had no
    // more. One that comes now is the next read's.
    if (static_cast<size_t>(n) + sizeof(inotify_event) <= sizeof buffer) return;
  }
}

bool ChangeNoticeQueue::TakeNotices(const char* bytes, size_t size) {
  for (size_t at = 0; at + sizeof(inotify_event) <= size;) {
    inotify_event event;
    std::memcpy(&event, bytes + at, sizeof event);
    at += sizeof(inotify_event) + event.len;
    // Dropped notices name no watch: any of them may have been any file's.
    if ((event.mask & IN_Q_OVERFLOW) != 0) {
      EndAll(true);
      return false;
    }
    Deliver(event.wd, (event.mask & kWatchEnds) != 0);
  }
  return true;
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
    if (!watcher.in_use || watcher.ended) continue;
    const bool above =
        std::find(watcher.above.begin(), watcher.above.end(), wd) != watcher.above.end();
    if (watcher.wd != wd && !above) continue;
    watcher.changed = true;
    // A directory above moved: from now on only a look at the path tells what it names.
    watcher.ended = watch_removed || above;
  }
}

void ChangeNoticeQueue::EndAll(bool instance_reusable) {
  if (!instance_.valid()) return;
  bool removed = true;
  for (Watcher& watcher : watchers_) {
    if (!watcher.in_use || watcher.ended) continue;
    watcher.changed = true;
    watcher.ended = true;
    if (inotify_rm_watch(instance_.fd(), watcher.wd) != 0 && errno != EINVAL) removed = false;
    for (int wd : watcher.above) {
      if (inotify_rm_watch(instance_.fd(), wd) != 0 && errno != EINVAL) removed = false;
    }
  }
  if (instance_reusable && removed) {
    pool_->GiveBack(std::move(instance_));
  }
  instance_.Close();
}

bool ChangeNoticeQueue::WatchInUse(int wd) const {
  for (const Watcher& watcher : watchers_) {
    if (!watcher.in_use || watcher.ended) continue;
    if (watcher.wd == wd ||
        std::find(watcher.above.begin(), watcher.above.end(), wd) != watcher.above.end()) {
      return true;
    }
  }
  return false;
}

void ChangeNoticeQueue::ReleaseInstanceWhenIdle() {
  if (!instance_.valid()) return;
  for (const Watcher& watcher : watchers_) {
    if (watcher.in_use && !watcher.ended) return;
  }
  pool_->GiveBack(std::move(instance_));
  instance_ = NoticeInstance();
}

}  // namespace loftwick
