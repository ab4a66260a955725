/*
 * Turns the reopening of an area file into a notice and, for the .dir file, into a request for the
 * new file's area lock.
 */
#include "control/followed_area_files.h"

#include "control/area_lock_wait.h"
#include "output/notices.h"
#include "platform/platform.h"

namespace loftwick {

std::string ReopenedText(const std::string& path, bool created, int count) {
  std::string line = path;
  line += created ? " was deleted during the run and not restored: made anew, empty,"
                  : " was replaced during the run (another file stands at its path): opened again,";
  line += " and the records that followed went into the new file";
  if (count > 1) line += " (reopen " + std::to_string(count) + " of this file)";
  return line;
}

void FollowedAreaFiles::BetweenLooks() {
  platform_.console.CheckBreak();
}

void FollowedAreaFiles::Reopened(const std::string& path, uint64_t identity, bool created) {
  ++reopens_;
  // The map starts a new path at 0, so its first reopen counts as 1. The notice is added before
  // the lock is asked for, so it is already there when AreaHeldStop is thrown.
  notices_.Add(ReopenedText(path, created, ++reopens_by_path_[path]));
  if (path != dir_path_) return;
  Next next =
      TakeAreaLockOf(request_, dir_path_, identity, true, platform_, platform_.area_lock, notices_);
  if (!next.go_on()) throw AreaHeldStop{};
}

}  // namespace loftwick
