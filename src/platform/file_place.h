// Where a path of this machine leads, to tell whether two paths name one file whatever
// their spelling (a relative path, a link, another case of letters on a file system that
// folds them, a hard link): an existing file by its device and inode, a file not there
// yet by the real path it would be created at.
#pragma once

#include <cstdint>
#include <string>

namespace loftwick {

struct FilePlace {
  bool exists = false;  // something is there (a link counts as what it leads to)
  uint64_t device = 0;
  uint64_t inode = 0;
  // Of a file not there: its directory's real path ("" when that is missing) and its name.
  std::string real_directory;
  std::string name;
  // The directory the path stands in, by its device and inode (0 and 0 when it is missing).
  uint64_t directory_device = 0;
  uint64_t directory_inode = 0;

  // Both paths name the same file: the same device and inode, or, neither being there
  // yet, the same place to be created at: one directory, and names that DOS takes for one
  // (a DOS program's file is created in upper case, whatever case its path has).
  bool SameFileAs(const FilePlace& other) const;
  // The path stands in the directory at `native_directory`, a path of this machine.
  bool LiesIn(const std::string& native_directory) const;
};

// What `native_path` names now.
FilePlace PlaceOf(const std::string& native_path);

}  // namespace loftwick
