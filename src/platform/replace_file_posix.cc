#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/replace_file.h"

namespace loftwick {
namespace {

// Gives "." for "run.json", "/" for "/run.json" and "/a" for "/a/run.json".
std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool Fail(const std::string& what, std::string* error) {
  *error = what + ": " + std::strerror(errno);
  return false;
}

// A name beside the target that no other file has: the process number and a count.
int CreateBeside(const std::string& path, std::string* temp_path) {
  // Only a name already taken leads to another try, with suffixes 0 to 99; other errors are
  // returned at once.
  for (int attempt = 0; attempt < 100; ++attempt) {
    *temp_path = path + ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(attempt);
    int fd;
    do {
      fd = open(temp_path->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

bool WriteWhole(int fd, std::string_view contents) {
  while (!contents.empty()) {
    const ssize_t n = write(fd, contents.data(), contents.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write that returns 0 sets no errno, so one is supplied for the message.
      if (n == 0) errno = ENOSPC;
      return false;
    }
    // A write may take only part of the bytes; the loop goes on with the rest.
    contents.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// The rename is on disk once the directory is.
void SyncDirectory(const std::string& directory) {
  const int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

const char* KindOf(mode_t mode) {
  if (S_ISLNK(mode)) return "a symbolic link";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "no regular file";
}

}  // namespace

bool ReplaceFile(const std::string& path, std::string_view contents, std::string* error) {
  std::string temp_path;
  const int fd = CreateBeside(path, &temp_path);
  if (fd < 0) return Fail("cannot create " + temp_path, error);
  bool written = WriteWhole(fd, contents) && fsync(fd) == 0;
  const int write_errno = errno;
  if (close(fd) != 0 && written) written = false;
  if (!written) {
    errno = write_errno;
    Fail("cannot write " + temp_path, error);
    unlink(temp_path.c_str());
    return false;
  }
  if (rename(temp_path.c_str(), path.c_str()) != 0) {
    // The message is built before unlink, which could overwrite errno.
    Fail("cannot rename " + temp_path + " to " + path, error);
    unlink(temp_path.c_str());
    return false;
  }
  SyncDirectory(DirectoryOf(path));
  return true;
}

namespace {

// What stands at `path` may be replaced by a regular file: nothing, or a regular file.
bool TargetReplaceable(const std::string& path, std::string* error) {
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode)) return true;
  if (S_ISDIR(info.st_mode)) {
    errno = EISDIR;
    return Fail("cannot replace " + path, error);
  }
  // A device, a FIFO or a socket would be replaced by a regular file (as root, /dev/null
  // itself), and a symbolic link by one that is no longer a link.
  *error = "cannot replace " + path + ": it is " + KindOf(info.st_mode) +
           ", and a report replaces only a regular file";
  return false;
}

}  // namespace

bool CanReplaceFile(const std::string& path, std::string* error) {
  const std::string directory = DirectoryOf(path);
  struct stat info;
  if (stat(directory.c_str(), &info) != 0) return Fail("cannot use " + directory, error);
  if (!S_ISDIR(info.st_mode)) {
    errno = ENOTDIR;
    return Fail("cannot use " + directory, error);
  }
  if (!TargetReplaceable(path, error)) return false;
  if (access(directory.c_str(), W_OK | X_OK) != 0)
    return Fail("cannot write in " + directory, error);
  return true;
}

}  // namespace loftwick
