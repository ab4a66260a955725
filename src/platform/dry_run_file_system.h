// The file system of a dry run: the run goes through every step of a real one, and every
// change it makes lands in memory instead of on disk.
//
// Files are read from the file system below, always opened for reading only. The first
// change to a file (a write, an append, a truncate, or its creation) gives it an overlay
// that holds what the file would then be: the file's bytes up to the point of the first
// change, read from below, and the changed bytes after it, in memory. Every handle of the
// file sees the overlay from then on, and so does the next open of the same file, so a
// run that appends to a .dir file finds those records in its duplicate check as a real
// run would, and a second area's long descriptions are numbered after the first's.
//
// When another file is put at a changed file's path on disk (replaced, or deleted and
// restored), the next open of the path starts afresh from that file: the changes made to
// the one before stay with its handles.
//
// A file created here exists only in the overlay: the directory search and the listing of
// a directory do not find it (the program never searches for the files it creates). Sync
// is a no-op.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/forwarding_file_system.h"

namespace loftwick {

// What a dry run would have done to one file.
struct DryRunChange {
  std::string path;      // as it was first changed
  bool created = false;  // it did not exist, or was emptied by a create
  int64_t kept = 0;      // the bytes of the file as it was that stay, from its start
  std::string written;   // what follows them
  int64_t size() const { return kept + static_cast<int64_t>(written.size()); }
};

class DryRunFileSystem : public ForwardingFileSystem {
 public:
  explicit DryRunFileSystem(FileSystem& base) : ForwardingFileSystem(base) {}
  ~DryRunFileSystem() override;

  IoStatus Open(const std::string& path, OpenMode mode, std::unique_ptr<File>* file) override;
  IoStatus Create(const std::string& path, std::unique_ptr<File>* file) override;
  // The stamp an open handle of the file would give: the changes of this run's count in
  // it, as long as the file below is still the one they were made to.
  IoStatus StampOf(const std::string& path, FileStamp* stamp) override;
  // A file this run created is named as a real run's create would name it: in upper
  // case, when no file of that name in another case stands on disk.
  std::string NativePath(const std::string& path) override;

  // The overlay of the file at `path`, when the run changed it.
  const DryRunChange* ChangeOf(const std::string& path);

  struct Overlay;

 private:
  std::string Key(const std::string& path);

  std::map<std::string, std::shared_ptr<Overlay>> overlays_;  // by Key
  uint64_t created_ = 0;                                      // files created here
};

}  // namespace loftwick
