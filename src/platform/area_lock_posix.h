// The area lock on this machine: an flock on a file of LOFTWICK's own, one for each .dir
// file, named by the .dir file's identity (its device and inode): loftwick-area-<16 hex
// digits>.lock. Every LOFTWICK of the machine, whatever user runs it, must look in the
// same place, so the files are kept in /run/lock, which every user may write to; where
// it is missing or not writable, in $XDG_RUNTIME_DIR, then in /tmp. The files are never
// removed (removing a lock file races with the next run that opens it): /run/lock is
// emptied at every boot.
//
// A lock file is opened without following a symbolic link and must be a regular file;
// it is made readable by every user, and a run only reads it, so a lock file made by one
// user is locked by the runs of all others too. The lock ends with the process: a
// LOFTWICK killed leaves no stale lock.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/area_lock.h"

namespace loftwick {

// The directory the lock files are kept in: the first of `candidates` that is an
// absolute path of a directory this process may write to; "" when none is.
std::string ChooseLockDirectory(const std::vector<std::string>& candidates);
// /run/lock, $XDG_RUNTIME_DIR (when set), /tmp.
std::vector<std::string> LockDirectoryCandidates();

class PosixAreaLock : public AreaLock {
 public:
  // `directory`: where the lock files are kept ("" when there is none).
  explicit PosixAreaLock(std::string directory) : directory_(std::move(directory)) {}
  ~PosixAreaLock() override { Release(); }
  PosixAreaLock(const PosixAreaLock&) = delete;
  PosixAreaLock& operator=(const PosixAreaLock&) = delete;

  bool TryTake(uint64_t dir_identity, std::string* problem) override;
  void Release() override;

  // The lock file for a .dir file of this identity.
  std::string LockPath(uint64_t dir_identity) const;

 private:
  // Opens the lock file, making it when it is not there; -1 with `problem` set.
  int OpenLockFile(const std::string& path, std::string* problem) const;

  std::string directory_;
  int fd_ = -1;
  uint64_t held_ = 0;
};

}  // namespace loftwick
