// Puts together the run report of one start of the program (ProgramReport) from what the
// program was asked (the options and parameters), what it opened (FileUseLog), what each
// upload run did (RunContext::runs) and how it ended, and writes it to --report's file.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "output/run_report.h"
#include "platform/clock.h"

namespace loftwick {

struct FileUse;
struct IoFailureStop;
struct ProgramOptions;
struct RunContext;

// The report's inputs, known before anything is read.
ProgramReport ReportOfInputs(const std::string& version, const ProgramOptions& options,
                             const std::vector<std::string>& args, const DateTime& started);

// How the program ended: a runtime error (with the machine's path of its file), or none.
struct ProgramEnd {
  int exit_code = 0;
  const IoFailureStop* failure = nullptr;
  std::string failure_native_path;
  int64_t elapsed_ms = 0;
};

// Fills in the mode, the host files, the runs and the end. A run the runtime error stopped
// is named by the failure and ends with its code.
void CompleteReport(const RunContext& ctx, const std::vector<FileUse>& files, const ProgramEnd& end,
                    ProgramReport* report);

// Writes the report to `path` (a path of this machine) in one piece.
bool WriteReport(const std::string& path, const ProgramReport& report, std::string* error);

}  // namespace loftwick
