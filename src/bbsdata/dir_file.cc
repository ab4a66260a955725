/*
 * Hands the work on one open .dir file to the record and path helpers, lending them the clock,
 * path and identity it keeps between calls.
 */
#include "bbsdata/dir_file.h"

#include "bbsdata/record_file.h"

namespace loftwick {

IoStatus DirFile::Open(FileSystem& fs, Clock& clock, const std::string& path,
                       std::unique_ptr<DirFile>* dir) {
  std::unique_ptr<File> file;
  IoStatus status = OpenOrCreateRecordFile(fs, path, &file);
  // On failure `*dir` is left as it was, so the status must be looked at first.
  if (status.ok()) *dir = std::make_unique<DirFile>(std::move(file), path, clock);
  return status;
}

IoStatus DirFile::Append(const FileEntryRecord& record, int64_t* number,
                         std::optional<FileStamp>* before) {
  return AppendRecord(*file_, record, clock_, number, before);
}

IoStatus DirFile::Append(std::string_view record, int64_t* number, std::optional<FileStamp>* before,
                         std::optional<FileStamp>* after, bool from_last_look) {
  // The view's length is passed as the record size, so `record` must be exactly one record.
  return AppendRecord(*file_, record.size(), reinterpret_cast<const uint8_t*>(record.data()),
                      clock_, number, before, after, from_last_look);
}

IoStatus DirFile::Follow(FileSystem& fs, ReopenListener& listener, bool* reopened) {
  *reopened = false;
  // Close looks only at `closed_`, so it would pass over a file reopened here after closing.
  if (closed_) return IoStatus::Ok();
  return FollowPath(fs, clock_, path_, listener, &file_, &identity_, reopened);
}

IoStatus DirFile::Close() {
  if (closed_) return IoStatus::Ok();
  // Set before the close, so that the destructor does not try a failed one again.
  closed_ = true;
  return file_->Close();
}

}  // namespace loftwick
