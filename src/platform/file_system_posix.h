// The DOS view of this machine's file system (POSIX).
//
// Paths: a DOS path has its drive letter replaced by the directory LOFTWICK_DRIVES gives
// it and its backslashes turned into "/"; native and relative paths are used as they are.
// Then each component that does not exist as written is looked up in its directory
// without regard to case, as DOS matches names. Nothing is cut to 79 characters.
//
// Open modes: kRecordShared and kAppendedRecords are O_RDWR and kLogAppend O_RDWR |
// O_APPEND, with no lock of any kind (DOS's deny-none sharing); kReadOnly is O_RDONLY. An
// open never creates a file and never falls back to reading only: a read-only .dir file
// is error 5, not a file that then fails at its first append. A directory is error 5.
//
// A file records are appended to (kAppendedRecords, and every file Create opens) or a log
// is appended to (kLogAppend) that is a symbolic link is opened only when the link leads to a
// regular file in the BBS's tree: below the real path of the directory LOFTWICK_DRIVES gives
// BbsHomePath's drive (or of BbsHomePath itself, when it is a path of this machine). A link that
// leads anywhere else (GAMES.DIR -> /etc/passwd, or onto another drive) is error 5: records are
// never written through it.
//
// Create names the new file in upper case in its directory and never empties a file:
// when the name exists already (another program made it meanwhile) that file is opened.
//
// The directory search reports what a DOS program would see: ordinary files whose
// names have the 8.3 form and do not begin with "." (this machine's hidden files), in
// upper case, with their size (files of 4 GiB and more report 0xFFFFFFFF). A symbolic
// link counts as what it points to when that lies in the directory searched or below it;
// one that leads out of it (PASSWD.TXT -> /etc/passwd) is not found, since the BBS would
// offer whatever it points to for download, and is named in refusals(). A name that is not
// searchable (see IsSearchableName: wildcards, separators, ".", "..", device names, names not of
// the 8.3 form) is never found. Each directory is read once and its names kept in memory. A name
// they hold is taken when its file is still there; any other name first looks at the directory,
// which is read again when it changed (another inode, another modification time) and, since file
// times are coarse, for as long as its last change is too recent to tell apart.
//
// DOS error numbers, from the machine's errno:
//   ENOENT                                       2 (3 when a directory of the path is missing)
//   ENOTDIR, ENAMETOOLONG, ELOOP                 3
//   EMFILE, ENFILE                               4
//   EACCES, EPERM, EROFS, EISDIR, ETXTBSY,
//   EEXIST, EBUSY, EAGAIN, ENXIO, ENODEV         5
//   EBADF                                        6
//   ESPIPE, and a position before the start      25
//   ENOSPC, EFBIG, EDQUOT; a write that wrote
//   fewer bytes than asked                       101
//   anything else: 29 (write fault) on a write, 30 (read fault) on a read, 31 (general
//   failure) on any other call.
// A text file (kReadOnly: the listing, loftwick.cfg) is read as a stream from its start,
// and again from its start: one that is no regular file (a FIFO, /dev/zero, a terminal)
// is refused with error 5, whose message names its kind.
//
// A file used after Close is error 6. The message is the machine's own text for errno
// (or says what was missing: an unmapped drive, a short write).
#pragma once

#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/change_notice_pool_posix.h"
#include "platform/change_notice_queue_posix.h"
#include "platform/created_file_notice.h"
#include "platform/directory_cache_posix.h"
#include "platform/dos_path.h"
#include "platform/file_system.h"
#include "platform/link_policy_posix.h"

struct stat;

namespace loftwick {

// The drive map from the setting LOFTWICK_DRIVES (empty when it is not set).
DriveMap DriveMapFromEnvironment(std::vector<std::string>* problems);

class PosixFileSystem : public FileSystem, public CreatedFileNotice {
 public:
  explicit PosixFileSystem(DriveMap drives);
  ~PosixFileSystem() override;

  IoStatus Open(const std::string& path, OpenMode mode, std::unique_ptr<File>* file) override;
  IoStatus Create(const std::string& path, std::unique_ptr<File>* file) override;
  IoStatus FindFile(const std::string& path, FoundFile* found) override;
  // Keeps the directory open while the search lives, and looks up each name in it
  // (directory_search_posix.h). The search must not outlive this file system.
  std::unique_ptr<DirectorySearch> SearchIn(const std::string& directory) override;
  // One stat of the path, a symbolic link counting as the file it leads to (as an open
  // follows it).
  IoStatus StampOf(const std::string& path, FileStamp* stamp) override;
  void SetBbsTree(const std::string& bbs_home_path) override;
  IoStatus CheckWritableLink(const std::string& path) override;
  // The mapped path, with its letter case as the files on disk have it.
  std::string NativePath(const std::string& path) override;
  // Ordinary files, a symlink counting as what it points to; not the names that begin with
  // "." (this machine's hidden files).
  IoStatus ListFiles(const std::string& directory, std::vector<std::string>* names) override;

  // One line for each drive a path asked for that LOFTWICK_DRIVES does not map, saying
  // which setting is missing: a sysop reads them on standard error when the run ends,
  // also when the failure was one the program passes over (a listing on that drive).
  const std::set<std::string>& unmapped_drives() const { return unmapped_drives_; }
  // One line for each symbolic link the directory search did not follow out of its
  // directory, naming the link and where it leads.
  const std::set<std::string>& refusals() const { return links_.refusals(); }
  // A file made beside the .dir file (the area lock's) joins the names kept of its
  // directory, as a file this file system creates does.
  void NoteCreated(const std::string& directory, const std::string& name,
                   int64_t modified_before_ns) override {
    names_.NoteCreated(directory, name, modified_before_ns);
  }
  // How many times a directory of this machine has been read to find names in it.
  int64_t directory_listings_read() const { return names_.listings_read(); }
  // How many inotify instances the files opened here have made to watch through: the
  // files watch through one at a time, and one given back after the last watch is taken
  // again by the next.
  int64_t notice_instances_made() const { return notice_pool_->instances_made(); }

 private:
  bool TakeFound(const std::string& directory, const std::string& on_disk, const std::string& path,
                 FoundFile* found);
  bool FoundInKnownListing(const std::string& path, const std::string& mapped,
                           const std::string& name, FoundFile* found);
  // The listing of the directory of `path`, whose last component is `name`, with the
  // directory found in `*directory`.
  IoStatus ListingForSearch(const std::string& path, const std::string& name,
                            std::string* directory, const DirectoryListing** listing);
  bool IsListedFile(const std::string& native, const std::string& name,
                    const std::string& searched);
  // Maps a path and resolves the letter case of each of its components.
  IoStatus Map(const std::string& path, std::string* mapped);
  IoStatus Locate(const std::string& path, std::string* native);
  // A stat of the path asked, through the path of this machine it was last found at.
  IoStatus StatPath(const std::string& path, struct stat* info);

  DriveMap drives_;
  CaseResolvingDirectories names_;
  LinkPolicy links_;
  // Paths asked of StampOf (as given) and the path of this machine they were found at.
  std::unordered_map<std::string, std::string> stamped_paths_;
  std::set<std::string> unmapped_drives_;
  // Shared with the files opened here, which may outlive this file system.
  std::shared_ptr<ChangeNoticePool> notice_pool_ = std::make_shared<ChangeNoticePool>();
  // The one queue the files opened here watch through.
  std::shared_ptr<ChangeNoticeQueue> notice_queue_ =
      std::make_shared<ChangeNoticeQueue>(notice_pool_);
};

}  // namespace loftwick
