// loftwick: enters every file of a CD's listing into a file area of a Renegade BBS.
//
// main builds the machine's side (console, file system, clock) and the one run context,
// runs the driver, and is the one place where the two abrupt ends become a report and an
// exit code, after the terminal has been given back.
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "control/driver.h"
#include "control/failure_report.h"
#include "control/help.h"
#include "control/program_options.h"
#include "control/progress_line.h"
#include "control/run_context.h"
#include "control/run_summary.h"
#include "platform/area_lock_posix.h"
#include "platform/clock_posix.h"
#include "platform/file_system_posix.h"
#include "platform/process_console.h"
#include "platform/standard_streams.h"
#include "shared/number_rules.h"

namespace loftwick {
namespace {

constexpr char kPauseSetting[] = "LOFTWICK_PAUSE_MS";

// LOFTWICK_PAUSE_MS: the wait after a missing or already listed file, 0 for none.
int PauseSetting(std::vector<std::string>* problems) {
  const char* text = std::getenv(kPauseSetting);
  if (!text) return kDefaultPauseMilliseconds;
  std::optional<int64_t> value = ParseNumber(text);
  if (!value || *value < 0 || *value > 60000) {
    problems->push_back(std::string(kPauseSetting) + "=" + text +
                        " is not a number of milliseconds from 0 to 60000; using 500");
    return kDefaultPauseMilliseconds;
  }
  return static_cast<int>(*value);
}

int Run(const ProgramOptions& options) {
  std::vector<std::string> problems;
  PosixFileSystem fs(DriveMapFromEnvironment(&problems));
  SystemClock clock;
  auto ctx = std::make_unique<RunContext>();
  ctx->settings.pause_milliseconds = PauseSetting(&problems);
  ctx->settings.archive_descriptions = options.archive_descriptions;
  ctx->settings.scan = options.scan;
  std::error_code no_directory;
  ctx->settings.current_directory = std::filesystem::current_path(no_directory).string();
  ProcessConsole process_console(clock);
  PosixAreaLock area_lock(ChooseLockDirectory(LockDirectoryCandidates()));
  Platform platform{process_console.console(), fs, clock, &area_lock};
  RunSummary summary(clock);
  // Without a terminal for the screens, a terminal on standard error shows the progress.
  ProgressLine progress(clock, std::cerr, ctx->tally);
  if (!process_console.is_terminal() && StandardErrorIsTerminal()) ctx->progress = &progress;

  int code = 0;
  std::string report;
  std::string detail;
  std::string cause;
  try {
    code = RunProgram(options.parameters, *ctx, platform);
    // The last screen is shown inside the guard, so that a failed write of it is reported.
    platform.console.Finish();
  } catch (const IoFailureStop& stop) {
    code = stop.code;
    report = RuntimeErrorText(stop);
    detail = FailureDetailText(stop, fs.NativePath(stop.path));
    cause = stop.cause;
  } catch (const KeyboardBreak& stop) {
    code = stop.exit_code;
  }
  progress.Finish();
  process_console.Finish();
  // A standard output given up for a signal would hold the end back: it gets nothing more.
  if (!process_console.output_given_up()) {
    std::cout << report << std::flush;
    if (!process_console.is_terminal() && ctx->tally.upload_runs > 0)
      std::cout << summary.Text(ctx->tally) << std::flush;
  }
  // The settings are the environment's: a byte of them that acts on a terminal is escaped.
  for (const std::string& problem : problems) {
    std::cerr << "loftwick: " << ReportText(problem) << "\n";
  }
  // What the screen reported, then its cause: each line once.
  std::vector<std::string> lines = ctx->notices.lines();
  if (!cause.empty()) lines.insert(lines.begin(), cause);
  std::string written = detail;
  for (const std::string& line : lines) written += "loftwick: " + ReportText(line) + "\n";
  std::cerr << written;
  for (const std::string& link : fs.refusals()) {
    std::cerr << "loftwick: " << ReportText(link) << "\n";
  }
  for (const std::string& drive : fs.unmapped_drives()) {
    if (written.find(ReportText(drive)) == std::string::npos) {
      std::cerr << "loftwick: " << ReportText(drive) << "\n";
    }
  }
  std::cerr << std::flush;
  return code;
}

// An option whose work this build does not do yet, or "": such a command line is refused,
// never taken for a real run.
std::string OptionNotBuilt(const ProgramOptions& options) {
  if (options.dry_run) return "--dry-run";
  if (options.whole_disc) return "--cd";
  if (options.report_path) return "--report";
  return "";
}

// The options are judged before anything is shown or read: a refusal is one line on
// standard error and the usage exit code.
int RunCommandLine(const std::vector<std::string>& args) {
  ParsedProgramOptions parsed = ParseProgramOptions(args);
  if (parsed.options) {
    const std::string not_built = OptionNotBuilt(*parsed.options);
    if (not_built.empty()) return Run(*parsed.options);
    parsed.error = not_built + " is not available in this build";
  }
  std::cerr << "loftwick: " << parsed.error << "; see loftwick --help\n" << std::flush;
  return kUsageExitCode;
}

}  // namespace
}  // namespace loftwick

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (std::optional<int> code = loftwick::RunInfoOption(args, std::cout)) return *code;
  return loftwick::RunCommandLine(args);
}
