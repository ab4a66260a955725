#include "upload/dir_index.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "bbsdata/record_file.h"
#include "upload/file_names.h"

namespace loftwick {

void DirIndex::Forget() {
  stamped_ = false;
  known_ = 0;
  first_record_.clear();
}

bool DirIndex::OnlyGrewSince(const FileStamp& now, int64_t count) const {
  if (!stamped_ || now.identity != stamp_.identity || count < known_) return false;
  return now == stamp_ || now.size > stamp_.size;
}

// A file that grew may also have been cut and written anew: the last record known must
// still be there as it was.
bool DirIndex::LastKnownRecordKept(File& dir, const FileStamp& now) const {
  if (now == stamp_ || known_ == 0) return true;
  FileEntryRecord record;
  return ReadRecord(dir, known_ - 1, &record).ok() && record.bytes == last_.bytes;
}

void DirIndex::Learn(int64_t number, const FileEntryRecord& record) {
  first_record_.emplace(CompactFileName(record.FileName()), number);
  last_ = record;
  known_ = number + 1;
}

IoStatus DirIndex::Check(File& dir, std::string_view found_name, FileEntryRecord* work,
                         ListedCheck* result) {
  // The stamp holds the file's length, so one look gives the record count too; without a
  // stamp the count is taken on its own.
  FileStamp now;
  bool stamped = dir.Stamp(&now).ok();
  int64_t count = now.size / static_cast<int64_t>(FileEntryRecord::kSize);
  if (!stamped) {
    IoStatus status = CountRecords(dir, FileEntryRecord::kSize, &count);
    if (!status.ok()) return status;
  }
  *result = ListedCheck::kNotListed;
  if (count == 0) {
    Forget();
    return IoStatus::Ok();
  }
  if (!stamped || !OnlyGrewSince(now, count) || !LastKnownRecordKept(dir, now)) Forget();
  stamped_ = stamped;
  stamp_ = now;

  // The known records come first in a scan from record 0: a match among them ends it
  // before any newer record is read.
  auto known = first_record_.find(std::string(found_name));
  if (known != first_record_.end()) {
    bool read = ReadRecord(dir, known->second, work).ok();
    *result = read ? ListedCheck::kListed : ListedCheck::kUnreadable;
    return IoStatus::Ok();
  }
  if (known_ > 0) *work = last_;
  *result = ReadNewRecords(dir, count, found_name, work);
  return IoStatus::Ok();
}

ListedCheck DirIndex::ReadNewRecords(File& dir, int64_t count, std::string_view found_name,
                                     FileEntryRecord* work) {
  // All new records are read and learnt, also past a match; the scan itself would have
  // stopped at the match, so that is what `work` holds in the end. They are read many at
  // a time: the first look at a large .dir file reads it in a few calls.
  constexpr int64_t kRecordsPerRead = 448;  // 65,408 bytes
  const size_t size = FileEntryRecord::kSize;
  std::optional<FileEntryRecord> match;
  std::vector<uint8_t> block;
  while (known_ < count) {
    const int64_t wanted = std::min(count - known_, kRecordsPerRead);
    block.resize(static_cast<size_t>(wanted) * size);
    size_t got = 0;
    if (!dir.Seek(known_ * static_cast<int64_t>(size)).ok() ||
        !dir.Read(block.data(), block.size(), &got).ok()) {
      break;  // the next check reads on from here
    }
    for (size_t offset = 0; offset + size <= got; offset += size) {
      std::copy_n(block.data() + offset, size, work->bytes.begin());
      Learn(known_, *work);
      if (!match && CompactFileName(work->FileName()) == found_name) match = *work;
    }
    if (got < block.size()) break;  // the file was cut meanwhile
  }
  if (match) {
    *work = *match;
    return ListedCheck::kListed;
  }
  return known_ == count ? ListedCheck::kNotListed : ListedCheck::kUnreadable;
}

void DirIndex::NoteAppended(File& dir, int64_t number, const FileEntryRecord& record) {
  if (!stamped_ || number != known_) return;
  // The BBS may have rewritten the last record known since the check; the stamp taken
  // below would hide that, so the record is looked at now, and the index starts afresh
  // at the next check when it changed.
  FileEntryRecord last;
  if (known_ > 0 && (!ReadRecord(dir, known_ - 1, &last).ok() || last.bytes != last_.bytes)) {
    Forget();
    return;
  }
  Learn(number, record);
  // The stamp is taken again unless more than this record came in meanwhile; the next
  // check then sees the growth and reads the rest.
  FileStamp now;
  if (dir.Stamp(&now).ok() && now.identity == stamp_.identity &&
      now.size == (number + 1) * static_cast<int64_t>(FileEntryRecord::kSize)) {
    stamp_ = now;
  }
}

}  // namespace loftwick
