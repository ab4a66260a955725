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

#include "control/area_lock_wait.h"
#include "control/command_line.h"
#include "control/driver.h"
#include "control/help.h"
#include "control/program_account.h"
#include "control/program_options.h"
#include "control/run_context.h"
#include "output/dry_run_listing.h"
#include "output/failure_report.h"
#include "output/progress_line.h"
#include "output/report_target.h"
#include "output/run_summary.h"
#include "output/whole_disc_summary.h"
#include "platform/area_lock_posix.h"
#include "platform/clock_posix.h"
#include "platform/dry_run_file_system.h"
#include "platform/file_system_posix.h"
#include "platform/file_use_log.h"
#include "platform/platform.h"
#include "platform/process_console.h"
#include "platform/read_only_file_system.h"
#include "platform/replace_file.h"
#include "platform/standard_streams.h"
#include "shared/number_rules.h"
#include "view/text_escape.h"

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

// The exit code of a run whose --report could not be written (the BSD sysexits
// EX_IOERR): a script must not take the run for done when its account is missing.
constexpr int kReportNotWrittenExitCode = 74;

const char* HostSetting() {
  return std::getenv("LOFTWICK_HOST");
}

// The version of this build, as --version gives it after the program's name.
std::string VersionNumber() {
  const std::string text = VersionText();
  return text.substr(text.find(' ') + 1);
}

// The file system the run goes through: the machine's, or in a dry run the one that
// keeps every change in memory above a disk it only reads; and above both, the log of
// the files used, for the report.
struct FileSystemStack {
  explicit FileSystemStack(DriveMap drives, bool dry_run)
      : machine(std::move(drives)),
        read_only(machine),
        dry_run_overlay(read_only),
        used(dry_run ? static_cast<FileSystem&>(dry_run_overlay) : machine) {}

  PosixFileSystem machine;
  ReadOnlyFileSystem read_only;
  DryRunFileSystem dry_run_overlay;
  FileUseLog used;
};

// What goes to standard output once the screens are given back: the runtime error's
// report, a whole disc's summary, then without a terminal the transcript's summary line
// and a dry run's records (of a single run: a whole disc's are in its report).
void WriteClosingOutput(const std::string& report, RunSummary& summary, const RunContext& ctx,
                        const ProgramOptions& options, FileSystemStack& fs, bool to_terminal) {
  std::cout << report;
  if (options.whole_disc) {
    for (const std::string& line : WholeDiscSummaryLines(options.whole_disc->root, ctx.plan,
                                                         ctx.runs, options.dry_run, options.scan)) {
      std::cout << TableText(line) << "\n";
    }
  }
  if (!to_terminal && ctx.tally.upload_runs > 0) {
    std::cout << summary.Text(
        ctx.tally, ctx.settings.dry_run,
        options.whole_disc ? AddedRecordsShown::kPerArea : AddedRecordsShown::kOnTheLine);
  }
  if (!to_terminal && ctx.settings.dry_run && !options.whole_disc) {
    const char* host = HostSetting();
    std::cout << DryRunListing(ctx.runs, fs.dry_run_overlay,
                               host ? std::optional<std::string>(host) : std::nullopt);
  }
  std::cout << std::flush;
}

int RunAndReport(const ProgramOptions& options, const std::vector<std::string>& args) {
  std::vector<std::string> problems;
  FileSystemStack fs(DriveMapFromEnvironment(&problems), options.dry_run);
  SystemClock clock;
  ProgramReport account = ReportOfInputs(VersionNumber(), options, args, clock.Now());
  auto ctx = std::make_unique<RunContext>();
  ctx->settings.pause_milliseconds = PauseSetting(&problems);
  ctx->settings.archive_descriptions = options.archive_descriptions;
  ctx->settings.scan = options.scan;
  std::error_code no_directory;
  ctx->settings.current_directory = std::filesystem::current_path(no_directory).string();
  ctx->settings.dry_run = options.dry_run;
  ctx->settings.record_fields_kept = options.dry_run || options.report_path.has_value();
  ctx->settings.report_path = options.report_path;
  if (const char* host = std::getenv("LOFTWICK_HOST")) ctx->settings.host_setting = host;
  ProcessConsole process_console(clock);
  ctx->settings.progress_row = process_console.is_terminal();
  ctx->settings.space_drops_waits =
      process_console.is_terminal() && process_console.keys_are_typed();
  PosixAreaLock area_lock;
  // A dry run writes nothing, so it takes no area's lock: it creates no lock file.
  AreaLock* lock = options.dry_run ? nullptr : &area_lock;
  Platform platform{process_console.console(), fs.used, clock, lock};
  // A whole disc's dry run shows its plan and its figures, not the screens of its runs.
  Console no_screen(nullptr, nullptr);
  Platform quiet{no_screen, fs.used, clock, lock};
  Platform& runs_platform = options.whole_disc && options.dry_run ? quiet : platform;
  RunSummary summary(clock);
  // Without a terminal for the screens, a terminal on standard error shows the progress.
  ProgressLine progress(clock, std::cerr, ctx->tally);
  if (!process_console.is_terminal() && StandardErrorIsTerminal()) ctx->progress = &progress;

  ProgramEnd end;
  std::optional<IoFailureStop> failure;
  std::string report;
  std::string detail;
  std::string cause;
  bool report_refused = false;  // the report would replace a file of the run: not written
  try {
    end.exit_code = options.whole_disc ? RunWholeDisc(*options.whole_disc, options.listing_names,
                                                      *ctx, platform, runs_platform)
                                       : RunCycles(options.parameters, *ctx, platform);
    // The last screen is shown inside the guard, so that a failed write of it is reported.
    platform.console.Finish();
  } catch (const IoFailureStop& stop) {
    end.exit_code = stop.code;
    failure = stop;
    end.failure_native_path = fs.used.NativePath(stop.path);
    report = RuntimeErrorText(stop);
    detail = FailureDetailText(stop, end.failure_native_path);
    cause = stop.cause;
  } catch (const KeyboardBreak& stop) {
    end.exit_code = stop.exit_code;
  } catch (const AreaHeldStop&) {
    end.exit_code = kAreaHeldExitCode;
  } catch (const ReportOverRunFileStop& stop) {
    end.exit_code = kUsageExitCode;
    ctx->notices.Add(stop.line);
    report_refused = true;
  }
  progress.Finish();
  process_console.Finish();
  // A standard output given up for a signal would hold the end back: it gets nothing more.
  if (!process_console.output_given_up()) {
    WriteClosingOutput(report, summary, *ctx, options, fs, process_console.is_terminal());
  }
  // The settings are the environment's: a byte of them that acts on a terminal is escaped.
  for (const std::string& problem : problems) {
    std::cerr << "loftwick: " << ReportText(problem) << "\n";
  }
  // What the screen reported, then its cause: each line once.
  std::vector<std::string> lines = ctx->notices.lines();
  if (!cause.empty()) lines.insert(lines.begin(), cause);
  std::string written = detail;
  lines.insert(lines.end(), ctx->host_messages.begin(), ctx->host_messages.end());
  for (const std::string& line : lines) written += "loftwick: " + ReportText(line) + "\n";
  std::cerr << written;
  for (const std::string& link : fs.machine.refusals()) {
    std::cerr << "loftwick: " << ReportText(link) << "\n";
  }
  for (const std::string& drive : fs.machine.unmapped_drives()) {
    if (written.find(ReportText(drive)) == std::string::npos) {
      std::cerr << "loftwick: " << ReportText(drive) << "\n";
    }
  }
  if (options.report_path && !report_refused) {
    end.failure = failure ? &*failure : nullptr;
    end.elapsed_ms = summary.ElapsedMilliseconds();
    CompleteReport(*ctx, fs.used.uses(), end, &account);
    std::string error;
    if (!WriteReport(*options.report_path, account, &error)) {
      std::cerr << "loftwick: the report was not written: " << ReportText(error) << "\n";
      if (end.exit_code == 0) end.exit_code = kReportNotWrittenExitCode;
    }
  }
  std::cerr << std::flush;
  return end.exit_code;
}

// The options are judged before anything is shown or read: a refusal is one line on
// standard error and the usage exit code.
int RunCommandLine(const std::vector<std::string>& args) {
  ParsedProgramOptions parsed = ParseProgramOptions(args);
  if (parsed.options) {
    std::string report_problem;
    const std::optional<std::string>& report_path = parsed.options->report_path;
    if (std::string problem = ParameterNumberProblem(*parsed.options); !problem.empty()) {
      parsed.error = UsageLine(problem);
    } else if (report_path && !CanReplaceFile(*report_path, &report_problem)) {
      parsed.error = UsageLine("--report " + *report_path + ": " + report_problem);
    } else {
      return RunAndReport(*parsed.options, args);
    }
  }
  // The words are the caller's: a byte of them that acts on a terminal is escaped.
  std::cerr << "loftwick: " << ReportText(parsed.error) << "\n" << std::flush;
  return kUsageExitCode;
}

}  // namespace
}  // namespace loftwick

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (std::optional<int> code = loftwick::RunInfoOption(args, std::cout)) return *code;
  return loftwick::RunCommandLine(args);
}
