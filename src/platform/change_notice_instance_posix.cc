/*
 * Owns one inotify descriptor and its optional ring as a move-only pair, so that one object at a
 * time closes them, the ring before the descriptor.
 */
#include "platform/change_notice_instance_posix.h"

#include <unistd.h>

#include <utility>

#include "platform/change_notice_ring_posix.h"

namespace loftwick {

NoticeInstance::NoticeInstance() = default;

NoticeInstance::NoticeInstance(int fd) : fd_(fd) {}

NoticeInstance::~NoticeInstance() {
  Close();
}

// The source is left with -1 and no ring, so its destructor closes nothing.
NoticeInstance::NoticeInstance(NoticeInstance&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), ring_(std::move(other.ring_)) {}

NoticeInstance& NoticeInstance::operator=(NoticeInstance&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = std::exchange(other.fd_, -1);
    ring_ = std::move(other.ring_);
  }
  return *this;
}

void NoticeInstance::set_ring(std::unique_ptr<ChangeNoticeRing> ring) {
  ring_ = std::move(ring);
}

void NoticeInstance::DropRing() {
  ring_.reset();
}

void NoticeInstance::Close() {
  // The ring holds the instance open for its read: it goes first.
  ring_.reset();
  // The -1 set after this makes a second Close, such as the destructor's, do nothing.
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

}  // namespace loftwick
