// The DOS view of a file system that the rest of the program works through.
//
// Paths are texts as the host BBS and the sysop write them: DOS form ("C:\BBS\DATA\",
// drive letters mapped by LOFTWICK_DRIVES) or native form ("/srv/bbs/data/"). Names match
// without regard to case. Every failure comes back as an IoStatus carrying the DOS error
// number (2 file not found, 3 path not found, 4 too many open files, 5 access denied,
// 101 short write); nothing here ends the program.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/directory_search.h"
#include "platform/io_status.h"

namespace loftwick {

enum class OpenMode {
  kRecordShared,  // read and write, deny-none sharing (DOS mode 66): no lock is taken
  kReadOnly,      // text files: loftwick.cfg, the listing
  // Read and write, every write lands at the end; never created. One that is a symbolic
  // link is opened only as kAppendedRecords is.
  kLogAppend,
  // As kRecordShared, for the files records are appended to (an area's .dir file,
  // extended.dat): one that is a symbolic link is opened only when it leads to a regular
  // file in the BBS's tree (see SetBbsTree); any other is error 5.
  kAppendedRecords,
};

// What tells whether a file changed since it was last looked at.
struct FileStamp {
  int64_t size = 0;
  int64_t modified_ns = 0;
  int64_t changed_ns = 0;  // status change: moves with every write, cut and rename
  uint64_t identity = 0;   // device and inode folded together: a replaced file differs
  // Where the kernel tells of every change to the open file (ChangeNotices), the looks
  // that found a change since the file was opened; 0 where it does not.
  uint64_t notices = 0;
  // The kernel tells of every change to the open file, a rename over it and its removal
  // among them: a later look with the same stamp proves that nothing touched it. Not part
  // of the file's state.
  bool watched = false;
  // Any change after this look is bound to give another stamp. False while the file's
  // last change is so recent that a further one could fall within the same step of its
  // time stamps (coarse clocks; FAT keeps two seconds) and no notice would tell of it.
  // Not part of the file's state.
  bool later_changes_show = false;
  // The look took the file's times. The look right after this run's own write to a watched
  // file takes its size and identity alone (its notices stand for the times): asking a
  // file system of fine time stamps for them would make its next write take a fine stamp
  // of its own, a costly change of the inode. Such a stamp's times are 0.
  bool times_taken = true;

  // The same file in the same state, as far as its stamps and notices tell. A stamp
  // without times is never the same state as one with them: its times of 0 tell nothing.
  bool SameState(const FileStamp& other) const {
    return size == other.size && times_taken == other.times_taken &&
           modified_ns == other.modified_ns && changed_ns == other.changed_ns &&
           identity == other.identity && notices == other.notices;
  }
};

// One open file. Reads and writes happen at the current position and move it; a write
// is one system call, so a record is written whole or not at all.
class File {
 public:
  virtual ~File() = default;
  virtual IoStatus Seek(int64_t offset) = 0;
  // Reads up to `size` bytes; `*got` < size only at the end of the file.
  virtual IoStatus Read(void* buffer, size_t size, size_t* got) = 0;
  // Writes `size` bytes; a short write is reported as error 101 with `*written` set.
  virtual IoStatus Write(const void* buffer, size_t size, size_t* written) = 0;
  // Writes `size` bytes at the end of the file as it stands at the moment of the write,
  // in one call, and tells at which offset they landed: another process appending to the
  // same file at the same time cannot have its bytes covered. The position is left after
  // the bytes written. A short write is error 101, as for Write. This default takes the
  // size and then writes there, which is the same for a file no one else writes to.
  virtual IoStatus AppendAtEnd(const void* buffer, size_t size, size_t* written, int64_t* offset) {
    *written = 0;
    IoStatus status = Size(offset);
    if (status.ok()) status = Seek(*offset);
    return status.ok() ? Write(buffer, size, written) : status;
  }
  // AppendAtEnd, then the file's stamp right after the write, as Stamp gives it, in
  // `*after` (left empty when it could not be taken, or when nothing was written): the
  // look that follows an append costs no more than the append needs to tell where it
  // landed. Where the kernel's notices watch the file, the stamp may come without times
  // (FileStamp::times_taken). This default appends and then asks for the stamp.
  virtual IoStatus AppendAndStamp(const void* buffer, size_t size, size_t* written, int64_t* offset,
                                  std::optional<FileStamp>* after) {
    after->reset();
    IoStatus status = AppendAtEnd(buffer, size, written, offset);
    FileStamp now;
    if (*written > 0 && Stamp(&now).ok()) *after = now;
    return status;
  }
  virtual IoStatus Size(int64_t* size) = 0;
  // True when other programs may write to the file at the same time (a file of the
  // machine's, shared with the running BBS); false for files only this program sees.
  virtual bool SharedWithOthers() const { return false; }
  virtual IoStatus Truncate(int64_t size) = 0;
  virtual IoStatus Stamp(FileStamp* stamp) = 0;
  // The stamp as the last look at the kernel's notices found the file, where its notices
  // come through a queue that other open files share: right after a look at another file
  // of the queue (the .dir file's, before the store's), it costs no call, and it tells of
  // a change the notices of that look brought. Only for a look that may stand where the
  // last one was taken; this default, for files without such notices, is Stamp.
  virtual IoStatus StampFromLastLook(FileStamp* stamp) { return Stamp(stamp); }
  // Puts what was written on disk.
  virtual IoStatus Sync() = 0;
  // Starts putting what was written on disk and returns at once, ahead of a Sync: the
  // syncs of the run's files that follow then share the disk's work. Nothing is promised
  // by it; this default does nothing.
  virtual void StartWriteBack() {}
  // Closing twice is allowed; the second close does nothing.
  virtual IoStatus Close() = 0;
};

// A directory search hit: the name as DOS reports it (8.3, upper case, at most 12
// characters) and the size in bytes, as large as it is (a file of 4 GiB or more is one
// the host's records cannot describe).
struct FoundFile {
  std::string name;
  uint64_t size = 0;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // Opens an existing file. A missing file is error 2, a missing directory error 3.
  virtual IoStatus Open(const std::string& path, OpenMode mode, std::unique_ptr<File>* file) = 0;
  // Creates an empty file, opened as kAppendedRecords. The new name is written in upper
  // case in its directory, as DOS names it.
  virtual IoStatus Create(const std::string& path, std::unique_ptr<File>* file) = 0;
  // Searches for one ordinary file (attribute 0: no directory, hidden or system file).
  // A name with "*", "?", "/", "\" or ":" in its last component is never found. A
  // directory that is there but may not be read is error 5.
  virtual IoStatus FindFile(const std::string& path, FoundFile* found) = 0;
  // A search for names in the directory `directory` (a path that ends in its separator;
  // one that does not is joined with each name as it is), giving what FindFile gives for
  // each joined path; it may keep the directory ready for as long as it lives. This
  // default calls FindFile for each name.
  virtual std::unique_ptr<DirectorySearch> SearchIn(const std::string& directory) {
    return std::make_unique<JoinedPathSearch>(*this, directory);
  }
  // The BBS's tree, given its BbsHomePath: the directory its drive stands for, or, for a
  // path of this machine, BbsHomePath itself. A symbolic link opened as kAppendedRecords
  // (or met by Create) must lead into it. Until it is set, such links are followed.
  virtual void SetBbsTree(const std::string& bbs_home_path) { (void)bbs_home_path; }
  // Whether the file at `path` may be written: ok unless it is a symbolic link that leads
  // to no regular file in the BBS's tree (error 5, as its open as kAppendedRecords gives;
  // a link that leads nowhere too). A missing file is ok. A run looks at every file it will
  // write before it writes any, so that a link out of the tree stops it with nothing
  // written. This default knows no links.
  virtual IoStatus CheckWritableLink(const std::string& path) {
    (void)path;
    return IoStatus::Ok();
  }
  // The machine's own path for a DOS path, for messages; the path itself when unmapped.
  virtual std::string NativePath(const std::string& path) = 0;
  // The stamp of the file `path` names now, without opening it: what File::Stamp of a file
  // opened by that path would give (its identity above all, which tells a file replaced
  // or restored under the same name), except that later_changes_show is left false. A
  // missing file is error 2, a missing directory error 3. This default opens the file
  // for reading and asks it.
  virtual IoStatus StampOf(const std::string& path, FileStamp* stamp) {
    std::unique_ptr<File> file;
    IoStatus status = Open(path, OpenMode::kReadOnly, &file);
    if (status.ok()) status = file->Stamp(stamp);
    if (file) (void)file->Close();
    stamp->later_changes_show = false;
    return status;
  }
  // The names of the files in the directory at `directory` (its trailing separator may be
  // left off) that the directory search would see if their names had the 8.3 form: no
  // directory, no hidden file; names as they are written there, in no particular order,
  // two that differ only in case given once. A symbolic link that leads out of the
  // directory to a file is given as well, though the search takes it as missing, so that
  // a scan counts it missing. A missing directory is error 3. A file system that cannot
  // list a directory says so with error 5.
  virtual IoStatus ListFiles(const std::string& directory, std::vector<std::string>* names) {
    names->clear();
    (void)directory;
    return IoStatus::Error(kDosAccessDenied, "this file system lists no directory");
  }
};

}  // namespace loftwick
