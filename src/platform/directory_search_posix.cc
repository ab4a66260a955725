/*
 * Looks up names through one directory descriptor kept open between calls. The first Find has no
 * descriptor, so it takes the full path search; TakeDirectory then keeps that search's listing and
 * opens the directory it was read from. Later names are matched in the listing and checked with
 * fstatat, and a miss goes back to the full search. listing_ can change while fd_ stays open, so
 * both are tested before use.
 */
#include "platform/directory_search_posix.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/directory_cache_posix.h"
#include "platform/dos_path.h"
#include "platform/file_system.h"
#include "platform/link_policy_posix.h"
#include "platform/native_path_posix.h"

namespace loftwick {

bool OrdinaryFileAt(LinkPolicy& links, int directory_fd, const std::string& directory,
                    const std::string& on_disk, SearchedPath searched, FoundFile* found) {
  if (on_disk.empty()) return false;
  struct stat info {};
  // name may point into joined, so joined has to live as long; with an open descriptor no path is
  // built.
  const std::string joined = directory_fd == AT_FDCWD ? Join(directory, on_disk) : "";
  const char* name = directory_fd == AT_FDCWD ? joined.c_str() : on_disk.c_str();
  // The link itself is looked at, so that FollowInside and not the kernel decides whether it is
  // followed.
  if (fstatat(directory_fd, name, &info, AT_SYMLINK_NOFOLLOW) != 0) return false;
  if (S_ISLNK(info.st_mode) &&
      !links.FollowInside(directory, Join(directory, on_disk),
                          std::string(searched.directory).append(searched.name), &info)) {
    return false;
  }
  if (!S_ISREG(info.st_mode)) return false;
  found->name = DosUpper(on_disk);
  found->size = static_cast<uint64_t>(info.st_size);
  return true;
}

PosixDirectorySearch::PosixDirectorySearch(FileSystem& full_search, CaseResolvingDirectories& names,
                                           LinkPolicy& links, std::string directory,
                                           std::string mapped)
    : full_search_(full_search),
      names_(names),
      links_(links),
      directory_(std::move(directory)),
      mapped_(std::move(mapped)) {}

PosixDirectorySearch::~PosixDirectorySearch() {
  CloseDirectory();
}

IoStatus PosixDirectorySearch::Find(std::string_view name, FoundFile* found) {
  // A searchable name holds no separator: it names a file of this directory alone.
  if (IsSearchableName(name) && FindInOpenDirectory(name, found)) return IoStatus::Ok();
  std::string path = directory_;
  path.append(name);
  const IoStatus status = full_search_.FindFile(path, found);
  TakeDirectory();
  return status;
}

void PosixDirectorySearch::Expect(std::string_view name) {
  if (fd_ >= 0 && listing_) listing_->names.Prefetch(name);
}

// A name the listing holds is taken when its file is there, as the full search takes it.
bool PosixDirectorySearch::FindInOpenDirectory(std::string_view name, FoundFile* found) {
  if (fd_ < 0 || !listing_) return false;
  const std::string_view match = listing_->names.Find(name);
  return !match.empty() &&
         OrdinaryFileAt(links_, fd_, native_, std::string(match), {directory_, name}, found);
}

void PosixDirectorySearch::TakeDirectory() {
  std::string native;
  // A null listing can leave fd_ open; FindInOpenDirectory then declines, and names take the full
  // search.
  listing_ = names_.KnownTrustedListing(mapped_, &native);
  if (!listing_) return;
  if (fd_ >= 0 && native == native_ && device_ == listing_->device && inode_ == listing_->inode) {
    return;
  }
  // Closing first leaves fd_ at -1 if the open below fails, which sends the next Find to the full
  // search.
  CloseDirectory();
  // O_PATH is enough for fstat and fstatat, and needs no read permission on the directory.
  const int fd = open(native.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  struct stat info {};
  if (fd < 0) return;
  // Only the directory the listing was read from: one put in its place meanwhile waits
  // for the next full search.
  if (fstat(fd, &info) != 0 || info.st_dev != listing_->device || info.st_ino != listing_->inode) {
    close(fd);
    return;
  }
  fd_ = fd;
  device_ = info.st_dev;
  inode_ = info.st_ino;
  native_ = std::move(native);
}

void PosixDirectorySearch::CloseDirectory() {
  if (fd_ >= 0) close(fd_);
  // -1 keeps a later call, such as the destructor's, from closing the same number twice.
  fd_ = -1;
}

}  // namespace loftwick
