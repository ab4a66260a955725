// The area lock on this machine: an flock on a file of LOFTWICK's own, one for each .dir
// file, named by the .dir file's identity (its device and inode), kept beside the .dir
// file: ".loftwick-area-<16 hex digits>.lock". Only those who may create files in the .dir
// file's directory (who may replace the .dir file itself) can create it, so no other user
// of the machine can plant one; the name begins with "." and is no 8.3 name, so neither
// the directory search nor a scan of an area whose .dir file stands in its own directory
// takes it for a file. Where that directory takes no new file (read-only, immutable), the
// lock file is kept in a directory of LOFTWICK's own, /run/lock/loftwick, made by the first
// run that needs it and taken only as a directory (no link) of root or of the user running
// that no other user may write to.
//
// A lock file is opened without following a symbolic link and without waiting on a FIFO,
// and is taken only as a regular file that gives no access to other users (so none of them
// can open it to hold the lock) and belongs to root, to the user running, or to the owner of
// the .dir file (or, where the .dir file is writable by its group, is of that group). A lock
// file made by this run gets the .dir file's owner and group (as root) and the access of the
// .dir file's owner, and of its group where the group may write the .dir file: so root's
// runs from cron and the sysop's from a login share it. Anything else is kRefused, naming
// the file and why: the lock never fails open. The files are never removed (removing one
// races with the next run that opens it). The lock ends with the process: a LOFTWICK killed
// leaves no stale lock.
#pragma once

#include <cstdint>
#include <string>

#include "platform/area_lock.h"
#include "platform/created_file_notice.h"

namespace loftwick {

inline constexpr char kOwnLockDirectory[] = "/run/lock/loftwick";

class PosixAreaLock : public AreaLock {
 public:
  // `own_directory`: where lock files go when the .dir file's directory takes none;
  // `created`, when given, is told of each lock file made beside a .dir file.
  explicit PosixAreaLock(std::string own_directory = kOwnLockDirectory,
                         CreatedFileNotice* created = nullptr)
      : own_directory_(std::move(own_directory)), created_(created) {}
  ~PosixAreaLock() override { Release(); }
  PosixAreaLock(const PosixAreaLock&) = delete;
  PosixAreaLock& operator=(const PosixAreaLock&) = delete;

  LockTry TryTake(const std::string& dir_native_path, uint64_t dir_identity,
                  std::string* problem) override;
  void Release() override;

  // The lock file's name for a .dir file of this identity.
  static std::string LockName(uint64_t dir_identity);
  // The lock file beside the .dir file at `dir_native_path`.
  static std::string LockPathBeside(const std::string& dir_native_path, uint64_t dir_identity);

 private:
  // The descriptor still stands for the file at the lock's path (nobody removed it).
  bool StillInPlace() const;
  // Opens the lock file beside the .dir file, or in the directory of LOFTWICK's own when
  // the .dir file's directory takes no new file; -1 with `*path` and `*cause` set.
  int OpenLock(const std::string& dir_native_path, uint64_t dir_identity, std::string* path,
               std::string* cause) const;

  std::string own_directory_;
  CreatedFileNotice* created_;
  int fd_ = -1;
  uint64_t held_ = 0;
  std::string held_path_;
};

}  // namespace loftwick
