// The closing line of a transcript: what the run read and did, and how long it took, so a
// log of an unattended run ends with its result in one line. When the run added records,
// it ends with their first and last numbers, as loftwick-view --from takes them.
#pragma once

#include <cstdint>
#include <string>

#include "platform/clock.h"
#include "upload/upload_run.h"

namespace loftwick {

// Where the numbers of the records added are told: at the end of the line, or (a whole
// disc, whose areas' .dir files each count from their own first record) in the per-area
// table, and then not on the line.
enum class AddedRecordsShown { kOnTheLine, kPerArea };

class RunSummary {
 public:
  explicit RunSummary(Clock& clock) : clock_(clock), start_ms_(clock.SteadyMilliseconds()) {}
  // In a dry run the line says so, and that the files would be added.
  std::string Text(const UploadTally& tally, bool dry_run = false,
                   AddedRecordsShown records = AddedRecordsShown::kOnTheLine);
  int64_t ElapsedMilliseconds() { return clock_.SteadyMilliseconds() - start_ms_; }

 private:
  Clock& clock_;
  int64_t start_ms_;
};

// The line itself, for a tally and an elapsed time in milliseconds.
std::string RunSummaryText(const UploadTally& tally, int64_t elapsed_ms, bool dry_run = false,
                           AddedRecordsShown records = AddedRecordsShown::kOnTheLine);

}  // namespace loftwick
