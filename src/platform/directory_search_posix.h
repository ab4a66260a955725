// The directory search of this machine for many names in one directory.
//
// The directory is opened once, and each name the kept listing holds is looked at as a
// name in that open directory: the kernel then walks one name, not the whole path, for
// every file of a listing. What is found is what FileSystem::FindFile finds: a name the
// listing lacks, or whose file is no longer there, takes FindFile's full search of the
// path, and the directory the path names then (another one, when it was replaced) is
// opened in its place. The search holds the directory open only while it lives, so that
// a disc can be taken out between runs.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>
#include <string_view>

#include "platform/directory_search.h"

namespace loftwick {

class CaseResolvingDirectories;
class FileSystem;
class LinkPolicy;
struct DirectoryListing;
struct FoundFile;

// The path a name was searched for by, in two pieces joined only for the note on a link
// refused.
struct SearchedPath {
  std::string_view directory;
  std::string_view name;
};

// Whether `on_disk` in the directory `directory` (open as `directory_fd`, or AT_FDCWD to
// look by the joined path) is an ordinary file, a symbolic link counting as the file it
// leads to inside the directory; with its DOS name and size in `found` when it is.
bool OrdinaryFileAt(LinkPolicy& links, int directory_fd, const std::string& directory,
                    const std::string& on_disk, SearchedPath searched, FoundFile* found);

class PosixDirectorySearch : public DirectorySearch {
 public:
  // `full_search` does the search of a whole path (FindFile); `names` and `links` are its
  // own, and outlive the search. `directory` is the directory as asked ("D:\FILES\"),
  // `mapped` the path of this machine it maps to.
  PosixDirectorySearch(FileSystem& full_search, CaseResolvingDirectories& names, LinkPolicy& links,
                       std::string directory, std::string mapped);
  ~PosixDirectorySearch() override;
  PosixDirectorySearch(const PosixDirectorySearch&) = delete;
  PosixDirectorySearch& operator=(const PosixDirectorySearch&) = delete;

  IoStatus Find(std::string_view name, FoundFile* found) override;
  void Expect(std::string_view name) override;

 private:
  bool FindInOpenDirectory(std::string_view name, FoundFile* found);
  // After a full search: the listing that search left, and the directory it was read
  // from open, unless it is open already.
  void TakeDirectory();
  void CloseDirectory();

  FileSystem& full_search_;
  CaseResolvingDirectories& names_;
  LinkPolicy& links_;
  const std::string directory_;
  const std::string mapped_;
  int fd_ = -1;
  dev_t device_ = 0;
  ino_t inode_ = 0;
  std::string native_;  // the open directory's path, as the listing's key
  std::shared_ptr<const DirectoryListing> listing_;
};

}  // namespace loftwick
