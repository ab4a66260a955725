#include "platform/change_notices_posix.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace loftwick {
namespace {

// What any other program's change to the file leaves: its bytes or length (a write, a
// cut), its times or permissions, its link count (a name of it removed or renamed over),
// and the file itself moved or removed.
constexpr uint32_t kChanges = IN_MODIFY | IN_ATTRIB | IN_MOVE_SELF | IN_DELETE_SELF;
// Notices of the file's watch after which it tells no more: the file is gone or the watch
// removed.
constexpr uint32_t kWatchEnds = IN_DELETE_SELF | IN_IGNORED;

}  // namespace

ChangeNotices::~ChangeNotices() {
  Stop();
}

bool ChangeNotices::Watch(int fd) {
  Stop();
  const int instance = pool_->Take();
  if (instance < 0) return false;
  // The open file itself, through its descriptor's name: not whatever file its path
  // names later.
  const std::string own_name = "/proc/self/fd/" + std::to_string(fd);
  const int watch = inotify_add_watch(instance, own_name.c_str(), kChanges);
  if (watch < 0) {
    pool_->GiveBack(instance);
    return false;
  }
  instance_ = instance;
  watch_ = watch;
  return true;
}

bool ChangeNotices::ChangedSinceLastLook() {
  if (instance_ < 0) return true;
  alignas(inotify_event) char buffer[4096];
  bool changed = false;
  for (;;) {
    const ssize_t n = read(instance_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) return changed;
    if (n <= 0) {
      EndWatch(false);
      return true;
    }
    for (ssize_t at = 0; at < n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      // Dropped notices name no watch: any of them may have been the file's.
      if ((event->mask & IN_Q_OVERFLOW) != 0) {
        EndWatch(true);
        return true;
      }
      // A notice of the watch this instance held before: another file's.
      if (event->wd != watch_) continue;
      changed = true;
      if ((event->mask & kWatchEnds) != 0) {
        EndWatch(true);
        return true;
      }
    }
    // Room was left for one more notice of a file (it names nothing): the kernel had no
    // more. One that comes now is the next look's.
    if (static_cast<size_t>(n) + sizeof(inotify_event) <= sizeof buffer) return changed;
  }
}

void ChangeNotices::Stop() {
  EndWatch(true);
}

void ChangeNotices::EndWatch(bool instance_reusable) {
  if (instance_ < 0) return;
  // EINVAL: the kernel had removed the watch already (the file gone).
  const bool removed = inotify_rm_watch(instance_, watch_) == 0 || errno == EINVAL;
  if (instance_reusable && removed) {
    pool_->GiveBack(instance_);
  } else {
    close(instance_);
  }
  instance_ = -1;
  watch_ = -1;
}

}  // namespace loftwick
