// An in-memory DOS file tree for the unit tests of every subsystem.
//
// Paths are taken as the program gives them: "\" and "/" are alike, a drive letter
// ("C:") is the first component, names match without regard to case and keep the case
// they were created with. Directories come from AddDirectory or from the paths of
// AddFile. All handles of one file share its bytes, as handles of one disk file do.
//
// Every call is written to log() as one line, for tests that check the order of work:
//   "open PATH", "create PATH", "find PATH", "seek PATH 292", "read PATH 146@292",
//   "write PATH 146@292", "size PATH", "truncate PATH 10", "stamp PATH" (also for StampOf), "sync
//   PATH", "close PATH"; a call that fails ends with " !N" (its DOS error number). PATH is the text
//   the file was opened or created with.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace loftwick {

class MemoryFileSystem : public FileSystem {
 public:
  MemoryFileSystem();
  ~MemoryFileSystem() override;

  // Missing file 2; missing directory (or a file where a directory should be) 3; a
  // directory 5; a read-only file opened in kRecordShared or kLogAppend 5.
  IoStatus Open(const std::string& path, OpenMode mode, std::unique_ptr<File>* file) override;
  // Names the new file in upper case; an existing file is opened as it is, never emptied.
  IoStatus Create(const std::string& path, std::unique_ptr<File>* file) override;
  // Finds an ordinary file (not a directory, not hidden) of a searchable 8.3 name and
  // reports its name in upper case. A miss is error 2 (error 3 for a missing directory).
  IoStatus FindFile(const std::string& path, FoundFile* found) override;
  std::string NativePath(const std::string& path) override { return path; }
  // Logged as "stamp PATH", as the stamp of an open file is.
  IoStatus StampOf(const std::string& path, FileStamp* stamp) override;
  // Logged as "list PATH".
  IoStatus ListFiles(const std::string& directory, std::vector<std::string>* names) override;

  // Test set-up. A file added where one exists replaces its bytes in place: handles
  // open on it see the new bytes, as with another program writing to it.
  void AddFile(const std::string& path, std::string bytes);
  // A hidden file: it can be opened but the directory search does not see it.
  void AddHidden(const std::string& path, std::string bytes);
  void AddDirectory(const std::string& path);
  // Appends bytes to an existing file, as a program beside ours would.
  void AppendBytes(const std::string& path, const std::string& bytes);
  void SetReadOnly(const std::string& path, bool read_only = true);
  // Writes `bytes` at byte `offset` of an existing file, as a program beside ours would.
  void WriteAt(const std::string& path, int64_t offset, const std::string& bytes);
  // The files as the BBS's are: another program may write to them (File::SharedWithOthers).
  void ShareWithOthers(bool shared = true);
  // Called after every write through a handle, with the path the file was opened with,
  // the offset and the bytes written: another program acting right after ours.
  using WriteHook = std::function<void(const std::string& path, int64_t offset, size_t size)>;
  void SetWriteHook(WriteHook hook);
  // Called after every read through a handle that got bytes, with the path the file was
  // opened with, the offset and the bytes the read got, which it may change: a read that
  // ran beside another program's write of those bytes, and got some of them as they were
  // and the rest as written.
  using ReadHook = std::function<void(const std::string& path, int64_t offset, std::string* got)>;
  void SetReadHook(ReadHook hook);
  // Time stamps as a file system with coarse times gives them (FAT keeps two seconds):
  // every change is stamped with the stamp clock cut to `step_ns`, and a look at a file
  // proves that later changes will show only once the clock stands in a later step.
  // Without it every change gets a stamp of its own.
  void UseCoarseStamps(int64_t step_ns);
  // Open files tell of every change as the kernel's notices do (FileStamp::notices): each
  // write, cut and removal of the file counts one, and every look proves later changes,
  // whatever the stamps' step.
  void UseChangeNotices();
  void SetStampClock(int64_t ns);
  void RemoveFile(const std::string& path);
  // Puts a new file of these bytes in the place of the one at `path`, as "cp X X.TMP && mv
  // X.TMP X" does: handles open on the old file keep it, with its own identity.
  void ReplaceFile(const std::string& path, std::string bytes);

  // Looking at the files.
  bool Exists(const std::string& path) const;  // a file or a directory
  // The bytes of a file; a missing file fails the test and gives "".
  std::string Contents(const std::string& path) const;
  // The names in a directory as they are written there, in no particular case.
  std::vector<std::string> Names(const std::string& directory) const;
  const std::vector<std::string>& log() const { return *log_; }
  // The reads of the log, in order, each as the span it asked for ("146@292").
  std::vector<std::string> ReadSpans() const;
  void ClearLog() { log_->clear(); }

  struct Node;
  struct StampTimes;

 private:
  struct Lookup;
  Lookup Resolve(const std::string& path) const;
  std::shared_ptr<Node> AddNode(const std::string& path, bool directory);
  IoStatus Logged(std::string line, IoStatus status);

  std::map<std::string, std::shared_ptr<Node>> nodes_;  // by upper-case normalised path
  std::shared_ptr<std::vector<std::string>> log_;
  std::shared_ptr<StampTimes> times_;
  uint64_t next_identity_ = 1;
};

}  // namespace loftwick
