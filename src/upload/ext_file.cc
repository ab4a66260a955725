#include "upload/ext_file.h"

#include <optional>

#include "bbsdata/ext_stream.h"
#include "bbsdata/path_follow.h"
#include "bbsdata/record_file.h"
#include "platform/stops.h"
#include "upload/failure_places.h"
#include "upload/host_entry.h"

namespace loftwick {

LongDescriptionRef ExtFile::Store(const DescriptionLines& lines) {
  last_stored_ = {};
  const std::vector<std::string> text_lines = LongDescriptionLines(lines);
  if (text_lines.empty()) return {};
  FileStamp look;
  const bool untouched = after_append_.Untouched(file_.get(), &look);
  if (!file_) {
    Require(OpenOrCreateRecordFile(fs_, path_, &file_), upload_place::kExtOpen, path_, "open");
  } else if (!untouched) {
    // The text must land in the file the path names now, and the file record point into
    // that one.
    bool reopened = false;
    Require(FollowPath(fs_, clock_, path_, reopen_listener(), &file_, &identity_, &reopened),
            upload_place::kExtReopen, path_, "open");
  }
  const std::string text = ExtStreamBytes(text_lines);
  int64_t size = look.size;
  if (!untouched) Require(file_->Size(&size), upload_place::kExtSize, path_, "size");
  size_t written = 0;
  int64_t landed = size;
  // Another program may append between the size and the write: the record points at
  // where the text really landed. A text the disk did not take is told, and the record
  // points nowhere rather than at another file's text.
  if (!Append(text, &written, &landed).ok()) {
    return LongDescriptionRef{-1, true, 0};
  }
  last_stored_ = {landed, text};
  const ExtTextPlace place = ExtTextPlaceAt(landed, text);
  return LongDescriptionRef{place.text_pointer, false, place.text_size};
}

// With the look right after the write where the next text is to take it (StoreAppendStamp).
IoStatus ExtFile::Append(const std::string& bytes, size_t* written, int64_t* landed) {
  std::optional<FileStamp>* after = after_append_.ForNextAppend(*file_);
  if (after == nullptr) return file_->AppendAtEnd(bytes.data(), bytes.size(), written, landed);
  return file_->AppendAndStamp(bytes.data(), bytes.size(), written, landed, after);
}

bool ExtFile::ReadAt(int64_t offset, size_t count, std::string* out) {
  return file_ && ReadSpan(*file_, offset, count, out).ok();
}

LongDescriptionRef ExtFile::StoreAgain(StoredText* text) {
  if (!file_ || text->bytes.empty()) return LongDescriptionRef{-1, true, 0};
  size_t written = 0;
  int64_t landed = 0;
  if (!Append(text->bytes, &written, &landed).ok()) {
    return LongDescriptionRef{-1, true, 0};
  }
  text->offset = landed;
  const ExtTextPlace place = ExtTextPlaceAt(landed, text->bytes);
  return LongDescriptionRef{place.text_pointer, false, place.text_size};
}

void ExtFile::Finish() {
  if (!file_) return;
  (void)file_->Sync();
  (void)file_->Close();
  file_.reset();
}

}  // namespace loftwick
