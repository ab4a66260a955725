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
// Notices after which the watch tells no more: the file is gone, the watch removed, or
// notices were dropped.
constexpr uint32_t kWatchEnds = IN_DELETE_SELF | IN_IGNORED | IN_Q_OVERFLOW;

}  // namespace

ChangeNotices::~ChangeNotices() {
  Stop();
}

bool ChangeNotices::Watch(int fd) {
  Stop();
  notices_fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (notices_fd_ < 0) return false;
  // The open file itself, through its descriptor's name: not whatever file its path
  // names later.
  const std::string own_name = "/proc/self/fd/" + std::to_string(fd);
  if (inotify_add_watch(notices_fd_, own_name.c_str(), kChanges) < 0) {
    Stop();
    return false;
  }
  return true;
}

bool ChangeNotices::ChangedSinceLastLook() {
  if (notices_fd_ < 0) return true;
  alignas(inotify_event) char buffer[4096];
  bool changed = false;
  for (;;) {
    const ssize_t n = read(notices_fd_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) return changed;
    if (n <= 0) {
      Stop();
      return true;
    }
    changed = true;
    for (ssize_t at = 0; at < n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      if ((event->mask & kWatchEnds) != 0) {
        Stop();
        return true;
      }
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
    // Room was left for one more notice of the file itself (it names nothing): the
    // kernel had no more. One that comes now is the next look's.
    if (static_cast<size_t>(n) + sizeof(inotify_event) <= sizeof buffer) return true;
  }
}

void ChangeNotices::Stop() {
  if (notices_fd_ >= 0) close(notices_fd_);
  notices_fd_ = -1;
}

}  // namespace loftwick
