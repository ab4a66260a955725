#include "platform/area_lock_posix.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <system_error>

#include "platform/file_stamps_posix.h"

namespace loftwick {
namespace {

constexpr int kOpenFlags = O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK;

std::string ErrnoText(int error) {
  return std::generic_category().message(error);
}

int OpenRetrying(const char* path, int flags, mode_t mode = 0) {
  int fd;
  do {
    fd = open(path, flags, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "no regular file";
}

// The .dir file's group shares the lock where it may write the .dir file.
bool GroupShares(const struct stat& dir) {
  return (dir.st_mode & S_IWGRP) != 0;
}

// A new lock file gets the access (and, made by root, the owner and group) that lets every
// user who may write the .dir file take the lock, and nobody else.
void GiveNewLockFileItsOwners(int fd, const struct stat& dir) {
  const mode_t mode = GroupShares(dir) ? 0660 : 0600;
  if (geteuid() == 0) {
    (void)!fchown(fd, dir.st_uid, dir.st_gid);
  } else if (GroupShares(dir)) {
    (void)!fchown(fd, static_cast<uid_t>(-1), dir.st_gid);
  }
  (void)fchmod(fd, mode);
}

// Why the opened lock file cannot be trusted, or "" when it can: it must be a regular
// file of an expected owner that no other user may open (access left to others by a lock
// file of this user's is taken away).
std::string Distrust(int fd, const struct stat& dir) {
  struct stat info {};
  if (fstat(fd, &info) != 0) return ErrnoText(errno);
  if (!S_ISREG(info.st_mode)) return std::string("it is ") + KindOf(info.st_mode);
  const bool owner_expected = info.st_uid == 0 || info.st_uid == geteuid() ||
                              info.st_uid == dir.st_uid ||
                              (GroupShares(dir) && info.st_gid == dir.st_gid);
  if (!owner_expected) {
    return "it belongs to user " + std::to_string(info.st_uid) +
           ", who is neither root, nor the user running, nor the .dir file's owner (user " +
           std::to_string(dir.st_uid) + ")";
  }
  if ((info.st_mode & 0007) != 0) {
    if (info.st_uid != geteuid() || fchmod(fd, info.st_mode & 0770) != 0) {
      return "every user may open it, and so hold it";
    }
  }
  return "";
}

// The directory takes no new file: the lock must go elsewhere.
bool TakesNoNewFile(int error) {
  return error == EACCES || error == EPERM || error == EROFS;
}

// Opens the lock file, making it when it is not there; -1 with the cause in `cause`, and
// `*no_new_file` set when the directory takes no new file.
int OpenLockFile(const std::string& path, const struct stat& dir, std::string* cause,
                 bool* no_new_file, bool* created = nullptr) {
  *no_new_file = false;
  for (int attempt = 0; attempt < 3; ++attempt) {
    int fd = OpenRetrying(path.c_str(), kOpenFlags);
    if (fd < 0 && errno == ENOENT) {
      fd = OpenRetrying(path.c_str(), kOpenFlags | O_CREAT | O_EXCL, 0600);
      if (fd < 0 && errno == EEXIST) continue;  // made meanwhile by another run
      if (fd < 0) *no_new_file = TakesNoNewFile(errno);
      if (fd >= 0) GiveNewLockFileItsOwners(fd, dir);
      if (fd >= 0 && created != nullptr) *created = true;
    }
    if (fd < 0) {
      *cause = errno == ELOOP ? "it is a symbolic link" : ErrnoText(errno);
      return -1;
    }
    *cause = Distrust(fd, dir);
    if (cause->empty()) return fd;
    close(fd);
    return -1;
  }
  *cause = "it keeps disappearing";
  return -1;
}

// The directory of LOFTWICK's own, made when it is missing: taken only as a directory (not
// a link) of root or of the user running that no other user may write to; "" when it is
// fit, else why not.
std::string OwnDirectoryUnfit(const std::string& directory) {
  if (mkdir(directory.c_str(), 0755) == 0) {
    (void)chmod(directory.c_str(), 0755);  // whatever the umask
  } else if (errno != EEXIST) {
    return "it cannot be made: " + ErrnoText(errno);
  }
  struct stat info {};
  if (lstat(directory.c_str(), &info) != 0) return ErrnoText(errno);
  if (S_ISLNK(info.st_mode)) return "it is a symbolic link";
  if (!S_ISDIR(info.st_mode)) return std::string("it is ") + KindOf(info.st_mode);
  if (info.st_uid != 0 && info.st_uid != geteuid()) {
    return "it belongs to user " + std::to_string(info.st_uid) +
           ", who is neither root nor the user running";
  }
  if ((info.st_mode & S_IWOTH) != 0) return "every user may write to it";
  return "";
}

std::string Refusal(const std::string& path, const std::string& cause) {
  return "the area lock " + path + " cannot be taken safely (" + cause + ")";
}

}  // namespace

std::string PosixAreaLock::LockName(uint64_t dir_identity) {
  char name[64];
  std::snprintf(name, sizeof name, "loftwick-area-%016" PRIx64 ".lock", dir_identity);
  return name;
}

std::string PosixAreaLock::LockPathBeside(const std::string& dir_native_path,
                                          uint64_t dir_identity) {
  const size_t slash = dir_native_path.rfind('/');
  const std::string directory =
      slash == std::string::npos ? "" : dir_native_path.substr(0, slash + 1);
  return directory + "." + LockName(dir_identity);
}

bool PosixAreaLock::StillInPlace() const {
  struct stat held {};
  struct stat named {};
  return fstat(fd_, &held) == 0 && lstat(held_path_.c_str(), &named) == 0 &&
         held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

int PosixAreaLock::OpenLock(const std::string& dir_native_path, uint64_t dir_identity,
                            std::string* path, std::string* cause) const {
  *path = LockPathBeside(dir_native_path, dir_identity);
  struct stat dir {};
  if (stat(dir_native_path.c_str(), &dir) != 0) {
    *cause = "the .dir file " + dir_native_path + ": " + ErrnoText(errno);
    return -1;
  }
  bool no_new_file = false;
  bool created = false;
  const std::string directory = path->substr(0, path->rfind('/') + 1);
  struct stat before {};
  const bool dated = stat(directory.empty() ? "." : directory.c_str(), &before) == 0;
  const int fd = OpenLockFile(*path, dir, cause, &no_new_file, &created);
  if (created && dated && created_ != nullptr) {
    created_->NoteCreated(directory, path->substr(directory.size()), Nanoseconds(before.st_mtim));
  }
  if (fd >= 0 || !no_new_file) return fd;
  *path = own_directory_ + "/" + LockName(dir_identity);
  if (std::string unfit = OwnDirectoryUnfit(own_directory_); !unfit.empty()) {
    *cause = "the .dir file's directory takes no new file, and " + own_directory_ + ": " + unfit;
    return -1;
  }
  return OpenLockFile(*path, dir, cause, &no_new_file);
}

LockTry PosixAreaLock::TryTake(const std::string& dir_native_path, uint64_t dir_identity,
                               std::string* problem) {
  problem->clear();
  if (fd_ >= 0 && held_ == dir_identity && StillInPlace()) return LockTry::kTaken;
  Release();
  std::string path;
  std::string cause;
  const int fd = OpenLock(dir_native_path, dir_identity, &path, &cause);
  if (fd < 0) {
    *problem = Refusal(path, cause);
    return LockTry::kRefused;
  }
  int result;
  do {
    result = flock(fd, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result != 0) {
    const int error = errno;
    close(fd);
    if (error == EWOULDBLOCK) return LockTry::kHeld;
    *problem = Refusal(path, "it cannot be locked: " + ErrnoText(error));
    return LockTry::kRefused;
  }
  fd_ = fd;
  held_ = dir_identity;
  held_path_ = path;
  return LockTry::kTaken;
}

void PosixAreaLock::Release() {
  if (fd_ < 0) return;
  close(fd_);  // the lock goes with the descriptor
  fd_ = -1;
  held_ = 0;
  held_path_.clear();
}

}  // namespace loftwick
