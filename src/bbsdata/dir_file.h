// The area's .dir file, from the area choice to the end of the upload run. DirFile is its
// one owner: nothing else opens, appends to, puts on disk or closes it. It is opened with
// the deny-none record mode, so the running BBS reads and writes it all the while.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "bbsdata/path_follow.h"
#include "bbsdata/record_file.h"
#include "bbsdata/records.h"
#include "platform/clock.h"
#include "platform/file_system.h"

namespace loftwick {

class DirFile {
 public:
  // Opens `path`; only a missing file is created empty (one that exists but cannot be
  // opened holds the area's records and is never replaced).
  static IoStatus Open(FileSystem& fs, Clock& clock, const std::string& path,
                       std::unique_ptr<DirFile>* dir);

  DirFile(std::unique_ptr<File> file, std::string path, Clock& clock)
      : file_(std::move(file)), path_(std::move(path)), clock_(clock) {}
  ~DirFile() { Close(); }
  DirFile(const DirFile&) = delete;
  DirFile& operator=(const DirFile&) = delete;

  const std::string& path() const { return path_; }
  // The open file, for the duplicate check's reads. Follow may put another in its place.
  File& file() { return *file_; }

  // Makes the open file the one the path names now (FollowPath): a .dir file replaced or
  // restored during the run is opened again, and what follows goes into it. `*reopened`
  // tells whether it was. A failure to open the new one is returned.
  IoStatus Follow(FileSystem& fs, ReopenListener& listener, bool* reopened);

  // Appends `record` after the last whole record (AppendRecord); `*number` is the record
  // number it landed on, `*before` the file's stamp just before the write (empty when it
  // could not be taken).
  IoStatus Append(const FileEntryRecord& record, int64_t* number, std::optional<FileStamp>* before);
  // The same for a record of another generation's layout: `record` is its whole bytes.
  // With `after`, the file's stamp right after the write too (empty when it could not be
  // taken). `from_last_look`: the look before the write is the one the kernel's notices
  // gave last (File::StampFromLastLook), for a caller whose look at another file of the
  // same notices came right before.
  IoStatus Append(std::string_view record, int64_t* number, std::optional<FileStamp>* before,
                  std::optional<FileStamp>* after = nullptr, bool from_last_look = false);
  // Writes `bytes` at byte `offset`, in one call: only ever the long-description pointer
  // of a record this run appended, whose text another program covered.
  IoStatus WriteAt(int64_t offset, std::string_view bytes) {
    return loftwick::WriteAt(*file_, offset, bytes);
  }
  IoStatus Sync() { return file_->Sync(); }
  void StartWriteBack() { file_->StartWriteBack(); }
  // Closing twice does nothing; the file is not touched again.
  IoStatus Close();

 private:
  std::unique_ptr<File> file_;
  std::string path_;
  Clock& clock_;
  uint64_t identity_ = 0;  // the open file's, once Follow took it
  bool closed_ = false;
};

}  // namespace loftwick
