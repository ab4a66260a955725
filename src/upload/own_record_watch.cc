#include "upload/own_record_watch.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <utility>

#include "bbsdata/record_file.h"
#include "platform/stops.h"
#include "upload/failure_places.h"

namespace loftwick {
namespace {

// The FileName field (its length byte and 12 characters) opens the record of every
// generation.
constexpr size_t kNameFieldBytes = 13;
// Records are read back many at a time.
constexpr int64_t kRecordsPerRead = 448;
// A record found changed is read again by itself at most so many times.
constexpr int kMostReadsAgain = 8;

bool SameName(std::string_view a, std::string_view b) {
  return a.substr(0, kNameFieldBytes) == b.substr(0, kNameFieldBytes);
}

// A read that runs beside another program's write of the same record may get its first
// bytes as they were and the rest as written: this run's name with the other program's
// sizes, date and pointer, a record the file never held. So a record found changed is read
// again by itself until two reads in a row agree: what stood still between them is what the
// file holds (none: past its end). A read that fails leaves what was seen.
void ReadUntilTwoAgree(File& dir, int64_t offset, size_t size, std::optional<std::string>* seen) {
  std::string again;
  for (int read = 0; read < kMostReadsAgain && *seen; ++read) {
    if (!ReadSpan(dir, offset, size, &again).ok()) return;
    if (again.size() < size) {
      seen->reset();
    } else if (again == **seen) {
      return;
    } else {
      **seen = again;
    }
  }
}

}  // namespace

bool CoversPartialRecord(const std::optional<FileStamp>& before, size_t record_size) {
  return before && before->size % static_cast<int64_t>(record_size) != 0;
}

OwnRecordWatch::FieldBytes OwnRecordWatch::FieldBytes::Of(std::string_view field) {
  FieldBytes kept;
  kept.size = static_cast<uint8_t>(std::min(field.size(), kept.bytes.size()));
  std::copy_n(field.begin(), kept.size, kept.bytes.begin());
  return kept;
}

void OwnRecordWatch::Appended(WatchedFiles files, int64_t number, std::string_view found_name,
                              std::string_view bytes, const StoredText& text,
                              bool covered_partial) {
  // Only another program can cover a record: a file no one else writes needs no watch.
  if (!files.dir.file().SharedWithOthers()) return;
  Written written;
  written.name_start = static_cast<uint32_t>(names_.size());
  written.name_size = static_cast<uint16_t>(found_name.size());
  names_.append(found_name);
  if (!text.bytes.empty()) written.text = static_cast<uint32_t>(texts_.Add(text.bytes));
  OwnRecord record;
  record.number = number;
  record.written = static_cast<uint32_t>(written_bytes_.Add(bytes));
  written_.push_back(written);
  record.appended_ms = clock_.SteadyMilliseconds();
  record.text_offset = text.bytes.empty() ? -1 : text.offset;
  record.covered_partial = covered_partial;
  records_.push_back(record);
}

std::string OwnRecordWatch::BytesOf(const OwnRecord& record) const {
  const Changes* changes = ChangesOf(record);
  if (changes == nullptr) return written_bytes_.At(record.written);
  std::string bytes =
      changes->adopted.empty() ? written_bytes_.At(record.written) : changes->adopted;
  if (!changes->pointer.empty()) {
    bytes.replace(form_.LongDescriptionPointer({}).offset, changes->pointer.size,
                  changes->pointer.view());
  }
  return bytes;
}

bool OwnRecordWatch::Holds(const OwnRecord& record, std::string_view bytes) const {
  if (record.changes == kUnchanged) return written_bytes_.At(record.written) == bytes;
  return BytesOf(record) == bytes;
}

const OwnRecordWatch::Changes* OwnRecordWatch::ChangesOf(const OwnRecord& record) const {
  return record.changes == kUnchanged ? nullptr : &changes_[record.changes];
}

OwnRecordWatch::Changes& OwnRecordWatch::ChangesFor(OwnRecord& record) {
  if (record.changes == kUnchanged) {
    record.changes = static_cast<uint32_t>(changes_.size());
    changes_.emplace_back();
  }
  return changes_[record.changes];
}

OwnRecordWatch::OwnRecord OwnRecordWatch::CopyOf(const OwnRecord& record) {
  OwnRecord copy = record;
  if (record.changes != kUnchanged) {
    copy.changes = static_cast<uint32_t>(changes_.size());
    changes_.push_back(changes_[record.changes]);
  }
  return copy;
}

std::string_view OwnRecordWatch::NameOf(const OwnRecord& record) const {
  const Written& written = written_[record.written];
  return std::string_view(names_).substr(written.name_start, written.name_size);
}

bool OwnRecordWatch::HasText(const OwnRecord& record) const {
  return record.text_offset >= 0 && written_[record.written].text != kNoText;
}

std::string OwnRecordWatch::TextOf(const OwnRecord& record) const {
  return texts_.At(written_[record.written].text);
}

// The BBS changed the record in place: its bytes are the BBS's now, pointer and all.
void OwnRecordWatch::Adopt(OwnRecord& record, std::string_view bytes) {
  Changes& changes = ChangesFor(record);
  changes.adopted.assign(bytes.data(), bytes.size());
  changes.pointer = {};
}

size_t OwnRecordWatch::BytesKept() const {
  size_t changed = changes_.size() * sizeof(Changes);
  for (const Changes& changes : changes_) changed += changes.adopted.size();
  return records_.size() * sizeof(OwnRecord) + written_.size() * sizeof(Written) +
         written_bytes_.BytesKept() + texts_.BytesKept() + names_.size() + changed;
}

bool OwnRecordWatch::LookBeforeEntry(WatchedFiles files) {
  while (first_watched_ < records_.size() && records_[first_watched_].state != State::kWatched) {
    ++first_watched_;
  }
  if (first_watched_ == records_.size()) return false;
  const int64_t now = clock_.SteadyMilliseconds();
  // When the duplicate check saw the file changed, each record not looked at yet gets its
  // first look (a cover lands right after the append it covers). Otherwise the looks wait
  // until the oldest record has been there a second and a batch more: then all of a
  // second's age are looked at together. Records are kept in the order they were
  // appended, the oldest first. After the file was replaced, every record is looked at.
  const bool all = std::exchange(look_at_all_, false);
  const bool others = files.duplicates.LastCheckSawOtherWrites();
  const bool batch = now - records_[first_watched_].appended_ms >= kSettledMs + kBatchMs;
  if (!all && !others && !batch) return false;
  if (all) {
    others_wrote_ = true;
    std::vector<size_t> every;
    for (size_t i = first_watched_; i < records_.size(); ++i) {
      if (records_[i].state == State::kWatched) every.push_back(i);
    }
    first_unlooked_ = records_.size();
    return LookAt(files, every);
  }
  std::vector<size_t> which;
  if (batch) {
    for (size_t i = first_watched_;
         i < records_.size() && now - records_[i].appended_ms >= kSettledMs; ++i) {
      if (records_[i].state == State::kWatched) which.push_back(i);
    }
  }
  if (others) {
    for (size_t i = std::max(first_unlooked_, which.empty() ? 0 : which.back() + 1);
         i < records_.size(); ++i) {
      if (records_[i].state == State::kWatched) which.push_back(i);
    }
    first_unlooked_ = records_.size();
  }
  return LookAt(files, which);
}

void OwnRecordWatch::DirReplaced() {
  for (OwnRecord& record : records_) {
    if (record.state == State::kSettled) record.state = State::kWatched;
  }
  first_watched_ = 0;
  look_at_all_ = true;
}

void OwnRecordWatch::LookAtTheEnd(WatchedFiles files) {
  // A record appended again, or whose text was stored again, is looked at once more after
  // it has been there a second; after the last round the run ends.
  for (int round = 0; round <= kMostAppendsAgain; ++round) {
    std::vector<size_t> which;
    int64_t newest_ms = 0;
    for (size_t i = 0; i < records_.size(); ++i) {
      if (!Open(records_[i].state)) continue;
      which.push_back(i);
      newest_ms = std::max(newest_ms, records_[i].appended_ms);
    }
    if (which.empty()) return;
    NoteOtherAppends(files);
    // A write of another program that took the size before this run's last append may
    // still come: when another program was seen writing, its records get their second.
    const int64_t wait = newest_ms + kSettledMs - clock_.SteadyMilliseconds();
    if (others_wrote_ && wait > 0) clock_.Pause(static_cast<int>(wait));
    const size_t watched = records_.size();
    LookAt(files, which);
    if (records_.size() == watched) return;
  }
}

// Records beyond this run's own since its first append are another program's: it wrote
// during the run.
void OwnRecordWatch::NoteOtherAppends(WatchedFiles files) {
  if (others_wrote_ || records_.empty()) return;
  int64_t count = 0;
  if (!CountRecords(files.dir.file(), form_.RecordSize(), &count).ok()) return;
  others_wrote_ = count > records_.front().number + static_cast<int64_t>(records_.size());
}

bool OwnRecordWatch::LookAt(WatchedFiles files, const std::vector<size_t>& which) {
  if (which.empty()) return false;
  text_window_.Forget();
  std::map<size_t, std::optional<std::string>> changed;
  if (!ReadWhatChanged(files, which, &changed)) return false;  // looked at again later
  const int64_t now_ms = clock_.SteadyMilliseconds();
  bool appended_again = false;
  for (size_t i : which) {
    const auto found = changed.find(i);
    if (found == changed.end()) {
      // As written: a settled record is left as it is, a watched one has its text looked at.
      if (records_[i].state == State::kSettled) continue;
      if (LookAtText(files, records_[i], true)) WatchAnew(i);
    } else {
      std::optional<std::string_view> now;  // none: past the end of the file
      if (found->second) now = std::string_view(*found->second);
      if (records_[i].state == State::kSettled) {
        LookAtSettled(files, records_[i], now);
        continue;
      }
      if (LookAtOne(files, i, now)) {
        appended_again = true;
        continue;
      }
    }
    const bool settles = now_ms - records_[i].appended_ms >= kSettledMs;
    if (settles && records_[i].state == State::kWatched) Settle(records_[i]);
  }
  return appended_again;
}

// The records from the lowest of `which` to the highest, in large reads, all before any is
// judged; only those no longer as written are kept, with what the file holds in their
// place (none: past its end).
bool OwnRecordWatch::ReadWhatChanged(WatchedFiles files, const std::vector<size_t>& which,
                                     std::map<size_t, std::optional<std::string>>* changed) {
  const int64_t size = static_cast<int64_t>(form_.RecordSize());
  // Records come in the order appended, mostly that of their numbers: sorted only when not.
  const auto lower = [this](size_t a, size_t b) { return records_[a].number < records_[b].number; };
  std::vector<size_t> sorted;
  const bool in_order = std::is_sorted(which.begin(), which.end(), lower);
  if (!in_order) {
    sorted = which;
    std::sort(sorted.begin(), sorted.end(), lower);
  }
  const std::vector<size_t>& by_number = in_order ? which : sorted;
  const int64_t low = records_[by_number.front()].number;
  const int64_t high = records_[by_number.back()].number;
  std::string block;
  auto next_record = by_number.begin();
  bool at_end = false;
  for (int64_t next = low; next <= high && !at_end; next += kRecordsPerRead) {
    const int64_t count = std::min(kRecordsPerRead, high + 1 - next);
    if (!ReadSpan(files.dir.file(), next * size, static_cast<size_t>(count * size), &block).ok()) {
      return false;
    }
    at_end = block.size() < static_cast<size_t>(count * size);
    for (; next_record != by_number.end() && records_[*next_record].number < next + count;
         ++next_record) {
      const auto at = static_cast<size_t>((records_[*next_record].number - next) * size);
      if (at + static_cast<size_t>(size) > block.size()) {
        (*changed)[*next_record] = std::nullopt;
      } else if (!Holds(records_[*next_record],
                        std::string_view(block).substr(at, static_cast<size_t>(size)))) {
        (*changed)[*next_record] = block.substr(at, static_cast<size_t>(size));
      }
    }
  }
  for (; next_record != by_number.end(); ++next_record) (*changed)[*next_record] = std::nullopt;
  for (auto it = changed->begin(); it != changed->end();) {
    ReadUntilTwoAgree(files.dir.file(), records_[it->first].number * size,
                      static_cast<size_t>(size), &it->second);
    it = it->second && Holds(records_[it->first], *it->second) ? changed->erase(it) : std::next(it);
  }
  return true;
}

bool OwnRecordWatch::LookAtOne(WatchedFiles files, size_t index,
                               const std::optional<std::string_view>& now) {
  OwnRecord& record = records_[index];
  const std::string written = BytesOf(record);
  others_wrote_ = true;
  if (now && SameName(*now, written) && record.covered_partial) {
    // Torn: the program whose partial record this one covered wrote the rest of its
    // record into this one. The record keeps this file's name with that program's later
    // fields (sizes, dates, uploader): this run's record is appended again whole.
    LookAtText(files, record, false);
    return AppendAgain(files, index, WatchEvent::Kind::kTorn);
  }
  if (now && SameName(*now, written)) {
    const Changes* changes = ChangesOf(record);
    if (changes != nullptr && !changes->covered_pointer.empty() &&
        PointerIn(*now) == changes->covered_pointer.view()) {
      // Written over with the pointer to the covered text again: point it anew.
      RepointInPlace(files, record, changes->covered_pointer.view());
    } else {
      // Changed in place by the BBS (a download counted, a description edited): its
      // bytes are the BBS's now, and so is where it points.
      if (PointerIn(*now) != PointerIn(written)) record.text_offset = -1;
      Adopt(record, *now);
    }
    if (LookAtText(files, record, true)) WatchAnew(index);
    return false;
  }
  // Another record stands at its number, or none: covered, or moved by a sort or a pack.
  // Only when no record carries its name any more is it appended again.
  // The duplicate check may not have seen the write (it came right after this run's own
  // append, before the look that followed it): it reads the file again.
  files.duplicates.ReadAgainAtNextCheck();
  FileEntryRecord scratch;
  ListedCheck listed = ListedCheck::kNotListed;
  Require(files.duplicates.Check(files.dir.file(), NameOf(record), &scratch, &listed),
          upload_place::kDirCountForScan, files.dir.path(), "size");
  if (listed == ListedCheck::kListed) {
    record.state = State::kLeft;
    return false;
  }
  if (listed == ListedCheck::kUnreadable) return false;  // looked at again later
  LookAtText(files, record, false);
  return AppendAgain(files, index, WatchEvent::Kind::kAppendedAgain);
}

// A record that was as written when a second old has been there long enough for the
// sysop to change it through the BBS (a description edited, the file taken out): what is
// done to it since is the BBS's. Its long description's bytes are not needed any more.
void OwnRecordWatch::Settle(OwnRecord& record) {
  record.state = State::kSettled;
  record.text_offset = -1;
  if (record.changes != kUnchanged) changes_[record.changes].covered_pointer = {};
}

// A settled record no record carries the name of any more is told of, not appended again.
void OwnRecordWatch::LookAtSettled(WatchedFiles files, OwnRecord& record,
                                   const std::optional<std::string_view>& now) {
  if (now && SameName(*now, BytesOf(record))) return;
  others_wrote_ = true;
  files.duplicates.ReadAgainAtNextCheck();
  FileEntryRecord scratch;
  ListedCheck listed = ListedCheck::kNotListed;
  Require(files.duplicates.Check(files.dir.file(), NameOf(record), &scratch, &listed),
          upload_place::kDirCountForScan, files.dir.path(), "size");
  if (listed == ListedCheck::kUnreadable) return;
  record.state = State::kLeft;
  if (listed == ListedCheck::kNotListed) {
    events_.push_back(
        {WatchEvent::Kind::kGone, std::string(NameOf(record)), record.number, -1, -1});
  }
}

// False also when a read failed: the text is then not judged. The text as written is the
// chain's, and what the store holds is read into a buffer kept for it: a text as written,
// the look's usual finding, costs no string of its own.
bool OwnRecordWatch::TextAsWritten(WatchedFiles files, const OwnRecord& record) {
  const std::string& written = texts_.At(written_[record.written].text);
  if (!text_window_.Read(files.store, record.text_offset, written.size(), &held_text_)) {
    return true;
  }
  if (held_text_ == written) return true;
  // What the look's span holds may be older than this text's last write: it is read again
  // by itself before it is judged.
  return !files.store.ReadAt(record.text_offset, written.size(), &held_text_) ||
         held_text_ == written;
}

bool OwnRecordWatch::LookAtText(WatchedFiles files, OwnRecord& record, bool repoint) {
  if (!HasText(record) || TextAsWritten(files, record)) return false;
  StoredText text{record.text_offset, TextOf(record)};
  others_wrote_ = true;
  text_window_.Forget();
  const std::string old_pointer = PointerIn(BytesOf(record));
  LongDescriptionRef place = files.store.StoreAgain(&text);
  record.text_offset = text.offset;
  WatchEvent event{WatchEvent::Kind::kStoredAgain, std::string(NameOf(record)), record.number,
                   record.number, place.pointer};
  if (place.lost) {
    // Pointing at no text is better than at another file's.
    place = LongDescriptionRef{};
    record.text_offset = -1;
    event.kind = WatchEvent::Kind::kTextLost;
    event.pointer = -1;
  }
  Changes& changes = ChangesFor(record);
  changes.pointer = FieldBytes::Of(form_.LongDescriptionPointer(place).bytes);
  changes.covered_pointer = FieldBytes::Of(old_pointer);
  events_.push_back(event);
  report_.KeptAgain({NameOf(record), record.number, record.number, true, place});
  if (repoint) RepointInPlace(files, record, old_pointer);
  return !place.lost;
}

// The BBS may cover a text stored again as it covered the first: the record, pointing at
// the new text, is watched anew as a copy appended again is, with its second and its looks.
void OwnRecordWatch::WatchAnew(size_t index) {
  OwnRecord again = CopyOf(records_[index]);
  records_[index].state = State::kMoved;
  again.appended_ms = clock_.SteadyMilliseconds();
  again.state = State::kWatched;
  records_.push_back(std::move(again));
}

void OwnRecordWatch::RepointInPlace(WatchedFiles files, const OwnRecord& record,
                                    std::string_view old_pointer) {
  const int64_t size = static_cast<int64_t>(form_.RecordSize());
  std::string now;
  if (!ReadSpan(files.dir.file(), record.number * size, static_cast<size_t>(size), &now).ok() ||
      now.size() != static_cast<size_t>(size)) {
    return;  // looked at again later
  }
  // Only this run's own record, as long as it carries its name and the old pointer.
  const std::string bytes = BytesOf(record);
  if (!SameName(now, bytes) || PointerIn(now) != old_pointer) return;
  const PointerField empty = form_.LongDescriptionPointer({});
  Require(files.dir.WriteAt(record.number * size + static_cast<int64_t>(empty.offset),
                            PointerIn(bytes)),
          upload_place::kDirPointerWrite, files.dir.path(), "write");
}

bool OwnRecordWatch::AppendAgain(WatchedFiles files, size_t index, WatchEvent::Kind kind) {
  if (records_[index].appends_again >= kMostAppendsAgain) {
    records_[index].state = State::kNotKept;
    events_.push_back({WatchEvent::Kind::kNotKept, std::string(NameOf(records_[index])),
                       records_[index].number, -1, -1});
    return false;
  }
  OwnRecord again = CopyOf(records_[index]);
  const std::string bytes = BytesOf(again);
  int64_t number = 0;
  std::optional<FileStamp> before;
  Require(files.dir.Append(bytes, &number, &before), upload_place::kDirAppendAgain,
          files.dir.path(), "write");
  files.duplicates.NoteAppended(files.dir.file(), number, bytes, before ? &*before : nullptr);
  records_[index].state = State::kMoved;
  events_.push_back({kind, std::string(NameOf(again)), again.number, number, -1});
  report_.KeptAgain({NameOf(again), again.number, number, false, {}});
  again.number = number;
  again.appended_ms = clock_.SteadyMilliseconds();
  again.state = State::kWatched;
  ++again.appends_again;
  again.covered_partial = CoversPartialRecord(before, form_.RecordSize());
  records_.push_back(std::move(again));
  return true;
}

std::string OwnRecordWatch::PointerIn(std::string_view record_bytes) const {
  const PointerField empty = form_.LongDescriptionPointer({});
  return std::string(record_bytes.substr(empty.offset, empty.bytes.size()));
}

int64_t OwnRecordWatch::Count(WatchEvent::Kind kind) const {
  return std::count_if(events_.begin(), events_.end(),
                       [kind](const WatchEvent& event) { return event.kind == kind; });
}

ReadBackFindings OwnRecordWatch::Findings() const {
  return {events_, AppendedAgain(), Count(WatchEvent::Kind::kStoredAgain),
          Count(WatchEvent::Kind::kNotKept)};
}

bool OwnRecordWatch::CurrentRange(int64_t* first, int64_t* last) const {
  if (AppendedAgain() == 0) return false;
  bool any = false;
  for (const OwnRecord& record : records_) {
    if (record.state == State::kMoved || record.state == State::kNotKept) continue;
    *first = any ? std::min(*first, record.number) : record.number;
    *last = any ? std::max(*last, record.number) : record.number;
    any = true;
  }
  return any;
}

}  // namespace loftwick
