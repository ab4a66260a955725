// One upload run: every entry of the listing taken through the area's upload, then the
// upload finished. The run's figures come back as its tally.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "upload/area_upload.h"
#include "upload/entry_source.h"

namespace loftwick {

// With descriptions from the archives: files whose description came from their archive,
// and archives passed over since their format is not read.
struct ArchiveFigures {
  int64_t descriptions_taken = 0;
  int64_t format_not_read = 0;
};

// What upload runs saw: one run's, or the sum of the runs of a program run.
struct UploadTally {
  int64_t upload_runs = 0;
  int64_t entries_read = 0;  // non-empty entry lines taken
  int64_t files_added = 0;
  int64_t files_missing = 0;
  int64_t already_listed = 0;
  int64_t not_file_lines = 0;  // comments and rules, passed over (counted as entries read)
  // The first and last record numbers the run appended to the .dir file; -1 for none. A
  // sum of runs keeps those of the last run that added any.
  int64_t first_record_added = -1;
  int64_t last_record_added = -1;
  int64_t too_large = 0;  // counted with the missing ones too
  int64_t area_full = 0;  // passed over: the .dir file held all the host's records can
  std::vector<std::string> too_large_files{};  // their listed names, in order
  // This run's records another program covered: appended again, long descriptions stored
  // again, and records covered every time they were appended (not in the file).
  int64_t appended_again = 0;
  int64_t stored_again = 0;
  int64_t not_kept = 0;

  std::optional<ArchiveFigures> archives = std::nullopt;  // with --diz
  // With a scan of the area's directory instead of a listing: files passed over because
  // DOS cannot use their names.
  std::optional<int64_t> names_not_dos = std::nullopt;

  UploadTally& operator+=(const UploadTally& other);
};

// Told after every entry of an upload run, for a progress line.
class ProgressListener {
 public:
  virtual ~ProgressListener() = default;
  // `run` is the tally of the run so far.
  virtual void EntryDone(const UploadTally& run) = 0;
};

// Takes entries until the source ends, then finishes the upload. `progress` may be null;
// so may `read_back`, which is given what the read-back of the run's records found.
UploadTally UploadRun(EntrySource& entries, AreaUpload& upload, ProgressListener* progress,
                      ReadBackFindings* read_back = nullptr);

}  // namespace loftwick
