/*
 * Judges symbolic links by resolving them to real paths and testing where those lie.
 * CheckOpenedLink works on a descriptor already open, and CheckLinkAt opens one for it to judge.
 * Both pass everything until SetTree has run, while FollowInside serves directory searches and
 * needs no tree. Its refusals go into a set, so a link met repeatedly is listed once.
 */
#include "platform/link_policy_posix.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dos_error_posix.h"
#include "platform/file_posix.h"
#include "platform/native_path_posix.h"

namespace loftwick {

void LinkPolicy::SetTree(std::string real_tree) {
  bbs_tree_ = std::move(real_tree);
  tree_set_ = true;
}

IoStatus LinkPolicy::CheckOpenedLink(const std::string& native, int fd) const {
  struct stat link {};
  // lstat sees the link itself, where stat would see its target. A name it cannot find passes too.
  if (!tree_set_ || lstat(native.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) {
    return IoStatus::Ok();
  }
  // Where the open really led: the descriptor's own path, not the name looked up again.
  const std::string target = RealPath("/proc/self/fd/" + std::to_string(fd));
  struct stat info {};
  if (!target.empty() && IsInside(target, bbs_tree_) && fstat(fd, &info) == 0 &&
      S_ISREG(info.st_mode)) {
    return IoStatus::Ok();
  }
  return IoStatus::Error(kDosAccessDenied, "a symbolic link to " +
                                               (target.empty() ? "an unknown place" : target) +
                                               ", which is no regular file in the BBS's tree " +
                                               (bbs_tree_.empty() ? "(unmapped)" : bbs_tree_));
}

IoStatus LinkPolicy::CheckLinkAt(const std::string& native) const {
  struct stat link {};
  if (!tree_set_ || lstat(native.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) {
    return IoStatus::Ok();
  }
  // O_NONBLOCK keeps a link to a FIFO from holding up this trial open until a writer comes.
  const int fd = OpenRetrying(native, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    return IoStatus::Error(kDosAccessDenied, "a symbolic link that leads to no file (" +
                                                 ErrnoText(errno) +
                                                 "), which is no regular file in the BBS's tree");
  }
  const IoStatus status = CheckOpenedLink(native, fd);
  // Closed only after the check, which finds the target through the open descriptor.
  close(fd);
  return status;
}

bool LinkPolicy::FollowInside(const std::string& directory, const std::string& link,
                              const std::string& path, struct stat* info) {
  const std::string target = RealPath(link);
  if (target.empty()) return false;  // leads nowhere: missing, as a DOS program sees it
  // The directory is resolved as well, so one that is itself reached through a link compares
  // correctly.
  if (!IsInside(target, RealPath(directory))) {
    refusals_.insert(path + " (" + link + ") is a symbolic link to " + target +
                     ", outside the area's directory: taken as missing");
    return false;
  }
  return stat(target.c_str(), info) == 0;
}

}  // namespace loftwick
