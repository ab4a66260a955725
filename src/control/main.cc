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
#include "control/driver_account.h"
#include "control/help.h"
#include "control/program_options.h"
#include "control/run_context.h"
#include "output/dry_run_listing.h"
#include "output/failure_report.h"
#include "output/program_account.h"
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
// report, a whole disc's summary, without a terminal the transcript's summary line, then
// a dry run's records (of a single run: a whole disc's are in its report), which no
// screen shows.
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
  if (ctx.settings.dry_run && !options.whole_disc) {
    const char* host = HostSetting();
    std::cout << DryRunListing(ctx.runs, fs.dry_run_overlay,
                               host ? std::optional<std::string>(host) : std::nullopt);
  }
  std::cout << std::flush;
}

// The settings the driver takes from the options and from this machine before the
// start-up reads anything.
void TakeMachineSettings(const ProgramOptions& options, const ProcessConsole& process_console,
                         std::vector<std::string>* problems, StartupSettings& settings) {
  settings.pause_milliseconds = PauseSetting(problems);
  settings.archive_descriptions = options.archive_descriptions;
  settings.scan = options.scan;
  std::error_code no_directory;
  settings.current_directory = std::filesystem::current_path(no_directory).string();
  settings.dry_run = options.dry_run;
  settings.record_fields_kept = options.dry_run || options.report_path.has_value();
  settings.report_path = options.report_path;
  if (const char* host = HostSetting()) settings.host_setting = host;
  settings.progress_row = process_console.is_terminal();
  settings.space_drops_waits = process_console.is_terminal() && process_console.keys_are_typed();
}

// Everything a program run goes through, built from the options before the driver starts:
// the machine's side (file systems, clock, console, area lock), the driver's state, and what
// is told beside the screens (the summary line, the progress line, the report's inputs).
struct ProgramMachinery {
  ProgramMachinery(const ProgramOptions& options, const std::vector<std::string>& args)
      : fs(DriveMapFromEnvironment(&problems), options.dry_run),
        account(ReportOfInputs(VersionNumber(), ReportedOptionsOf(options), args, clock.Now())),
        ctx(std::make_unique<RunContext>()),
        process_console(clock),
        // The lock's file beside a .dir file joins the names the file system keeps.
        area_lock(kOwnLockDirectory, &fs.machine),
        // A dry run writes nothing, so it takes no area's lock: it creates no lock file.
        platform{process_console.console(), fs.used, clock, options.dry_run ? nullptr : &area_lock},
        quiet{no_screen, fs.used, clock, platform.area_lock},
        // A whole disc's dry run shows its plan and its figures, not the screens of its runs.
        runs_platform(options.whole_disc && options.dry_run ? quiet : platform),
        summary(clock),
        progress(clock, std::cerr, ctx->tally) {
    TakeMachineSettings(options, process_console, &problems, ctx->settings);
    // Without a terminal for the screens, a terminal on standard error shows the progress.
    if (!process_console.is_terminal() && StandardErrorIsTerminal()) ctx->progress = &progress;
  }

  std::vector<std::string> problems;  // settings of the environment not taken as they are
  FileSystemStack fs;
  SystemClock clock;
  ProgramReport account;
  std::unique_ptr<RunContext> ctx;
  ProcessConsole process_console;
  PosixAreaLock area_lock;
  Console no_screen{nullptr, nullptr};
  Platform platform;
  Platform quiet;
  Platform& runs_platform;
  RunSummary summary;
  ProgressLine progress;
};

// How the driver ended, and what main tells of an abrupt end.
struct DriverEnd {
  ProgramEnd end;
  std::optional<IoFailureStop> failure;
  std::string report;  // the runtime error's, for standard output
  std::string detail;  // its file, operation and reason, for standard error
  std::string cause;
  bool report_refused = false;  // the report would replace a file of the run: not written
};

// Runs the driver; the two abrupt ends and the refusals that end it become its exit code.
// The terminal is given back before it returns.
DriverEnd Drive(const ProgramOptions& options, ProgramMachinery& program) {
  DriverEnd ended;
  RunContext& ctx = *program.ctx;
  try {
    ended.end.exit_code = options.whole_disc
                              ? RunWholeDisc(*options.whole_disc, options.listing_names, ctx,
                                             program.platform, program.runs_platform)
                              : RunCycles(options.parameters, ctx, program.platform);
    // The last screen is shown inside the guard, so that a failed write of it is reported.
    program.platform.console.Finish();
  } catch (const IoFailureStop& stop) {
    ended.end.exit_code = stop.code;
    ended.failure = stop;
    ended.end.failure_native_path = program.fs.used.NativePath(stop.path);
    ended.report = RuntimeErrorText(stop);
    ended.detail = FailureDetailText(stop, ended.end.failure_native_path);
    ended.cause = stop.cause;
  } catch (const KeyboardBreak& stop) {
    ended.end.exit_code = stop.exit_code;
  } catch (const AreaHeldStop&) {
    ended.end.exit_code = kAreaHeldExitCode;
  } catch (const ReportOverRunFileStop& stop) {
    ended.end.exit_code = kUsageExitCode;
    ctx.notices.Add(stop.line);
    ended.report_refused = true;
  }
  program.progress.Finish();
  program.process_console.Finish();
  return ended;
}

// What goes to standard error at the end: the environment's settings not taken, the
// runtime error's detail and cause, the notices, the host's messages, the links refused
// and the drives not mapped, each line once.
void WriteClosingErrors(ProgramMachinery& program, const DriverEnd& ended) {
  // The settings are the environment's: a byte of them that acts on a terminal is escaped.
  for (const std::string& problem : program.problems) {
    std::cerr << "loftwick: " << ReportText(problem) << "\n";
  }
  // What the screen reported, then its cause: each line once.
  std::vector<std::string> lines = program.ctx->notices.lines();
  if (!ended.cause.empty()) lines.insert(lines.begin(), ended.cause);
  std::string written = ended.detail;
  lines.insert(lines.end(), program.ctx->host_messages.begin(), program.ctx->host_messages.end());
  for (const std::string& line : lines) written += "loftwick: " + ReportText(line) + "\n";
  std::cerr << written;
  for (const std::string& link : program.fs.machine.refusals()) {
    std::cerr << "loftwick: " << ReportText(link) << "\n";
  }
  for (const std::string& drive : program.fs.machine.unmapped_drives()) {
    if (written.find(ReportText(drive)) == std::string::npos) {
      std::cerr << "loftwick: " << ReportText(drive) << "\n";
    }
  }
}

// Writes the --report file; returns the exit code, which a report not written changes.
int WriteRunReport(const std::string& path, ProgramMachinery& program, DriverEnd& ended) {
  ended.end.failure = ended.failure ? &*ended.failure : nullptr;
  ended.end.elapsed_ms = program.summary.ElapsedMilliseconds();
  CompleteReport(DriverAccountOf(*program.ctx), program.fs.used.uses(), ended.end,
                 &program.account);
  std::string error;
  if (!WriteReport(path, program.account, &error)) {
    std::cerr << "loftwick: the report was not written: " << ReportText(error) << "\n";
    if (ended.end.exit_code == 0) return kReportNotWrittenExitCode;
  }
  return ended.end.exit_code;
}

// Tells how the run ended, once the terminal is given back: standard output, standard
// error and the report; returns the exit code.
int ReportEnd(const ProgramOptions& options, ProgramMachinery& program, DriverEnd& ended) {
  // A standard output given up for a signal would hold the end back: it gets nothing more.
  if (!program.process_console.output_given_up()) {
    WriteClosingOutput(ended.report, program.summary, *program.ctx, options, program.fs,
                       program.process_console.is_terminal());
  }
  WriteClosingErrors(program, ended);
  int exit_code = ended.end.exit_code;
  if (options.report_path && !ended.report_refused) {
    exit_code = WriteRunReport(*options.report_path, program, ended);
  }
  std::cerr << std::flush;
  return exit_code;
}

int RunAndReport(const ProgramOptions& options, const std::vector<std::string>& args) {
  ProgramMachinery program(options, args);
  DriverEnd ended = Drive(options, program);
  return ReportEnd(options, program, ended);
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
