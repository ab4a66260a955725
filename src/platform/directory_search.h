// The directory search for many names in one directory: an upload run looks up every name
// its listing gives in AreaPath, one after another.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "platform/io_status.h"

namespace loftwick {

class FileSystem;
struct FoundFile;

class DirectorySearch {
 public:
  virtual ~DirectorySearch() = default;
  // What FileSystem::FindFile gives for the directory's path followed by `name`.
  virtual IoStatus Find(std::string_view name, FoundFile* found) = 0;
  // `name` is to be searched for after some other work: a search that keeps the
  // directory's names may start bringing what the search will read into the cache.
  virtual void Expect(std::string_view name) { (void)name; }
};

// The search every file system can make: FindFile of the joined path, name after name.
class JoinedPathSearch : public DirectorySearch {
 public:
  // Each name is put right after `directory` as it is: AreaPath ends in its separator
  // ("C:\FILES\"); one that does not joins as the host joins it ("C:\FILESX.ZIP").
  JoinedPathSearch(FileSystem& fs, std::string directory)
      : fs_(fs), directory_(std::move(directory)) {}
  IoStatus Find(std::string_view name, FoundFile* found) override;

 private:
  FileSystem& fs_;
  const std::string directory_;
};

}  // namespace loftwick
