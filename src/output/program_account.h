// Puts together the run report of one start of the program (ProgramReport) from what the
// program was asked (the options and parameters), what it opened (FileUseLog), what the
// driver's state holds at the end (each upload run, the plan of a whole disc) and how it
// ended, and writes it to --report's file.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "bbsdata/host_generation.h"
#include "output/run_report.h"
#include "platform/clock.h"
#include "upload/archive_descriptions.h"

namespace loftwick {

struct FileUse;
struct IoFailureStop;

// What the options asked, as the report names it.
struct ReportedOptions {
  bool dry_run = false;
  ArchiveDescriptions archive_descriptions = ArchiveDescriptions::kNever;
  std::optional<std::string> whole_disc_root;  // --cd ROOT
  std::optional<std::string> listing_name;     // --listing, with --cd
  bool scan = false;
};

// The report's inputs, known before anything is read.
ProgramReport ReportOfInputs(const std::string& version, const ReportedOptions& options,
                             const std::vector<std::string>& args, const DateTime& started);

// What the driver's state tells the report at the end.
struct DriverAccount {
  bool listing_asked = false;  // the command line named no listing: each cycle asks for one
  bool unattended = false;     // the command line named the area too
  std::optional<HostGeneration> generation;  // once renegade.dat has told it
  std::string current_directory;             // where the program ran, for relative paths
  std::vector<ReportedUploadRun> runs;
  std::vector<PlannedArea> plan;  // --cd: the areas under ROOT
  int area_under_way = 0;         // --cd: the area whose cycle ran when the program ended
  // --cd: the first area whose host files were refused.
  std::optional<ReportedFailure> area_refusal;
};

// How the program ended: a runtime error (with the machine's path of its file), or none.
struct ProgramEnd {
  int exit_code = 0;
  const IoFailureStop* failure = nullptr;
  std::string failure_native_path;
  int64_t elapsed_ms = 0;
};

// Fills in the mode, the host files, the runs and the end. A run the runtime error stopped
// is named by the failure and ends with its code.
void CompleteReport(DriverAccount driver, const std::vector<FileUse>& files, const ProgramEnd& end,
                    ProgramReport* report);

// Writes the report to `path` (a path of this machine) in one piece.
bool WriteReport(const std::string& path, const ProgramReport& report, std::string* error);

}  // namespace loftwick
