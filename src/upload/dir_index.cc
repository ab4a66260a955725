#include "upload/dir_index.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include "bbsdata/record_file.h"
#include "platform/dos_path.h"
#include "upload/file_names.h"

namespace loftwick {
namespace {

constexpr size_t kNameFieldSize = FileEntryRecord::kFileNameWidth + 1;
// Records are read many at a time: the first look at a large .dir file takes a few calls.
constexpr int64_t kRecordsPerRead = 448;  // 65,408 bytes

// The compact FileName of a record's FileName field (its length byte, then its bytes),
// made without a string of its own: every record read is learnt by it.
DirIndex::CompactName CompactNameOf(const uint8_t* name_field) {
  const size_t length = std::min<size_t>(name_field[0], FileEntryRecord::kFileNameWidth);
  const std::string_view stored(reinterpret_cast<const char*>(name_field + 1), length);
  DirIndex::CompactName name;
  name.size = static_cast<uint8_t>(CompactFileNameTo(stored, name.bytes.data()));
  return name;
}

}  // namespace

void DirIndex::Forget() {
  trusted_ = false;
  names_.clear();
  first_record_.Clear();
}

void DirIndex::Learn(const uint8_t* record, const CompactName& compact) {
  NameField& name = names_.emplace_back();
  std::copy_n(record + FileEntryRecord::kFileName, kNameFieldSize, name.begin());
  first_record_.Add(compact.view(), static_cast<int64_t>(names_.size()) - 1);
}

// The compact names of a block's records still to be learnt are made before any is: each
// asks for its slot in the table as it is made, and the slots have come from memory by
// the time the records are learnt one after another, each into a slot far from the last.
void DirIndex::NameBlock(const uint8_t* block, size_t whole, int64_t first) {
  block_names_.resize(whole);
  for (size_t r = 0; r < whole; ++r) {
    CompactName& name = block_names_[r];
    name.made = static_cast<size_t>(first) + r >= names_.size();
    if (!name.made) continue;  // known already, unless it was rewritten
    name = CompactNameOf(block + r * record_size_ + FileEntryRecord::kFileName);
    first_record_.Prefetch(name.view());
  }
}

// Drops every record from `count` on; the first record of each name is found again.
void DirIndex::KeepFirst(size_t count) {
  if (count >= names_.size()) return;
  names_.resize(count);
  first_record_.Clear();
  first_record_.Reserve(names_.size());
  for (size_t n = 0; n < names_.size(); ++n) {
    first_record_.Add(CompactNameOf(names_[n].data()).view(), static_cast<int64_t>(n));
  }
}

IoStatus DirIndex::Check(File& dir, std::string_view found_name, FileEntryRecord* work,
                         ListedCheck* result) {
  return CheckAs(dir, found_name, work, result, false);
}

IoStatus DirIndex::CheckLeavingWork(File& dir, std::string_view found_name, FileEntryRecord* work,
                                    ListedCheck* result) {
  return CheckAs(dir, found_name, work, result, true);
}

IoStatus DirIndex::CheckAs(File& dir, std::string_view found_name, FileEntryRecord* work,
                           ListedCheck* result, bool may_leave) {
  // The stamp holds the file's length, so one look gives the record count too; without a
  // stamp the count is taken on its own.
  FileStamp now;
  const bool stamped = dir.Stamp(&now).ok();
  int64_t count = now.size / static_cast<int64_t>(record_size_);
  if (!stamped) {
    IoStatus status = CountRecords(dir, record_size_, &count);
    if (!status.ok()) return status;
  }
  *result = ListedCheck::kNotListed;
  saw_other_writes_ = !(stamped && Trusts(now));
  // A record left to be read is read before what changed is: as near as can be to the
  // file the check that found it saw.
  read_left_at_start_ = saw_other_writes_ && ReadWhatWasLeft(dir);
  if (count == 0) {
    // An empty file is known whole: this run's first append is taken in as any other.
    Forget();
    trusted_ = stamped && now.later_changes_show;
    stamp_ = now;
    return IoStatus::Ok();
  }
  if (!saw_other_writes_) {
    *result = Look(dir, found_name, true, true, work, may_leave && stamp_.watched);
    return IoStatus::Ok();
  }
  bool read_any = false;
  const bool complete = ReadAgain(dir, count, &read_any);
  // What was read is the file as it stood at `now` only when nothing changed while it was
  // read, and it stays so for as long as the stamp stays when `now` proves later changes.
  FileStamp after;
  trusted_ = complete && stamped && now.later_changes_show && dir.Stamp(&after).ok() &&
             after.SameState(now);
  stamp_ = now;
  *result = Look(dir, found_name, complete, read_any, work, false);
  return IoStatus::Ok();
}

// The known records come first in a scan from record 0, in order: the first that carries
// the name is the scan's match, and with none the scan ends on the last record.
ListedCheck DirIndex::Look(File& dir, std::string_view found_name, bool complete, bool read_any,
                           FileEntryRecord* work, bool defer) {
  const int64_t known = first_record_.Find(found_name);
  if (known >= 0 && defer) {
    LeaveToRead(known, dir, work);
    return ListedCheck::kListed;
  }
  if (known >= 0) {
    return ReadInto(dir, known, work) ? ListedCheck::kListed : ListedCheck::kUnreadable;
  }
  if (read_any && keeps_work_ && work != nullptr) {
    *work = last_;
    if (work == left_for_) left_record_ = -1;  // what was left would be overwritten now
  }
  return complete ? ListedCheck::kNotListed : ListedCheck::kUnreadable;
}

// Only the work record wants the record's bytes: a check that keeps none reads nothing.
void DirIndex::LeaveToRead(int64_t number, File& dir, FileEntryRecord* work) {
  if (!keeps_work_ || work == nullptr) return;
  if (left_record_ >= 0 && left_for_ != work) ReadWhatWasLeft(dir);
  left_record_ = number;
  left_for_ = work;
}

bool DirIndex::ReadWhatWasLeft(File& dir) {
  if (left_record_ < 0) return false;
  const int64_t number = std::exchange(left_record_, -1);
  if (!ReadRecord(dir, number, left_for_).ok()) return false;
  work_at_start_ = *left_for_;
  return true;
}

void DirIndex::Expect(std::string_view listed_name) {
  if (listed_name.size() > FirstRecordTable::kLongestName) return;  // no record carries it
  CompactName upper;
  std::transform(listed_name.begin(), listed_name.end(), upper.bytes.begin(), AsciiUpper);
  upper.size = static_cast<uint8_t>(listed_name.size());
  first_record_.Prefetch(upper.view());
}

void DirIndex::SettleWork(File& dir) {
  ReadWhatWasLeft(dir);
}

void DirIndex::RestoreWork(const FileEntryRecord& held_before, FileEntryRecord* work) const {
  *work = read_left_at_start_ && work == left_for_ ? work_at_start_ : held_before;
}

bool DirIndex::ReadAgain(File& dir, int64_t count, bool* read_any) {
  // The table is made for the file's names at once, and a quarter more for the run's own
  // appends.
  first_record_.Reserve(static_cast<size_t>(count + count / 4));
  std::vector<uint8_t> block;
  int64_t next = 0;
  bool complete = true;
  while (next < count) {
    const int64_t wanted = std::min(count - next, kRecordsPerRead);
    block.resize(static_cast<size_t>(wanted) * record_size_);
    size_t got = 0;
    if (!dir.Seek(next * static_cast<int64_t>(record_size_)).ok() ||
        !dir.Read(block.data(), block.size(), &got).ok()) {
      complete = false;  // the next check reads again
      break;
    }
    const size_t whole = got / record_size_;
    NameBlock(block.data(), whole, next);
    for (size_t r = 0; r < whole; ++r, ++next) {
      const uint8_t* record = block.data() + r * record_size_;
      const size_t n = static_cast<size_t>(next);
      if (n < names_.size() &&
          std::memcmp(record + FileEntryRecord::kFileName, names_[n].data(), kNameFieldSize) != 0) {
        KeepFirst(n);  // rewritten in place: what follows is learnt anew
      }
      if (n >= names_.size()) {
        const CompactName& name = block_names_[r];
        Learn(record, name.made ? name : CompactNameOf(record + FileEntryRecord::kFileName));
      }
    }
    if (whole > 0) {
      if (keeps_work_) {
        std::copy_n(block.data() + (whole - 1) * record_size_, record_size_, last_.bytes.begin());
      }
      *read_any = true;
    }
    if (got < block.size()) {
      complete = false;  // the file was cut meanwhile
      break;
    }
  }
  KeepFirst(static_cast<size_t>(next));
  return complete;
}

bool DirIndex::ReadInto(File& dir, int64_t number, FileEntryRecord* work) const {
  if (keeps_work_ && work != nullptr) return ReadRecord(dir, number, work).ok();
  std::string record(record_size_, '\0');
  return ReadRecord(dir, record_size_, number, reinterpret_cast<uint8_t*>(record.data())).ok();
}

// Taken in only when the file stood as the last check left it until the write, and the
// record went right after the records known.
bool DirIndex::TakesIn(int64_t number, const FileStamp* before) const {
  return trusted_ && before != nullptr && before->SameState(stamp_) && number == known_records();
}

void DirIndex::NoteAppended(File& dir, int64_t number, std::string_view record,
                            const FileStamp* before) {
  FileStamp now;
  const bool stamped = TakesIn(number, before) && dir.Stamp(&now).ok();
  NoteAppended(dir, number, record, before, stamped ? &now : nullptr);
}

void DirIndex::NoteAppended(File&, int64_t number, std::string_view record, const FileStamp* before,
                            const FileStamp* after) {
  if (!TakesIn(number, before)) {
    trusted_ = false;
    return;
  }
  const auto* bytes = reinterpret_cast<const uint8_t*>(record.data());
  Learn(bytes, CompactNameOf(bytes + FileEntryRecord::kFileName));
  if (keeps_work_) std::copy(record.begin(), record.end(), last_.bytes.begin());
  // The stamp right after the write stands for this run's own append only when the file
  // holds nothing more than it.
  trusted_ = after != nullptr && after->later_changes_show && after->identity == stamp_.identity &&
             after->size == (number + 1) * static_cast<int64_t>(record_size_);
  stamp_ = after != nullptr ? *after : FileStamp{};
}

}  // namespace loftwick
