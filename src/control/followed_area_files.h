// What program control does when the area's .dir file or its long-description store is
// opened again during an upload run because another file stands at its path now (replaced,
// or deleted and restored): one line for standard error for each reopen, and, for the .dir
// file, the area lock of the new file's identity, waited for as at the start, so that a
// LOFTWICK that started on the new file and this one never enter files at the same time.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "bbsdata/path_follow.h"

namespace loftwick {

class Notices;
struct Platform;
struct CycleRequest;

class FollowedAreaFiles : public ReopenListener {
 public:
  FollowedAreaFiles(const CycleRequest& request, std::string dir_path, Platform& platform,
                    Notices& notices)
      : request_(request), dir_path_(std::move(dir_path)), platform_(platform), notices_(notices) {}

  // A break or a signal ends the wait for a restore.
  void BetweenLooks() override;
  // Throws AreaHeldStop when the new .dir file's lock stays held past the unattended wait.
  void Reopened(const std::string& path, uint64_t identity, bool created) override;

  // The files opened again so far, all paths together.
  int reopens() const { return reopens_; }

 private:
  const CycleRequest& request_;
  const std::string dir_path_;
  Platform& platform_;
  Notices& notices_;
  std::map<std::string, int> reopens_by_path_;
  int reopens_ = 0;
};

// The line for standard error: `count` is 1 for the first reopen of `path` in the run.
std::string ReopenedText(const std::string& path, bool created, int count);

}  // namespace loftwick
