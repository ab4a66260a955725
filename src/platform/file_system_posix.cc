#include "platform/file_system_posix.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <system_error>
#include <unordered_map>

#include "platform/stamp_clock.h"

namespace loftwick {
namespace {

constexpr int kDosWriteFault = 29;
constexpr int kDosReadFault = 30;
constexpr int kDosGeneralFailure = 31;

// A directory whose last change is more recent than this may change again without its
// modification time moving (file times are coarse; FAT keeps them to two seconds), so
// its listing is read again at every look until its last change is older.
constexpr int64_t kUntrustedChangeNs = 3'000'000'000;

enum class Call { kRead, kWrite, kOther };

int DosCodeFor(int error, Call call) {
  switch (error) {
    case ENOENT:
      return kDosFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return kDosPathNotFound;
    case EMFILE:
    case ENFILE:
      return kDosTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
    case EEXIST:
    case EBUSY:
    case EAGAIN:
    case ENXIO:
    case ENODEV:
      return kDosAccessDenied;
    case EBADF:
      return kDosInvalidHandle;
    case ESPIPE:
      return kDosSeekError;
    case ENOSPC:
    case EFBIG:
    case EDQUOT:
      return kDosDiskFull;
    default:
      break;
  }
  switch (call) {
    case Call::kRead:
      return kDosReadFault;
    case Call::kWrite:
      return kDosWriteFault;
    case Call::kOther:
      break;
  }
  return kDosGeneralFailure;
}

std::string ErrnoText(int error) {
  return std::generic_category().message(error);
}

IoStatus FromErrno(int error, Call call = Call::kOther) {
  return IoStatus::Error(DosCodeFor(error, call), ErrnoText(error));
}

// A time as nanoseconds since 1970. One past April 2262 (or before 1678) does not fit in
// 64 bits: it is held at the nearest end, which is still later (or earlier) than any time
// that fits, so such a stamp never looks old enough to be trusted.
int64_t Nanoseconds(const struct timespec& time) {
  constexpr int64_t kPerSecond = 1'000'000'000;
  constexpr int64_t kLastWholeSecond = INT64_MAX / kPerSecond - 1;
  const int64_t seconds = static_cast<int64_t>(time.tv_sec);
  if (seconds > kLastWholeSecond) return INT64_MAX;
  if (seconds < -kLastWholeSecond) return INT64_MIN;
  return seconds * kPerSecond + time.tv_nsec;
}

// The wall-clock time the kernel stamps files with. It is asked of the kernel itself so
// that a faked clock in front of the C library (faketime, in end-to-end tests) does not
// make every directory look as if it had just changed.
int64_t FileTimeNow() {
  struct timespec now {};
  if (syscall(SYS_clock_gettime, CLOCK_REALTIME, &now) != 0) return 0;
  return Nanoseconds(now);
}

// The kernel's coarse clock, the one it stamps changes of files with: asked of the kernel
// itself, as FileTimeNow is.
int64_t CoarseFileTimeNow() {
  struct timespec now {};
  if (syscall(SYS_clock_gettime, CLOCK_REALTIME_COARSE, &now) != 0) return 0;
  return Nanoseconds(now);
}

// How the file system of `fd` stamps its files: the FAT family to two seconds, the file
// systems of this machine's disks and memory with the kernel's clock, and every other
// kind (network file systems, FUSE) as if another machine's clock stamped it, to two
// seconds.
StampClock StampClockOf(int fd) {
  struct statfs info {};
  if (fstatfs(fd, &info) != 0) return StampClock{2'000'000'000, false};
  switch (static_cast<uint64_t>(info.f_type)) {
    case MSDOS_SUPER_MAGIC:
    case EXFAT_SUPER_MAGIC:
      return StampClock{2'000'000'000, true};
    case EXT4_SUPER_MAGIC:
    case XFS_SUPER_MAGIC:
    case BTRFS_SUPER_MAGIC:
    case TMPFS_MAGIC:
    case RAMFS_MAGIC:
    case F2FS_SUPER_MAGIC:
    case OVERLAYFS_SUPER_MAGIC:
      return StampClock{1, true};
    default:
      return StampClock{2'000'000'000, false};
  }
}

uint64_t Identity(const struct stat& info) {
  return static_cast<uint64_t>(info.st_ino) ^
         (static_cast<uint64_t>(info.st_dev) * 0x9E3779B97F4A7C15ull);
}

// The path with every symbolic link, "." and ".." resolved; "" when it leads nowhere.
std::string RealPath(const std::string& path) {
  char* resolved = realpath(path.c_str(), nullptr);
  if (resolved == nullptr) return "";
  std::string real = resolved;
  free(resolved);
  return real;
}

// `path` lies in `directory` or below it; both are real paths.
bool IsInside(const std::string& path, const std::string& directory) {
  if (directory.empty()) return false;
  if (directory == "/") return true;
  return path.size() > directory.size() && path.compare(0, directory.size(), directory) == 0 &&
         path[directory.size()] == '/';
}

bool IsDirectory(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string Join(const std::string& directory, const std::string& name) {
  if (directory.empty()) return name;
  if (directory.back() == '/') return directory + name;
  return directory + "/" + name;
}

// The directory as a key and as an argument to opendir: no trailing "/", "." for "".
std::string DirectoryKey(std::string directory) {
  while (directory.size() > 1 && directory.back() == '/') directory.pop_back();
  return directory.empty() ? "." : directory;
}

std::string ParentOf(const std::string& path) {
  std::string trimmed = path;
  while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
  size_t slash = trimmed.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : trimmed.substr(0, slash);
}

// After ENOENT: the file is missing (2) when its directory is there, else the path (3).
IoStatus Missing(const std::string& native) {
  int code = IsDirectory(ParentOf(native)) ? kDosFileNotFound : kDosPathNotFound;
  return IoStatus::Error(code, ErrnoText(ENOENT));
}

int OpenRetrying(const std::string& path, int flags, mode_t mode = 0) {
  int fd;
  do {
    fd = open(path.c_str(), flags, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// Opened without blocking (a FIFO must not hang the open); a directory is refused. The
// flag means nothing for an ordinary file, so only other kinds have it taken off.
IoStatus CheckOpened(int fd) {
  struct stat info {};
  if (fstat(fd, &info) != 0) return FromErrno(errno);
  if (S_ISDIR(info.st_mode)) return IoStatus::Error(kDosAccessDenied, ErrnoText(EISDIR));
  if (S_ISREG(info.st_mode)) return IoStatus::Ok();
  int flags = fcntl(fd, F_GETFL);
  if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) return FromErrno(errno);
  return IoStatus::Ok();
}

class PosixFile : public File {
 public:
  PosixFile(int fd, OpenMode mode) : fd_(fd), mode_(mode) {}
  ~PosixFile() override { Close(); }

  IoStatus Seek(int64_t offset) override {
    if (fd_ < 0) return Closed();
    if (offset < 0) return IoStatus::Error(kDosSeekError, ErrnoText(EINVAL));
    position_ = offset;
    return IoStatus::Ok();
  }

  IoStatus Read(void* buffer, size_t size, size_t* got) override {
    *got = 0;
    if (fd_ < 0) return Closed();
    char* bytes = static_cast<char*>(buffer);
    while (*got < size) {
      ssize_t n = pread(fd_, bytes + *got, size - *got, position_ + static_cast<off_t>(*got));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        int error = errno;
        position_ += static_cast<int64_t>(*got);
        return FromErrno(error, Call::kRead);
      }
      if (n == 0) break;
      *got += static_cast<size_t>(n);
    }
    position_ += static_cast<int64_t>(*got);
    return IoStatus::Ok();
  }

  // One write call, so a record lands whole or, on a full disk, as one short piece.
  IoStatus Write(const void* buffer, size_t size, size_t* written) override {
    *written = 0;
    if (fd_ < 0) return Closed();
    if (mode_ == OpenMode::kReadOnly) return ReadOnly();
    if (size == 0) return IoStatus::Ok();
    bool append = mode_ == OpenMode::kLogAppend;
    ssize_t n;
    do {
      n = append ? write(fd_, buffer, size) : pwrite(fd_, buffer, size, position_);
    } while (n < 0 && errno == EINTR);
    if (n < 0) return FromErrno(errno, Call::kWrite);
    *written = static_cast<size_t>(n);
    // In append mode the bytes go to the end and the position stays where it was (a read
    // after them seeks first): no call to find out where the end is now.
    if (!append) position_ += n;
    if (*written < size) {
      return IoStatus::Error(kDosDiskFull, "only " + std::to_string(n) + " of " +
                                               std::to_string(size) +
                                               " bytes written: the disk or the file-size "
                                               "limit is full");
    }
    return IoStatus::Ok();
  }

  IoStatus AppendAtEnd(const void* buffer, size_t size, size_t* written, int64_t* offset) override {
    *written = 0;
    if (fd_ < 0) return Closed();
    if (mode_ == OpenMode::kReadOnly) return ReadOnly();
    // The kernel finds the end and writes there in one step (RWF_APPEND, or O_APPEND on
    // kernels without it); the file offset then stands after what was written, which
    // tells where it landed.
    ssize_t n = AppendWrite(buffer, size);
    int saved_errno = errno;
    off_t end = lseek(fd_, 0, SEEK_CUR);
    if (n < 0) return FromErrno(saved_errno, Call::kWrite);
    *written = static_cast<size_t>(n);
    position_ = end;
    *offset = end - n;
    if (*written < size) {
      return IoStatus::Error(kDosDiskFull, "only " + std::to_string(n) + " of " +
                                               std::to_string(size) +
                                               " bytes written: the disk or the file-size "
                                               "limit is full");
    }
    return IoStatus::Ok();
  }

  bool SharedWithOthers() const override { return true; }

  IoStatus Size(int64_t* size) override {
    *size = 0;
    if (fd_ < 0) return Closed();
    struct stat info {};
    if (fstat(fd_, &info) != 0) return FromErrno(errno);
    *size = static_cast<int64_t>(info.st_size);
    return IoStatus::Ok();
  }

  IoStatus Truncate(int64_t size) override {
    if (fd_ < 0) return Closed();
    if (mode_ == OpenMode::kReadOnly) return ReadOnly();
    if (size < 0) return IoStatus::Error(kDosSeekError, ErrnoText(EINVAL));
    int result;
    do {
      result = ftruncate(fd_, static_cast<off_t>(size));
    } while (result != 0 && errno == EINTR);
    return result == 0 ? IoStatus::Ok() : FromErrno(errno, Call::kWrite);
  }

  IoStatus Stamp(FileStamp* stamp) override {
    if (fd_ < 0) return Closed();
    struct stat info {};
    if (fstat(fd_, &info) != 0) return FromErrno(errno);
    if (!stamp_clock_known_) {
      stamp_clock_ = StampClockOf(fd_);
      stamp_clock_known_ = true;
    }
    stamp->size = static_cast<int64_t>(info.st_size);
    stamp->modified_ns = Nanoseconds(info.st_mtim);
    stamp->changed_ns = Nanoseconds(info.st_ctim);
    stamp->identity = Identity(info);
    stamp->later_changes_show = LaterChangesShowIn(*stamp);
    return IoStatus::Ok();
  }

  IoStatus Sync() override {
    if (fd_ < 0) return Closed();
    if (fsync(fd_) == 0) return IoStatus::Ok();
    // A pipe or a terminal holds nothing to put on disk.
    if (errno == EINVAL) return IoStatus::Ok();
    return FromErrno(errno, Call::kWrite);
  }

  IoStatus Close() override {
    if (fd_ < 0) return IoStatus::Ok();
    int fd = fd_;
    fd_ = -1;
    // After EINTR the descriptor is gone all the same on this system.
    if (close(fd) != 0 && errno != EINTR) return FromErrno(errno, Call::kWrite);
    return IoStatus::Ok();
  }

 private:
  ssize_t AppendWrite(const void* buffer, size_t size) {
    iovec piece{const_cast<void*>(buffer), size};
    ssize_t n;
    do {
      n = pwritev2(fd_, &piece, 1, -1, RWF_APPEND);
    } while (n < 0 && errno == EINTR);
    if (n >= 0 || (errno != EOPNOTSUPP && errno != EINVAL && errno != ENOSYS)) return n;
    int flags = fcntl(fd_, F_GETFL);
    if (flags < 0 || fcntl(fd_, F_SETFL, flags | O_APPEND) < 0) return -1;
    do {
      n = write(fd_, buffer, size);
    } while (n < 0 && errno == EINTR);
    int saved_errno = errno;
    fcntl(fd_, F_SETFL, flags);
    errno = saved_errno;
    return n;
  }

  // The clock is read only while the answer may change: once a look proved it for a
  // change time, it holds for every later look at the same change.
  bool LaterChangesShowIn(const FileStamp& stamp) {
    if (FineStampsShown(stamp_clock_, stamp_evidence_) || settled_change_ns_ == stamp.changed_ns) {
      return true;
    }
    if (!LaterChangesShow(stamp_clock_, stamp.changed_ns, CoarseFileTimeNow(), &stamp_evidence_)) {
      return false;
    }
    settled_change_ns_ = stamp.changed_ns;
    return true;
  }

  static IoStatus Closed() { return IoStatus::Error(kDosInvalidHandle, ErrnoText(EBADF)); }
  static IoStatus ReadOnly() {
    return IoStatus::Error(kDosAccessDenied, "the file is open for reading only");
  }

  int fd_;
  OpenMode mode_;
  int64_t position_ = 0;
  bool stamp_clock_known_ = false;
  StampClock stamp_clock_;
  StampEvidence stamp_evidence_;
  std::optional<int64_t> settled_change_ns_;
};

}  // namespace

struct PosixFileSystem::Listing {
  dev_t device = 0;
  ino_t inode = 0;
  int64_t modified_ns = 0;
  bool trusted = false;  // the directory's last change was well before it was read
  std::unordered_map<std::string, std::string> by_upper;  // DosUpper(name) -> name
};

DriveMap DriveMapFromEnvironment(std::vector<std::string>* problems) {
  const char* setting = std::getenv(kDrivesSetting);
  return DriveMap::Parse(setting != nullptr ? setting : "", problems);
}

PosixFileSystem::PosixFileSystem(DriveMap drives) : drives_(std::move(drives)) {}

PosixFileSystem::~PosixFileSystem() = default;

const PosixFileSystem::Listing* PosixFileSystem::ListingOf(const std::string& directory) {
  std::string key = DirectoryKey(directory);
  struct stat info {};
  if (stat(key.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return nullptr;
  std::unique_ptr<Listing>& slot = listings_[key];
  int64_t modified = Nanoseconds(info.st_mtim);
  if (slot && slot->trusted && slot->device == info.st_dev && slot->inode == info.st_ino &&
      slot->modified_ns == modified) {
    return slot.get();
  }
  int64_t read_at = FileTimeNow();
  DIR* dir = opendir(key.c_str());
  if (dir == nullptr) {
    listings_.erase(key);
    return nullptr;
  }
  std::vector<std::string> names;
  while (const struct dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(std::move(name));
  }
  closedir(dir);
  // Two names that differ only in case: the same one is taken every time.
  std::sort(names.begin(), names.end());
  auto listing = std::make_unique<Listing>();
  listing->device = info.st_dev;
  listing->inode = info.st_ino;
  listing->modified_ns = modified;
  listing->trusted = modified < read_at - kUntrustedChangeNs;
  for (std::string& name : names) listing->by_upper.emplace(DosUpper(name), std::move(name));
  slot = std::move(listing);
  return slot.get();
}

std::string PosixFileSystem::MatchInDirectory(const std::string& directory,
                                              const std::string& name) {
  const Listing* listing = ListingOf(directory);
  if (listing == nullptr) return "";
  auto it = listing->by_upper.find(DosUpper(name));
  return it == listing->by_upper.end() ? "" : it->second;
}

std::string PosixFileSystem::ResolveCase(const std::string& native) {
  if (native.empty()) return native;
  std::string resolved = native.front() == '/' ? "/" : "";
  bool missing = false;  // once a component is missing, the rest is taken as written
  size_t start = 0;
  while (start < native.size()) {
    size_t end = native.find('/', start);
    if (end == std::string::npos) end = native.size();
    std::string name = native.substr(start, end - start);
    start = end + 1;
    if (name.empty()) continue;
    std::string candidate = Join(resolved, name);
    struct stat info {};
    if (!missing && name != "." && name != ".." && lstat(candidate.c_str(), &info) != 0) {
      std::string match = MatchInDirectory(resolved, name);
      if (match.empty()) {
        missing = true;
      } else {
        candidate = Join(resolved, match);
      }
    }
    resolved = candidate;
  }
  if (native.back() == '/' && resolved.back() != '/') resolved += '/';
  return resolved;
}

std::string PosixFileSystem::ResolveCached(const std::string& native) {
  size_t slash = native.rfind('/');
  if (slash == std::string::npos) return ResolveCase(native);
  // The directories of a path are resolved once and remembered while they are there:
  // a run looks up every file of a listing in the same one or two directories.
  std::string directory = native.substr(0, slash + 1);
  std::string name = native.substr(slash + 1);
  std::string resolved;
  auto known = resolved_directories_.find(directory);
  if (known != resolved_directories_.end()) {
    resolved = known->second;
  } else {
    resolved = ResolveCase(directory);
    if (IsDirectory(resolved)) resolved_directories_.emplace(directory, resolved);
  }
  if (name.empty()) return resolved;
  std::string candidate = Join(resolved, name);
  struct stat info {};
  if (name != "." && name != ".." && lstat(candidate.c_str(), &info) != 0) {
    std::string match = MatchInDirectory(resolved, name);
    if (!match.empty()) candidate = Join(resolved, match);
  }
  return candidate;
}

IoStatus PosixFileSystem::Map(const std::string& path, std::string* mapped) {
  IoStatus status = ToNativePath(drives_, path, mapped);
  if (status.code == kDosPathNotFound) unmapped_drives_.insert(status.message);
  return status;
}

IoStatus PosixFileSystem::Locate(const std::string& path, std::string* native) {
  std::string mapped;
  IoStatus status = Map(path, &mapped);
  if (!status.ok()) return status;
  *native = ResolveCached(mapped);
  return IoStatus::Ok();
}

IoStatus PosixFileSystem::Open(const std::string& path, OpenMode mode,
                               std::unique_ptr<File>* file) {
  std::string mapped;
  IoStatus status = Map(path, &mapped);
  if (!status.ok()) return status;
  int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  switch (mode) {
    case OpenMode::kRecordShared:
    case OpenMode::kAppendedRecords:
      flags |= O_RDWR;
      break;
    case OpenMode::kReadOnly:
      flags |= O_RDONLY;
      break;
    case OpenMode::kLogAppend:
      flags |= O_RDWR | O_APPEND;
      break;
  }
  auto opened = opened_files_.find(mapped);
  std::string native = opened != opened_files_.end() ? opened->second : ResolveCached(mapped);
  int fd = OpenRetrying(native, flags);
  if (fd < 0 && errno == ENOENT &&
      (opened != opened_files_.end() || !resolved_directories_.empty())) {
    // A name remembered may have gone or changed its case: look again.
    opened_files_.clear();
    resolved_directories_.clear();
    native = ResolveCached(mapped);
    fd = OpenRetrying(native, flags);
  }
  if (fd < 0) return errno == ENOENT ? Missing(native) : FromErrno(errno);
  status = CheckOpened(fd);
  if (status.ok() && mode == OpenMode::kAppendedRecords) status = CheckLinkInTree(native, fd);
  if (status.ok() && mode == OpenMode::kReadOnly) status = CheckRegular(fd);
  if (!status.ok()) {
    close(fd);
    return status;
  }
  opened_files_[mapped] = native;
  *file = std::make_unique<PosixFile>(fd, mode);
  return IoStatus::Ok();
}

IoStatus PosixFileSystem::StampOf(const std::string& path, FileStamp* stamp) {
  *stamp = FileStamp{};
  // A run looks at the same few paths before every entry: the path of this machine found
  // the last time is looked at first, and the path is mapped again only when it is gone.
  struct stat info {};
  auto known = stamped_paths_.find(path);
  int result = known != stamped_paths_.end() ? stat(known->second.c_str(), &info) : -1;
  if (result != 0) {
    std::string mapped;
    IoStatus status = Map(path, &mapped);
    if (!status.ok()) return status;
    auto opened = opened_files_.find(mapped);
    std::string native = opened != opened_files_.end() ? opened->second : ResolveCached(mapped);
    result = stat(native.c_str(), &info);
    if (result != 0 && errno == ENOENT &&
        (opened != opened_files_.end() || !resolved_directories_.empty())) {
      // A file restored under the same name may be written in another case: look again.
      opened_files_.clear();
      resolved_directories_.clear();
      native = ResolveCached(mapped);
      result = stat(native.c_str(), &info);
    }
    if (result != 0) {
      stamped_paths_.erase(path);
      return errno == ENOENT ? Missing(native) : FromErrno(errno);
    }
    stamped_paths_[path] = native;
  }
  if (S_ISDIR(info.st_mode)) return IoStatus::Error(kDosAccessDenied, ErrnoText(EISDIR));
  stamp->size = static_cast<int64_t>(info.st_size);
  stamp->modified_ns = Nanoseconds(info.st_mtim);
  stamp->changed_ns = Nanoseconds(info.st_ctim);
  stamp->identity = Identity(info);
  return IoStatus::Ok();
}

IoStatus PosixFileSystem::Create(const std::string& path, std::unique_ptr<File>* file) {
  std::string mapped;
  IoStatus status = Map(path, &mapped);
  if (!status.ok()) return status;
  size_t slash = mapped.rfind('/');
  std::string directory = slash == std::string::npos ? "" : mapped.substr(0, slash + 1);
  std::string name = mapped.substr(directory.size());
  if (name.empty() || name == "." || name == "..") {
    return IoStatus::Error(kDosAccessDenied, ErrnoText(EISDIR));
  }
  directory = ResolveCached(directory);
  std::string existing = MatchInDirectory(directory, name);
  std::string target = Join(directory, existing.empty() ? DosUpper(name) : existing);

  int fd = OpenRetrying(target, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd < 0 && errno == EEXIST) {
    // Made meanwhile by someone else: use it as it is, never empty it.
    fd = OpenRetrying(target, O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd >= 0 &&
        (!(status = CheckOpened(fd)).ok() || !(status = CheckLinkInTree(target, fd)).ok())) {
      close(fd);
      return status;
    }
  }
  if (fd < 0) return errno == ENOENT ? Missing(target) : FromErrno(errno);
  listings_.erase(DirectoryKey(directory));
  *file = std::make_unique<PosixFile>(fd, OpenMode::kAppendedRecords);
  return IoStatus::Ok();
}

bool PosixFileSystem::FollowLinkInside(const std::string& directory, const std::string& link,
                                       const std::string& path, struct stat* info) {
  const std::string target = RealPath(link);
  if (target.empty()) return false;  // leads nowhere: missing, as a DOS program sees it
  if (!IsInside(target, RealPath(directory))) {
    refusals_.insert(path + " (" + link + ") is a symbolic link to " + target +
                     ", outside the area's directory: taken as missing");
    return false;
  }
  return stat(target.c_str(), info) == 0;
}

void PosixFileSystem::SetBbsTree(const std::string& bbs_home_path) {
  std::string tree = bbs_home_path;
  if (HasDriveLetter(bbs_home_path)) {
    std::optional<std::string> root = drives_.Root(bbs_home_path[0]);
    tree = root ? *root : "";
  } else {
    tree = ResolveCase(bbs_home_path);
  }
  bbs_tree_ = tree.empty() ? "" : RealPath(tree);
  tree_set_ = true;
}

IoStatus PosixFileSystem::CheckRegular(int fd) const {
  struct stat info {};
  if (fstat(fd, &info) != 0) return FromErrno(errno);
  if (S_ISREG(info.st_mode)) return IoStatus::Ok();
  const char* kind = S_ISFIFO(info.st_mode)   ? "a FIFO"
                     : S_ISCHR(info.st_mode)  ? "a character device"
                     : S_ISBLK(info.st_mode)  ? "a block device"
                     : S_ISSOCK(info.st_mode) ? "a socket"
                                              : "no regular file";
  return IoStatus::Error(kDosAccessDenied, std::string("it is ") + kind +
                                               ", not a regular file, and a listing or "
                                               "loftwick.cfg must be one");
}

IoStatus PosixFileSystem::CheckLinkInTree(const std::string& native, int fd) const {
  struct stat link {};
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

// The file the listing names `on_disk` in `directory`, when it is an ordinary file (a
// link counts as the file it leads to inside the area's directory); `path` is the name
// searched for, for the note on a link refused.
bool PosixFileSystem::TakeFound(const std::string& directory, const std::string& on_disk,
                                const std::string& path, FoundFile* found) {
  struct stat info {};
  const std::string on_disk_path = Join(directory, on_disk);
  if (on_disk.empty() || lstat(on_disk_path.c_str(), &info) != 0 ||
      (S_ISLNK(info.st_mode) && !FollowLinkInside(directory, on_disk_path, path, &info)) ||
      !S_ISREG(info.st_mode)) {
    return false;
  }
  found->name = DosUpper(on_disk);
  found->size = static_cast<uint64_t>(info.st_size);
  return true;
}

// A name a trusted listing holds is taken when its file is there: the file's own look
// tells that it still is, so the directory need not be looked at again. Anything else
// (a name the listing lacks, a file gone) takes the full search.
bool PosixFileSystem::FoundInKnownListing(const std::string& path, const std::string& mapped,
                                          const std::string& name, FoundFile* found) {
  auto known = resolved_directories_.find(mapped.substr(0, mapped.size() - name.size()));
  if (known == resolved_directories_.end()) return false;
  const std::string directory = DirectoryKey(known->second);
  auto listing = listings_.find(directory);
  if (listing == listings_.end() || !listing->second || !listing->second->trusted) return false;
  auto match = listing->second->by_upper.find(DosUpper(name));
  if (match == listing->second->by_upper.end()) return false;
  return TakeFound(directory, match->second, path, found);
}

IoStatus PosixFileSystem::FindFile(const std::string& path, FoundFile* found) {
  std::string name(LastPathComponent(path));
  if (!IsSearchableName(name)) return IoStatus::Error(kDosFileNotFound, ErrnoText(ENOENT));
  std::string mapped;
  if (ToNativePath(drives_, path, &mapped).ok() && FoundInKnownListing(path, mapped, name, found)) {
    return IoStatus::Ok();
  }
  std::string directory;
  const Listing* listing = nullptr;
  for (int look = 0; look < 2 && listing == nullptr; ++look) {
    // A directory remembered may have gone or changed: the second look resolves it anew.
    if (look == 1) resolved_directories_.clear();
    IoStatus status = Locate(path.substr(0, path.size() - name.size()), &directory);
    if (!status.ok()) return status;
    directory = DirectoryKey(directory);
    listing = ListingOf(directory);
  }
  if (listing == nullptr) return IoStatus::Error(kDosPathNotFound, ErrnoText(ENOENT));
  auto match = listing->by_upper.find(DosUpper(name));
  std::string on_disk = match == listing->by_upper.end() ? "" : match->second;
  if (!TakeFound(directory, on_disk, path, found)) {
    return IoStatus::Error(kDosFileNotFound, ErrnoText(ENOENT));
  }
  return IoStatus::Ok();
}

IoStatus PosixFileSystem::ListFiles(const std::string& directory, std::vector<std::string>* names) {
  names->clear();
  std::string native;
  std::string with_separator = directory;
  if (with_separator.empty() || (with_separator.back() != '\\' && with_separator.back() != '/')) {
    with_separator += '/';
  }
  IoStatus status = Locate(with_separator, &native);
  if (!status.ok()) return status;
  native = DirectoryKey(native);
  const Listing* listing = ListingOf(native);
  if (listing == nullptr) return IoStatus::Error(kDosPathNotFound, ErrnoText(ENOENT));
  for (const auto& [upper, name] : listing->by_upper) {
    struct stat info {};
    const std::string path = Join(native, name);
    if (name.front() == '.' || lstat(path.c_str(), &info) != 0) continue;
    // A link is a file of the directory only when it stays inside, as for the search.
    if (S_ISLNK(info.st_mode) && !FollowLinkInside(native, path, Join(directory, name), &info)) {
      continue;
    }
    if (S_ISREG(info.st_mode)) names->push_back(name);
  }
  return IoStatus::Ok();
}

std::string PosixFileSystem::NativePath(const std::string& path) {
  std::string native;
  return Locate(path, &native).ok() ? native : path;
}

}  // namespace loftwick
