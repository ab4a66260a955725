/*
 * Lends out inotify instances and keeps a few returned ones for reuse. Take drains the idle
 * instance given back last, or makes a new one when none can be drained, and then tries to attach
 * a ring. GiveBack stores the instance or lets it close.
 */
#include "platform/change_notice_pool_posix.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/change_notice_ring_posix.h"

namespace loftwick {
namespace {

// Reads every notice the instance holds and drops it: true once it holds none, false when
// it cannot be read.
bool Drained(NoticeInstance* instance) {
  if (instance->ring() != nullptr) {
    std::vector<char> dropped;
    const ChangeNoticeRing::Reading reading = instance->ring()->Collect(&dropped);
    if (reading == ChangeNoticeRing::Reading::kGoesOn) return true;
    if (reading == ChangeNoticeRing::Reading::kFailed) return false;
    instance->DropRing();
  }
  alignas(inotify_event) char buffer[4096];
  for (;;) {
    const ssize_t n = read(instance->fd(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    // Take makes instances with IN_NONBLOCK, so an empty queue ends the loop here instead of
    // blocking the read.
    if (n < 0 && errno == EAGAIN) return true;
    if (n <= 0) return false;
  }
}

}  // namespace

ChangeNoticePool::~ChangeNoticePool() = default;

NoticeInstance ChangeNoticePool::Take() {
  while (!idle_.empty()) {
    NoticeInstance instance = std::move(idle_.back());
    idle_.pop_back();
    if (!Drained(&instance)) continue;  // closed as it goes
    ReadThroughRing(&instance);
    return instance;
  }
  NoticeInstance instance(inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
  if (!instance.valid()) return instance;
  ++instances_made_;
  ReadThroughRing(&instance);
  return instance;
}

void ChangeNoticePool::GiveBack(NoticeInstance instance) {
  if (!instance.valid()) return;
  // With four idle already, a fifth is not stored and closes when the parameter is destroyed.
  if (idle_.size() < kIdleKept) idle_.push_back(std::move(instance));
}

void ChangeNoticePool::ReadThroughRing(NoticeInstance* instance) {
  if (reading_ != NoticeReading::kRingWhereGiven || rings_refused_ || instance->ring()) return;
  std::unique_ptr<ChangeNoticeRing> ring = ChangeNoticeRing::Start(instance->fd(), ring_shape_);
  if (!ring) {
    // One refusal stops further attempts by this pool; rings set up earlier stay with their
    // instances.
    rings_refused_ = true;
    return;
  }
  ++rings_made_;
  instance->set_ring(std::move(ring));
}

}  // namespace loftwick
