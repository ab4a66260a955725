// The driver's own state: the settings taken at start-up (read-only once it is over), the
// inputs of the current cycle, the work records carried from run to run, and the tally of
// the upload runs so far.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bbsdata/host_check.h"
#include "control/cycle_request.h"
#include "control/startup_settings.h"
#include "output/notices.h"
#include "output/run_report.h"
#include "upload/listing_file.h"
#include "upload/upload_run.h"
#include "upload/work_records.h"

namespace loftwick {

// What a cycle gathers before its upload run.
struct CycleInputs {
  CycleRequest request;  // what the cycle was asked, before it asked anything
  std::string list_path;
  int16_t fields_before_description = 0;
  // FIELDS was "auto": the count is found once the area is taken, and what was found.
  bool find_fields = false;
  std::optional<ReportedFieldsFinding> fields_found;
  std::optional<ListingFile> listing;  // read once, by the prompt or after the area choice
  std::optional<IoStatus> listing_open_failure;  // why the listing could not be opened
  std::optional<int64_t> entry_total;            // its entries, counted for the progress row
  // The look at the chosen area's files refused them: nothing of the cycle was written.
  std::optional<HostRefusal> area_refused;
};

struct RunContext {
  StartupSettings settings;
  CycleInputs cycle;
  WorkRecords work;
  UploadTally tally;                    // summed over the upload runs
  Notices notices;                      // for standard error, at the end
  std::vector<ReportedUploadRun> runs;  // what each upload run did, for the report
  std::vector<PlannedArea> plan;        // --cd: the areas under ROOT
  int area_under_way = 0;               // --cd: the area whose cycle runs now, 0 between
  // --cd: the first area whose host files were refused, as the report's failure names it.
  std::optional<ReportedFailure> area_refusal;
  // Lines for standard error at the end: what the looks at the host's files found, and
  // the files too large for the host's records.
  std::vector<std::string> host_messages;
  ProgressListener* progress = nullptr;  // none when null
};

}  // namespace loftwick
