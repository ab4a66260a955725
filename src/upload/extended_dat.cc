#include "upload/extended_dat.h"

#include "bbsdata/path_follow.h"
#include "bbsdata/record_file.h"
#include "upload/failure_places.h"
#include "upload/host_entry.h"

namespace loftwick {
namespace {

// The first generation's record is built over the work record: every one of its 9 lines is
// set, the lines after the text empty, so that no line of an earlier, longer description
// stays behind the new one's. Only the length bytes of the empty lines change.
void SetFirstGenerationLines(const DescriptionLines& lines, ExtendedDescRecord* work) {
  for (size_t line = 1; line <= ExtendedDescRecord::kLines; ++line) {
    std::string_view text;
    if (!lines.as_written.empty()) {
      if (line <= lines.as_written.size()) text = lines.as_written[line - 1];
    } else if (line <= kExtendedLineCount) {
      text = lines.extended[line - 1];
    }
    work->SetLine(line, text);
  }
}

}  // namespace

LongDescriptionRef ExtendedDat::Store(const DescriptionLines& lines) {
  // Emptied with its room kept: a record's bytes are kept for every long description.
  last_stored_.offset = -1;
  last_stored_.bytes.clear();
  const std::vector<std::string> later_lines =
      on_zero_bytes_ ? LongDescriptionLines(lines) : std::vector<std::string>{};
  if (on_zero_bytes_ && later_lines.empty()) return {};
  FileStamp look;
  const bool untouched = after_append_.Untouched(file_.get(), &look);
  if (!file_) {
    Require(OpenOrCreateRecordFile(fs_, path_, &file_), upload_place::kExtendedOpen, path_, "open");
  } else if (!untouched) {
    // The record must land in the file the path names now, and the file record point
    // into that one.
    bool reopened = false;
    Require(FollowPath(fs_, clock_, path_, reopen_listener(), &file_, &identity_, &reopened),
            upload_place::kExtendedReopen, path_, "open");
  }
  int64_t length = look.size;
  if (!untouched || length % static_cast<int64_t>(ExtendedDescRecord::kSize) != 0) {
    Require(SettledLength(*file_, ExtendedDescRecord::kSize, clock_, &length),
            upload_place::kExtendedCount, path_, "size");
  }
  if (on_zero_bytes_) {
    work_ = BuildExtendedB(later_lines);
  } else {
    SetFirstGenerationLines(lines, &work_);
  }
  int64_t landed = 0;
  // If another program appended between the count and the write, the file record must
  // still point at its own lines: it takes the number the record landed on.
  if (!AppendRecordAfter(*file_, ExtendedDescRecord::kSize, length, work_.data(), &landed,
                         after_append_.ForNextAppend(*file_))
           .ok()) {
    return LongDescriptionRef{-1, true};
  }
  last_stored_.offset = landed * static_cast<int64_t>(ExtendedDescRecord::kSize);
  last_stored_.bytes.assign(work_.view());
  return LongDescriptionRef{static_cast<int32_t>(landed), false};
}

bool ExtendedDat::ReadAt(int64_t offset, size_t count, std::string* out) {
  return file_ && ReadSpan(*file_, offset, count, out).ok();
}

LongDescriptionRef ExtendedDat::StoreAgain(StoredText* text) {
  if (!file_ || text->bytes.size() != ExtendedDescRecord::kSize)
    return LongDescriptionRef{-1, true};
  int64_t length = 0;
  int64_t landed = 0;
  const auto* bytes = reinterpret_cast<const uint8_t*>(text->bytes.data());
  if (!SettledLength(*file_, ExtendedDescRecord::kSize, clock_, &length).ok() ||
      !AppendRecordAfter(*file_, ExtendedDescRecord::kSize, length, bytes, &landed,
                         after_append_.ForNextAppend(*file_))
           .ok()) {
    return LongDescriptionRef{-1, true};
  }
  text->offset = landed * static_cast<int64_t>(ExtendedDescRecord::kSize);
  return LongDescriptionRef{static_cast<int32_t>(landed), false};
}

void ExtendedDat::Finish() {
  if (!file_) return;
  (void)file_->Sync();
  (void)file_->Close();
  file_.reset();
}

}  // namespace loftwick
