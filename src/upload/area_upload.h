// The upload into one file area: each listed file that exists in the area's directory and
// is not in its .dir file yet gets a new file record (with its long description stored
// apart), appended to the .dir file, and a line in sysop.log. An AreaUpload lives for one
// upload run; it owns the area's .dir file and the long-description store for that run,
// and closes both when the run finishes. It never draws: it tells its report.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "actlog/activity_log.h"
#include "bbsdata/dir_file.h"
#include "bbsdata/records.h"
#include "platform/clock.h"
#include "platform/directory_search.h"
#include "platform/file_system.h"
#include "upload/description.h"
#include "upload/duplicate_check.h"
#include "upload/file_entry_form.h"
#include "upload/long_description_store.h"
#include "upload/own_record_watch.h"
#include "upload/upload_limits.h"
#include "upload/upload_report.h"

namespace loftwick {

struct AreaUploadSettings {
  std::string area_path;  // AreaPath, with its trailing separator: where the files are
  std::string area_name;  // the area's name without colour codes, for sysop.log
  UploadLimits limits = UploadLimits{};  // what the host's records can hold
};

// What became of one entry.
enum class EntryOutcome {
  kMissing,        // no ordinary file of the listed name in the area's directory
  kAlreadyListed,  // a record of the .dir file carries the name
  kUnreadable,     // a record the duplicate check reaches could not be read: not added
  kAdded,
  kTooLarge,      // the file is too large for the host's records
  kAreaFull,      // the .dir file holds as many records as the host's can
  kNotAFileLine,  // a comment or a rule (IsFileLine): passed over, nothing looked for
};

// What the run is made of, each given by whoever builds it.
struct AreaUploadParts {
  std::unique_ptr<DirFile> dir;
  std::unique_ptr<LongDescriptionStore> long_descriptions;
  ActivityLog& log;
  FileEntryForm& form;
  DescriptionSource& descriptions;
  DuplicateCheck& duplicates;
  UploadReport& report;
};

class AreaUpload {
 public:
  AreaUpload(const AreaUploadSettings& settings, AreaUploadParts parts, FileSystem& fs,
             Clock& clock);

  // Who is told when the .dir file or the long-description store is opened again because
  // another file stands at its path now (FollowPath); by default nobody.
  void SetReopenListener(ReopenListener& listener);

  // Takes one non-empty entry line through the checks and, when they pass, adds the file.
  // A line that cannot name a file is passed over at once.
  // The .dir file is followed by its path (unless the kernel's notices prove that nothing
  // moved the open file since the last look), so that the check reads, and the record goes
  // into, the file the path names at that moment.
  // Failures of the .dir file's reopen, count and append end the program (IoFailureStop).
  EntryOutcome Enter(std::string_view entry_line);

  // Reads back this run's records (and appends again those another program covered),
  // then puts the long-description store, then the .dir file whose records point into
  // it, on disk, and closes both, and tells what the read-back found. Failures of the .dir
  // file's sync and close end the program.
  ReadBackFindings Finish();

  // The record numbers of the first and the last record this upload appended to the .dir
  // file (the BBS's own may lie between them); -1 while it has appended none.
  int64_t first_record_added() const { return first_record_added_; }
  int64_t last_record_added() const { return last_record_added_; }
  // The files added whose long description the store could not take (their records
  // point nowhere), as the directory search named them.
  const std::vector<std::string>& long_descriptions_lost() const { return long_descriptions_lost_; }
  // The read-back of this upload's records, as it stands.
  const OwnRecordWatch& read_back() const { return watch_; }

 private:
  bool FollowDir();
  void CheckDir(std::string_view found_name, ListedCheck* result);
  bool IsListed(std::string_view found_name, EntryOutcome* outcome);
  bool IsFull();
  void NoteAdded(int64_t number);
  void Add(std::string_view entry_line, const FoundFile& found);
  // The search of AreaPath, made at the first name looked for: every entry is looked up
  // in the same directory.
  DirectorySearch& AreaSearch();
  WatchedFiles Watched() { return {*parts_.dir, *parts_.long_descriptions, parts_.duplicates}; }

  const AreaUploadSettings settings_;
  AreaUploadParts parts_;
  FileSystem& fs_;
  Clock& clock_;
  ReopenListener* reopen_listener_ = &QuietReopenListener();
  int64_t first_record_added_ = -1;
  int64_t last_record_added_ = -1;
  std::vector<std::string> long_descriptions_lost_;
  // The path and the description lines of the file being added, made in room kept from
  // file to file.
  std::string file_path_;
  DescriptionLines lines_;
  const StoredText nothing_stored_{};  // the text of an entry without a long description
  OwnRecordWatch watch_;
  std::unique_ptr<DirectorySearch> area_search_;
};

// The listed name: the text of the entry line before its first blank (the whole line when
// it holds none), of any length; empty when the line begins with a blank (such a line
// names no file). A view of the line: no string is made for an entry's name.
std::string_view EntryNameOf(std::string_view entry_line);

}  // namespace loftwick
