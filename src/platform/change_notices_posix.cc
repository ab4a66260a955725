/*
 * Turns what a shared queue tells one watcher into a yes or no, with a file that has no watch
 * counted as changed.
 */
#include "platform/change_notices_posix.h"

namespace loftwick {

ChangeNotices::~ChangeNotices() {
  Stop();
}

bool ChangeNotices::Watch(int fd) {
  // A watcher still held is ended first; otherwise its number would be overwritten and could no
  // longer be stopped.
  Stop();
  watcher_ = queue_->Watch(fd);
  return watching();
}

bool ChangeNotices::ChangedSinceLastLook() {
  if (!watching()) return true;
  queue_->Read();
  return TakeWhatTheQueueTold();
}

bool ChangeNotices::ChangedAsLastReadTold() {
  if (!watching()) return true;
  return TakeWhatTheQueueTold();
}

bool ChangeNotices::TakeWhatTheQueueTold() {
  const ChangeNoticeQueue::Told told = queue_->Take(watcher_);
  if (told == ChangeNoticeQueue::Told::kEnded) Stop();
  return told != ChangeNoticeQueue::Told::kNothing;
}

void ChangeNotices::Stop() {
  if (!watching()) return;
  queue_->Stop(watcher_);
  watcher_ = -1;
}

}  // namespace loftwick
