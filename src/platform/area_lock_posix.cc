/*
 * Keeps runs apart with a non-blocking exclusive flock on one file per area. TryTake gives up the
 * lock of another area, opens the file through OpenLockFile and locks it; from then on the open
 * descriptor in fd_ is the lock, and held_ tells whose it is. An object holds one lock at most.
 * True with `problem` set means going on without a lock, so the caller must look at both.
 */
#include "platform/area_lock_posix.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace loftwick {
namespace {

// Reading is enough for flock. O_CLOEXEC keeps a program started by this process from inheriting
// the descriptor, and the lock with it.
constexpr int kOpenFlags = O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW;

std::string ErrnoText(int error) {
  return std::generic_category().message(error);
}

bool IsWritableDirectory(const std::string& path) {
  struct stat info {};
  // Write and search permission are both needed to make a file in a directory.
  return !path.empty() && path.front() == '/' && stat(path.c_str(), &info) == 0 &&
         S_ISDIR(info.st_mode) && access(path.c_str(), W_OK | X_OK) == 0;
}

int OpenRetrying(const char* path, int flags, mode_t mode = 0) {
  int fd;
  do {
    fd = open(path, flags, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

}  // namespace

std::vector<std::string> LockDirectoryCandidates() {
  std::vector<std::string> candidates = {"/run/lock"};
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) candidates.emplace_back(runtime);
  candidates.emplace_back("/tmp");
  return candidates;
}

std::string ChooseLockDirectory(const std::vector<std::string>& candidates) {
  for (const std::string& candidate : candidates) {
    if (IsWritableDirectory(candidate)) return candidate;
  }
  return "";
}

std::string PosixAreaLock::LockPath(uint64_t dir_identity) const {
  char name[64];
  std::snprintf(name, sizeof name, "/loftwick-area-%016" PRIx64 ".lock", dir_identity);
  return directory_ + name;
}

// An existing lock file is opened without O_CREAT: in a sticky directory such as /run/lock
// the kernel refuses O_CREAT on a file another user made. A missing one is made, readable
// by all; one made meanwhile by another run is then opened as it is.
int PosixAreaLock::OpenLockFile(const std::string& path, std::string* problem) const {
  // A file may vanish or appear between the two opens. EEXIST after ENOENT means another run has
  // just made it, so the next round opens that one; the limit keeps this from looping for ever.
  for (int attempt = 0; attempt < 3; ++attempt) {
    int fd = OpenRetrying(path.c_str(), kOpenFlags);
    if (fd < 0 && errno == ENOENT) {
      fd = OpenRetrying(path.c_str(), kOpenFlags | O_CREAT | O_EXCL, 0644);
      if (fd < 0 && errno == EEXIST) continue;
      if (fd >= 0) (void)fchmod(fd, 0644);  // readable by all, whatever the umask
    }
    if (fd < 0) {
      *problem = "cannot open the area lock " + path + ": " + ErrnoText(errno);
      return -1;
    }
    // Asked of the open descriptor, not the path, so the file checked is the very one that gets
    // locked. A directory, for one, opens for reading but is turned away here.
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
      close(fd);
      *problem = "the area lock " + path + " is not a regular file";
      return -1;
    }
    return fd;
  }
  *problem = "cannot open the area lock " + path + ": it keeps disappearing";
  return -1;
}

bool PosixAreaLock::TryTake(uint64_t dir_identity, std::string* problem) {
  problem->clear();
  // Without this, Release would open a gap in which another run could take the area.
  if (fd_ >= 0 && held_ == dir_identity) return true;
  Release();
  if (directory_.empty()) {
    *problem =
        "no directory for the area lock (/run/lock, $XDG_RUNTIME_DIR, /tmp): entering "
        "files without it";
    return true;
  }
  const std::string path = LockPath(dir_identity);
  const int fd = OpenLockFile(path, problem);
  if (fd < 0) {
    *problem += ": entering files without it";
    return true;
  }
  int result;
  do {
    result = flock(fd, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result != 0) {
    // Saved because close may change errno. EWOULDBLOCK alone means that another holder has the
    // lock.
    const int error = errno;
    close(fd);
    if (error == EWOULDBLOCK) return false;
    *problem = "cannot lock " + path + ": " + ErrnoText(error) + ": entering files without it";
    return true;
  }
  fd_ = fd;
  held_ = dir_identity;
  return true;
}

void PosixAreaLock::Release() {
  if (fd_ < 0) return;
  close(fd_);  // the lock goes with the descriptor
  // Makes a second call do nothing, as when the destructor follows an explicit Release.
  fd_ = -1;
  held_ = 0;
}

}  // namespace loftwick
