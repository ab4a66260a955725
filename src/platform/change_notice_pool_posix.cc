#include "platform/change_notice_pool_posix.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>

namespace loftwick {
namespace {

// Reads every notice the queue holds and drops it: true once the queue is empty, false
// when it cannot be read.
bool Drained(int instance) {
  alignas(inotify_event) char buffer[4096];
  for (;;) {
    const ssize_t n = read(instance, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) return true;
    if (n <= 0) return false;
  }
}

}  // namespace

ChangeNoticePool::~ChangeNoticePool() {
  for (int instance : idle_) close(instance);
}

int ChangeNoticePool::Take() {
  while (!idle_.empty()) {
    const int instance = idle_.back();
    idle_.pop_back();
    if (Drained(instance)) return instance;
    close(instance);
  }
  const int instance = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (instance >= 0) ++instances_made_;
  return instance;
}

void ChangeNoticePool::GiveBack(int instance) {
  if (instance < 0) return;
  if (idle_.size() < kIdleKept) {
    idle_.push_back(instance);
  } else {
    close(instance);
  }
}

}  // namespace loftwick
