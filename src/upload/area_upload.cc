#include "upload/area_upload.h"

#include <algorithm>
#include <optional>

#include "bbsdata/record_file.h"
#include "platform/stops.h"
#include "upload/failure_places.h"
#include "upload/file_line.h"

namespace loftwick {
namespace {

// A listed name stands for one file in AreaPath: a wildcard or a path in it (which could
// reach another directory) names none.
bool NamesAnAreaFile(std::string_view entry_name) {
  return std::none_of(entry_name.begin(), entry_name.end(), [](char c) {
    return c == '*' || c == '?' || c == '/' || c == '\\' || c == ':';
  });
}

}  // namespace

std::string_view EntryNameOf(std::string_view entry_line) {
  // The name is ended by a blank or by the end of the line: a listing names a file without
  // a description by its name alone. A line that begins with a blank names no file.
  return entry_line.substr(0, entry_line.find(' '));
}

AreaUpload::AreaUpload(const AreaUploadSettings& settings, AreaUploadParts parts, FileSystem& fs,
                       Clock& clock)
    : settings_(settings),
      parts_(std::move(parts)),
      fs_(fs),
      clock_(clock),
      watch_(parts_.form, clock, parts_.report) {}

void AreaUpload::SetReopenListener(ReopenListener& listener) {
  reopen_listener_ = &listener;
  parts_.long_descriptions->SetReopenListener(listener);
}

EntryOutcome AreaUpload::Enter(std::string_view entry_line) {
  if (!IsFileLine(entry_line)) {
    parts_.report.NotAFileLine(entry_line);
    return EntryOutcome::kNotAFileLine;
  }
  const std::string_view entry_name = EntryNameOf(entry_line);
  // What the search and the check will read is asked for now, while the report is told
  // of the entry and the search makes its system call.
  AreaSearch().Expect(entry_name);
  parts_.duplicates.Expect(entry_name);
  parts_.report.Found(entry_name);
  FoundFile found;
  if (!NamesAnAreaFile(entry_name) || !AreaSearch().Find(entry_name, &found).ok()) {
    parts_.report.Missing(entry_name);
    return EntryOutcome::kMissing;
  }
  if (found.size >= settings_.limits.size_limit) {
    parts_.report.TooLarge(entry_name, settings_.limits.size_limit_text);
    return EntryOutcome::kTooLarge;
  }
  EntryOutcome outcome = EntryOutcome::kAdded;
  if (IsListed(found.name, &outcome)) {
    if (outcome == EntryOutcome::kAlreadyListed) parts_.report.AlreadyListed(entry_name);
    return outcome;
  }
  if (IsFull()) {
    parts_.report.AreaFull(entry_name, settings_.limits.record_limit);
    return EntryOutcome::kAreaFull;
  }
  Add(entry_line, found);
  return EntryOutcome::kAdded;
}

DirectorySearch& AreaUpload::AreaSearch() {
  if (!area_search_) area_search_ = fs_.SearchIn(settings_.area_path);
  return *area_search_;
}

// One look at the path per entry decided; the duplicate check reads a file opened again
// from record 0, since its stamp is another file's.
bool AreaUpload::FollowDir() {
  DirFile& dir = *parts_.dir;
  bool reopened = false;
  Require(dir.Follow(fs_, *reopen_listener_, &reopened), upload_place::kDirReopen, dir.path(),
          "open");
  if (reopened) watch_.DirReplaced();
  return reopened;
}

// The check reads the file the path names: when its look cannot prove that nothing moved
// the open file since the last one (a rename over it or its removal leaves a notice), the
// path is looked at, and a file opened in its place is checked from the work record as
// the entry found it.
void AreaUpload::CheckDir(std::string_view found_name, ListedCheck* result) {
  DirFile& dir = *parts_.dir;
  FileEntryRecord* work = parts_.form.WorkRecord();
  std::optional<FileEntryRecord> work_before;
  if (work != nullptr) work_before = *work;
  Require(parts_.duplicates.CheckLeavingWork(dir.file(), found_name, work, result),
          upload_place::kDirCountForScan, dir.path(), "size");
  if (parts_.duplicates.LastCheckSawNothingMoveTheFile() || !FollowDir()) return;
  if (work_before) parts_.duplicates.RestoreWork(*work_before, work);
  Require(
      parts_.duplicates.CheckLeavingWork(dir.file(), found_name, parts_.form.WorkRecord(), result),
      upload_place::kDirCountForScan, dir.path(), "size");
}

// A record carries the found name, or a record could not be read: either way the entry
// is not added. The check leaves in the work record what a scan from record 0 leaves.
bool AreaUpload::IsListed(std::string_view found_name, EntryOutcome* outcome) {
  DirFile& dir = *parts_.dir;
  ListedCheck result = ListedCheck::kNotListed;
  CheckDir(found_name, &result);
  // This run's records that another program covered are appended again before the entry
  // is decided: a file listed twice is then seen as listed.
  if (watch_.LookBeforeEntry(Watched())) {
    Require(parts_.duplicates.CheckLeavingWork(dir.file(), found_name, parts_.form.WorkRecord(),
                                               &result),
            upload_place::kDirCountForScan, dir.path(), "size");
  }
  if (result == ListedCheck::kNotListed) return false;
  *outcome =
      result == ListedCheck::kListed ? EntryOutcome::kAlreadyListed : EntryOutcome::kUnreadable;
  return true;
}

// The host's record numbers are 16-bit: its .dir files hold at most so many records.
bool AreaUpload::IsFull() {
  if (settings_.limits.record_limit <= 0) return false;
  DirFile& dir = *parts_.dir;
  int64_t count = 0;
  Require(CountRecords(dir.file(), parts_.form.RecordSize(), &count),
          upload_place::kDirCountForScan, dir.path(), "size");
  return count >= settings_.limits.record_limit;
}

void AreaUpload::Add(std::string_view entry_line, const FoundFile& found) {
  parts_.report.Uploading(found.name);
  EntryFacts entry{found, clock_.Now(), "", {}};
  // In the log before the records are written.
  parts_.log.WriteUploadLine(found.name, found.size, settings_.area_name);
  file_path_.assign(settings_.area_path).append(found.name);
  DescriptionLines& lines = lines_;
  parts_.descriptions.DescribeInto(entry_line, file_path_, &lines);
  entry.description = lines.description;
  if (lines.has_extended) {
    entry.long_description = parts_.long_descriptions->Store(lines);
    if (entry.long_description.lost) long_descriptions_lost_.push_back(found.name);
  }
  const std::string_view record = parts_.form.Build(entry);
  const StoredText& text = entry.long_description.pointer >= 0
                               ? parts_.long_descriptions->LastStored()
                               : nothing_stored_;
  DirFile& dir = *parts_.dir;
  int64_t number = 0;
  std::optional<FileStamp> before;
  std::optional<FileStamp> after;
  // The store's look right after its text is the look before the record: only the
  // record's bytes were made between.
  const bool looked_just_now =
      entry.long_description.pointer >= 0 && parts_.long_descriptions->LookedAfterLastStore();
  Require(dir.Append(record, &number, &before, &after, looked_just_now), upload_place::kDirAppend,
          dir.path(), "write");
  NoteAdded(number);
  watch_.Appended(Watched(), number, found.name, record, text,
                  CoversPartialRecord(before, record.size()));
  parts_.duplicates.NoteAppended(dir.file(), number, record, before ? &*before : nullptr,
                                 after ? &*after : nullptr);
  parts_.report.Appended({number, found.name, static_cast<uint32_t>(found.size), record, lines,
                          entry.long_description});
}

void AreaUpload::NoteAdded(int64_t number) {
  if (first_record_added_ < 0) first_record_added_ = number;
  last_record_added_ = number;
}

ReadBackFindings AreaUpload::Finish() {
  // The work record is carried on from here, whole.
  parts_.duplicates.SettleWork(parts_.dir->file());
  watch_.LookAtTheEnd(Watched());
  watch_.CurrentRange(&first_record_added_, &last_record_added_);
  // The .dir file's pages start for the disk before the store is synced: the store's sync
  // then takes them along, and the .dir file's own sync waits for less.
  parts_.dir->StartWriteBack();
  parts_.long_descriptions->Finish();
  DirFile& dir = *parts_.dir;
  Require(dir.Sync(), upload_place::kDirSync, dir.path(), "sync");
  Require(dir.Close(), upload_place::kDirClose, dir.path(), "close");
  return watch_.Findings();
}

}  // namespace loftwick
