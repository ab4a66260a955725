// Which symbolic links the file system follows.
//
// A file records or log lines are appended to that is a symbolic link is opened only when the link
// leads to a regular file in the BBS's tree: a link that leads anywhere else (GAMES.DIR ->
// /etc/passwd, or onto another drive) is error 5, and records are never written through
// it. Until the tree is set, such links are followed.
//
// In a directory search, a link counts as what it points to when that lies in the
// directory searched or below it; one that leads out of it (PASSWD.TXT -> /etc/passwd) is
// not found, since the BBS would offer whatever it points to for download, and is noted.
#pragma once

#include <set>
#include <string>

#include "platform/io_status.h"

struct stat;

namespace loftwick {

class LinkPolicy {
 public:
  // The BBS's tree as a real path; "" when its drive is not mapped: no link leads there.
  void SetTree(std::string real_tree);

  // Ok unless `native`, opened as `fd`, is a symbolic link that leads to no regular file
  // in the BBS's tree (error 5).
  IoStatus CheckOpenedLink(const std::string& native, int fd) const;
  // The same for the file at `native` before it is opened: ok when it is no symbolic link
  // or is missing; a link that leads to nothing is error 5 too.
  IoStatus CheckLinkAt(const std::string& native) const;

  // For the symbolic link `link` found in `directory`: true, with `info` of its target,
  // when the target lies inside; else false, with the link noted (as `path`, the name
  // searched for) when it leads outside.
  bool FollowInside(const std::string& directory, const std::string& link, const std::string& path,
                    struct stat* info);

  // One line for each symbolic link the directory search did not follow out of its
  // directory, naming the link and where it leads.
  const std::set<std::string>& refusals() const { return refusals_; }

 private:
  std::string bbs_tree_;
  bool tree_set_ = false;
  std::set<std::string> refusals_;
};

}  // namespace loftwick
