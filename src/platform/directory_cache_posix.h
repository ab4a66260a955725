// The names of this machine's directories, kept in memory, through which DOS paths find
// their files without regard to case.
//
// Each directory is read once and its names kept. A name is looked up in a directory's
// names only when the path as written does not exist; the directory is read again when it
// changed (another inode, another modification time) and, since file times are coarse,
// for as long as its last change is too recent to tell apart. A file this program creates
// is added to the names kept, so that a run creating one file after another (a .DIR for
// each area of a whole disc) does not read the directory again for each. The directories
// of paths, the files opened and the names found in another case are remembered with what
// they resolved to, since a run opens the same few files in the same one or two
// directories again and again.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/name_table.h"

namespace loftwick {

// The names in one directory as read at one moment.
struct DirectoryListing {
  dev_t device = 0;
  ino_t inode = 0;
  int64_t modified_ns = 0;
  bool trusted = false;  // the directory's last change was well before it was read
  NameTable names;
};

class CaseResolvingDirectories {
 public:
  // The names in a directory, read afresh when it changed; null when it cannot be read.
  const DirectoryListing* ListingOf(const std::string& directory);
  // The on-disk name in `directory` that matches `name` without regard to case, or "".
  std::string MatchInDirectory(const std::string& directory, const std::string& name);
  // `native` with the letter case of each of its components as the disk has it; once a
  // component is missing, the rest is taken as written.
  std::string ResolveCase(const std::string& native);
  // As ResolveCase, with the directories of the path remembered while they are there.
  std::string Resolve(const std::string& native);

  // The path a file was opened by, when it was, else Resolve(mapped).
  std::string ResolveFile(const std::string& mapped);
  void NoteOpened(const std::string& mapped, const std::string& native);
  // True when a name remembered for `mapped` may be what made a look miss it.
  bool MayBeStale(const std::string& mapped) const;

  // The trusted listing of the directory `mapped_directory` was resolved to, with that
  // directory in `*directory`; null when the directory or its listing is not known. A
  // listing read again later is another one: this one stays as it was read.
  std::shared_ptr<const DirectoryListing> KnownTrustedListing(const std::string& mapped_directory,
                                                              std::string* directory) const;

  void ForgetDirectories() { resolved_directories_.clear(); }
  // The directories and files remembered, which may have gone or changed their case.
  void ForgetNames();
  // The directory's modification time, to be given to NoteCreated; -1 when it is not there.
  int64_t ModifiedNs(const std::string& directory) const;
  // This program created `name` in `directory`, which was last changed at
  // `modified_before_ns` before it did: a listing that was current then takes the name and
  // stays current; any other is read again at its next use.
  void NoteCreated(const std::string& directory, const std::string& name,
                   int64_t modified_before_ns);

  // How many times a directory has been read, for the tests of the lookups' cost.
  int64_t listings_read() const { return listings_read_; }

 private:
  std::map<std::string, std::shared_ptr<DirectoryListing>> listings_;
  // Directories of paths (as mapped, ending in "/") and what they resolved to.
  std::unordered_map<std::string, std::string> resolved_directories_;
  // Files opened (paths as mapped) and the on-disk name they were opened by: a run opens
  // the same few files again and again, extended.dat once for every long description.
  std::unordered_map<std::string, std::string> opened_files_;
  // Paths (as mapped) whose last component exists only in another case, and the path of
  // this machine it was found as: taken while that is there, with no directory read.
  std::unordered_map<std::string, std::string> found_in_other_case_;
  int64_t listings_read_ = 0;
};

}  // namespace loftwick
