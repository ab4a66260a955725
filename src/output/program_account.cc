/*
 * Builds the run report in two steps and writes it. ReportOfInputs starts a ProgramReport from
 * what was asked; CompleteReport later fills the same object with the driver's runs and plan, the
 * files used and the end, and WriteReport puts out its JSON. The second step relies on the first:
 * the mode is chosen from the whole disc root and the "scan" already stored in the report.
 */
#include "output/program_account.h"

#include <cctype>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "output/failure_report.h"
#include "output/run_report.h"
#include "platform/dos_path.h"
#include "platform/file_use_log.h"
#include "platform/replace_file.h"
#include "shared/json_text.h"

namespace loftwick {
namespace {

std::string ArchiveDescriptionsText(ArchiveDescriptions use) {
  switch (use) {
    case ArchiveDescriptions::kNever:
      return "never";
    case ArchiveDescriptions::kWhenNoneGiven:
      return "when none given";
    case ArchiveDescriptions::kAlways:
      return "always";
  }
  // Reached only by a value outside the enumerators. The switch has no default, so a compiler can
  // warn when an enumerator is added without its case.
  return "never";
}

// The order of the tests decides: a whole disc comes before a scan, and both before what the
// driver tells of its command line.
std::string ModeText(const DriverAccount& driver, const ProgramReport& report) {
  if (report.whole_disc_root) return "whole disc";
  if (report.mode == "scan") return "scan";
  if (driver.listing_asked) return "interactive";
  return driver.unattended ? "unattended" : "fixed listing";
}

std::string Lower(std::string text) {
  for (char& ch : text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return text;
}

// What a file is to the BBS, by its name: the host's files by their own names, an area's
// .dir and .EXT files by their kind, and the runs' listings.
std::string RoleOf(const FileUse& file, const std::unordered_set<std::string>& listings) {
  // Tested first, so a listing that bears a host file's name or ends in .DIR is still told as a
  // listing. The set holds whole paths in upper case, so the path is raised before it is looked
  // up.
  if (listings.count(DosUpper(file.path)) != 0) return "listing";
  static constexpr std::string_view kHostFiles[] = {"LOFTWICK.CFG", "RENEGADE.DAT", "FBASES.DAT",
                                                    "USERS.DAT",    "EXTENDED.DAT", "SYSOP.LOG"};
  const std::string name = DosUpper(LastPathComponent(file.path));
  for (std::string_view known : kHostFiles) {
    if (name == known) return Lower(name);
  }
  // GAMES.DIR gives "area .dir file"; a name without a dot has an empty extension and ends as
  // "other".
  const size_t dot = name.rfind('.');
  const std::string extension = dot == std::string::npos ? "" : name.substr(dot);
  if (extension == ".DIR" || extension == ".EXT") return "area " + Lower(extension) + " file";
  return "other";
}

// A path of this machine as a reader of the report elsewhere can use it: one relative to
// the directory the program ran in (loftwick.cfg, a relative listing) is made absolute.
std::string AbsoluteNativePath(const std::string& native, const std::string& current_directory) {
  if (native.empty() || native.front() == '/' || current_directory.empty()) return native;
  // Worked out on the text alone, without looking at the disk: /srv/bbs and ../lists/a.txt give
  // /srv/lists/a.txt.
  return (std::filesystem::path(current_directory) / native).lexically_normal().string();
}

ReportedFailure FailureOf(const IoFailureStop& stop, const std::string& native_path,
                          const DriverAccount& driver) {
  const std::vector<ReportedUploadRun>& runs = driver.runs;
  // The text is made for the terminal and ends in CR LF, which the report's field does without.
  std::string report = RuntimeErrorText(stop);
  while (!report.empty() && (report.back() == '\n' || report.back() == '\r')) report.pop_back();
  ReportedFailure failure{stop.code,   report,          stop.operation, stop.path,
                          native_path, stop.os_message, std::nullopt};
  // Only the last run can be the one the stop cut short; when it had finished, the area under way
  // is used, and with neither the number stays empty.
  if (!runs.empty() && !runs.back().finished) {
    failure.area_number = runs.back().area_number;
  } else if (driver.area_under_way > 0) {
    failure.area_number = driver.area_under_way;  // before its run began: at its .dir file
  }
  return failure;
}

}  // namespace

ProgramReport ReportOfInputs(const std::string& version, const ReportedOptions& options,
                             const std::vector<std::string>& args, const DateTime& started) {
  ProgramReport report;
  report.version = version;
  report.command_line = args;
  report.dry_run = options.dry_run;
  report.archive_descriptions = ArchiveDescriptionsText(options.archive_descriptions);
  report.whole_disc_root = options.whole_disc_root;
  report.listing_name = options.listing_name;
  // The other modes depend on the driver's state, so the mode stays empty here until
  // CompleteReport sets it.
  if (options.scan) report.mode = "scan";
  report.started = started;
  return report;
}

void CompleteReport(DriverAccount driver, const std::vector<FileUse>& files, const ProgramEnd& end,
                    ProgramReport* report) {
  report->mode = ModeText(driver, *report);
  report->host_generation = driver.generation;
  // Emptied first, so that completing the same report again does not list the files twice.
  report->host_files.clear();
  std::unordered_set<std::string> listings;  // upper case, as DOS compares names
  for (const ReportedUploadRun& run : driver.runs) listings.insert(DosUpper(run.listing));
  for (const FileUse& file : files) {
    report->host_files.push_back({RoleOf(file, listings), file.path,
                                  AbsoluteNativePath(file.native_path, driver.current_directory)});
  }
  // A runtime error goes before an area's refusal, as the report has room for one failure. The
  // stop is copied field by field, so it need only live through this call.
  if (end.failure) {
    report->failure =
        FailureOf(*end.failure,
                  AbsoluteNativePath(end.failure_native_path, driver.current_directory), driver);
  } else if (driver.area_refusal) {
    report->failure = driver.area_refusal;
  }
  // Moved out only now: RoleOf's set and FailureOf above still read the runs from the driver.
  report->runs = std::move(driver.runs);
  report->plan = std::move(driver.plan);
  // The same test as in FailureOf, made on the moved runs: a last run that had finished keeps its
  // own exit code.
  if (end.failure && !report->runs.empty() && !report->runs.back().finished) {
    report->runs.back().exit_code = end.failure->code;
  }
  report->elapsed_ms = end.elapsed_ms;
  report->exit_code = end.exit_code;
}

// The whole document is made in memory before ReplaceFile is called, and its result and error go
// to the caller unchanged.
bool WriteReport(const std::string& path, const ProgramReport& report, std::string* error) {
  return ReplaceFile(path, JsonDocument(ReportJson(report)), error);
}

}  // namespace loftwick
