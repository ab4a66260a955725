#include "platform/file_system_posix.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>

#include "platform/directory_search_posix.h"
#include "platform/dos_error_posix.h"
#include "platform/file_posix.h"
#include "platform/file_stamps_posix.h"
#include "platform/native_path_posix.h"

namespace loftwick {
namespace {

int OpenFlagsFor(OpenMode mode) {
  int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  switch (mode) {
    case OpenMode::kRecordShared:
    case OpenMode::kAppendedRecords:
      return flags | O_RDWR;
    case OpenMode::kReadOnly:
      return flags | O_RDONLY;
    case OpenMode::kLogAppend:
      return flags | O_RDWR | O_APPEND;
  }
  return flags;
}

// Calls `attempt` (true on success, errno set on failure) with the path of this machine
// `mapped` stands for, and returns that path. When the file is missing there and a name
// remembered may have gone or changed its case, the names are looked at again and the
// attempt is made once more.
template <typename Attempt>
std::string ResolveAndTry(CaseResolvingDirectories& names, const std::string& mapped,
                          Attempt attempt) {
  std::string native = names.ResolveFile(mapped);
  if (attempt(native) || errno != ENOENT || !names.MayBeStale(mapped)) return native;
  names.ForgetNames();
  native = names.Resolve(mapped);
  attempt(native);
  return native;
}

// Why a directory's names could not be read: it is not there (error 3), or it is there
// and may not be read (error 5, as DOS answers a search it may not make).
IoStatus UnreadDirectory(const std::string& directory) {
  if (IsDirectory(directory)) return IoStatus::Error(kDosAccessDenied, ErrnoText(EACCES));
  return IoStatus::Error(kDosPathNotFound, ErrnoText(ENOENT));
}

}  // namespace

DriveMap DriveMapFromEnvironment(std::vector<std::string>* problems) {
  const char* setting = std::getenv(kDrivesSetting);
  return DriveMap::Parse(setting != nullptr ? setting : "", problems);
}

PosixFileSystem::PosixFileSystem(DriveMap drives) : drives_(std::move(drives)) {}

PosixFileSystem::~PosixFileSystem() = default;

IoStatus PosixFileSystem::Map(const std::string& path, std::string* mapped) {
  IoStatus status = ToNativePath(drives_, path, mapped);
  if (status.code == kDosPathNotFound) unmapped_drives_.insert(status.message);
  return status;
}

IoStatus PosixFileSystem::Locate(const std::string& path, std::string* native) {
  std::string mapped;
  IoStatus status = Map(path, &mapped);
  if (!status.ok()) return status;
  *native = names_.Resolve(mapped);
  return IoStatus::Ok();
}

IoStatus PosixFileSystem::Open(const std::string& path, OpenMode mode,
                               std::unique_ptr<File>* file) {
  std::string mapped;
  IoStatus status = Map(path, &mapped);
  if (!status.ok()) return status;
  const int flags = OpenFlagsFor(mode);
  int fd = -1;
  const std::string native = ResolveAndTry(names_, mapped, [&](const std::string& candidate) {
    fd = OpenRetrying(candidate, flags);
    return fd >= 0;
  });
  if (fd < 0) return errno == ENOENT ? Missing(native) : FromErrno(errno);
  status = CheckOpened(fd);
  if (status.ok() && (mode == OpenMode::kAppendedRecords || mode == OpenMode::kLogAppend)) {
    status = links_.CheckOpenedLink(native, fd);
  }
  if (status.ok() && mode == OpenMode::kReadOnly) status = CheckRegular(fd);
  if (!status.ok()) {
    close(fd);
    return status;
  }
  names_.NoteOpened(mapped, native);
  *file = std::make_unique<PosixFile>(fd, mode, notice_queue_);
  return IoStatus::Ok();
}

IoStatus PosixFileSystem::StatPath(const std::string& path, struct stat* info) {
  // A run looks at the same few paths before every entry: the path of this machine found
  // the last time is looked at first, and the path is mapped again only when it is gone.
  auto known = stamped_paths_.find(path);
  if (known != stamped_paths_.end() && stat(known->second.c_str(), info) == 0) {
    return IoStatus::Ok();
  }
  std::string mapped;
  IoStatus status = Map(path, &mapped);
  if (!status.ok()) return status;
  int result = -1;
  const std::string native = ResolveAndTry(names_, mapped, [&](const std::string& candidate) {
    result = stat(candidate.c_str(), info);
    return result == 0;
  });
  if (result != 0) {
    const int error = errno;
    stamped_paths_.erase(path);
    return error == ENOENT ? Missing(native) : FromErrno(error);
  }
  stamped_paths_[path] = native;
  return IoStatus::Ok();
}

IoStatus PosixFileSystem::StampOf(const std::string& path, FileStamp* stamp) {
  *stamp = FileStamp{};
  struct stat info {};
  IoStatus status = StatPath(path, &info);
  if (!status.ok()) return status;
  if (S_ISDIR(info.st_mode)) return IoStatus::Error(kDosAccessDenied, ErrnoText(EISDIR));
  *stamp = StampFromInfo(info);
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
  directory = names_.Resolve(directory);
  std::string existing = names_.MatchInDirectory(directory, name);
  const std::string on_disk = existing.empty() ? DosUpper(name) : existing;
  std::string target = Join(directory, on_disk);
  const int64_t modified_before_ns = names_.ModifiedNs(directory);

  int fd = OpenRetrying(target, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd < 0 && errno == EEXIST) {
    // Made meanwhile by someone else: use it as it is, never empty it.
    fd = OpenRetrying(target, O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd >= 0 &&
        (!(status = CheckOpened(fd)).ok() || !(status = links_.CheckOpenedLink(target, fd)).ok())) {
      close(fd);
      return status;
    }
  }
  if (fd < 0) return errno == ENOENT ? Missing(target) : FromErrno(errno);
  names_.NoteCreated(directory, on_disk, modified_before_ns);
  *file = std::make_unique<PosixFile>(fd, OpenMode::kAppendedRecords, notice_queue_);
  return IoStatus::Ok();
}

void PosixFileSystem::SetBbsTree(const std::string& bbs_home_path) {
  std::string tree = bbs_home_path;
  if (HasDriveLetter(bbs_home_path)) {
    std::optional<std::string> root = drives_.Root(bbs_home_path[0]);
    tree = root ? *root : "";
  } else {
    tree = names_.ResolveCase(bbs_home_path);
  }
  links_.SetTree(tree.empty() ? "" : RealPath(tree));
}

IoStatus PosixFileSystem::CheckWritableLink(const std::string& path) {
  std::string native;
  if (!Locate(path, &native).ok()) return IoStatus::Ok();
  return links_.CheckLinkAt(native);
}

// The file the listing names `on_disk` in `directory`, when it is an ordinary file (a
// link counts as the file it leads to inside the area's directory); `path` is the name
// searched for, for the note on a link refused.
bool PosixFileSystem::TakeFound(const std::string& directory, const std::string& on_disk,
                                const std::string& path, FoundFile* found) {
  return OrdinaryFileAt(links_, AT_FDCWD, directory, on_disk, {path, ""}, found);
}

// A name a trusted listing holds is taken when its file is there: the file's own look
// tells that it still is, so the directory need not be looked at again. Anything else
// (a name the listing lacks, a file gone) takes the full search.
bool PosixFileSystem::FoundInKnownListing(const std::string& path, const std::string& mapped,
                                          const std::string& name, FoundFile* found) {
  std::string directory;
  const std::shared_ptr<const DirectoryListing> listing =
      names_.KnownTrustedListing(mapped.substr(0, mapped.size() - name.size()), &directory);
  if (listing == nullptr) return false;
  const std::string_view match = listing->names.Find(name);
  return !match.empty() && TakeFound(directory, std::string(match), path, found);
}

IoStatus PosixFileSystem::ListingForSearch(const std::string& path, const std::string& name,
                                           std::string* directory,
                                           const DirectoryListing** listing) {
  *listing = nullptr;
  for (int look = 0; look < 2 && *listing == nullptr; ++look) {
    // A directory remembered may have gone or changed: the second look resolves it anew.
    if (look == 1) names_.ForgetDirectories();
    IoStatus status = Locate(path.substr(0, path.size() - name.size()), directory);
    if (!status.ok()) return status;
    *directory = DirectoryKey(*directory);
    *listing = names_.ListingOf(*directory);
  }
  if (*listing == nullptr) return UnreadDirectory(*directory);
  return IoStatus::Ok();
}

IoStatus PosixFileSystem::FindFile(const std::string& path, FoundFile* found) {
  std::string name(LastPathComponent(path));
  if (!IsSearchableName(name)) return IoStatus::Error(kDosFileNotFound, ErrnoText(ENOENT));
  std::string mapped;
  if (ToNativePath(drives_, path, &mapped).ok() && FoundInKnownListing(path, mapped, name, found)) {
    return IoStatus::Ok();
  }
  std::string directory;
  const DirectoryListing* listing = nullptr;
  IoStatus status = ListingForSearch(path, name, &directory, &listing);
  if (!status.ok()) return status;
  if (!TakeFound(directory, std::string(listing->names.Find(name)), path, found)) {
    return IoStatus::Error(kDosFileNotFound, ErrnoText(ENOENT));
  }
  return IoStatus::Ok();
}

std::unique_ptr<DirectorySearch> PosixFileSystem::SearchIn(const std::string& directory) {
  std::string mapped;
  // A directory that does not end in its separator joins its names as the host does
  // ("C:\FILES" and "X.ZIP" are "C:\FILESX.ZIP"): the joined path is searched as it is.
  const bool ends_in_separator =
      !directory.empty() && (directory.back() == '\\' || directory.back() == '/');
  if (!ends_in_separator || !ToNativePath(drives_, directory, &mapped).ok()) {
    return FileSystem::SearchIn(directory);
  }
  return std::make_unique<PosixDirectorySearch>(*this, names_, links_, directory, mapped);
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
  const DirectoryListing* listing = names_.ListingOf(native);
  if (listing == nullptr) return UnreadDirectory(native);
  // The names as the directory search is asked for them (upper case, as a scan asks),
  // for the one note on a link refused.
  const char separator = directory.find('\\') != std::string::npos ? '\\' : '/';
  const std::string searched =
      with_separator.substr(0, with_separator.size() - 1) + std::string(1, separator);
  listing->names.ForEach([&](std::string_view on_disk) {
    std::string name(on_disk);
    if (IsListedFile(native, name, searched)) names->push_back(std::move(name));
  });
  return IoStatus::Ok();
}

// Whether `name` in the directory `native` is a file ListFiles gives; `searched` is the
// directory as the search is asked for it, for the note on a link refused.
bool PosixFileSystem::IsListedFile(const std::string& native, const std::string& name,
                                   const std::string& searched) {
  struct stat info {};
  const std::string path = Join(native, name);
  if (name.front() == '.' || lstat(path.c_str(), &info) != 0) return false;
  // A link is a file of the directory when it stays inside, as for the search. One that
  // leads out of it to a file is given too: the search takes it as missing, and a scan
  // counts it so.
  if (S_ISLNK(info.st_mode) &&
      !links_.FollowInside(native, path, searched + DosUpper(name), &info) &&
      stat(path.c_str(), &info) != 0) {
    return false;
  }
  return S_ISREG(info.st_mode);
}

std::string PosixFileSystem::NativePath(const std::string& path) {
  std::string native;
  return Locate(path, &native).ok() ? native : path;
}

}  // namespace loftwick
