// The account of one start of the program that --report FILE writes when it ends: what
// it was asked to do, which host files it used, and per upload run the area, the listing,
// the figures, the records appended and the names passed over. Also written after an
// IoFailureStop, with what was done up to it and the failure.
//
// The JSON form (ReportJson) is described field by field in doc/loftwick-report.schema.json
// and in loftwick(1); texts from the host's files are code page 437 and become the
// Unicode characters they stand for. Its "format" number grows when a member changes
// meaning or goes away; members may be added without it.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bbsdata/host_generation.h"
#include "platform/clock.h"
#include "shared/json_text.h"

namespace loftwick {

inline constexpr int kReportFormat = 1;

// A host file the program opened, by the path it was opened with (a DOS path, or a path
// of this machine) and the path of this machine it stands for.
struct ReportedFile {
  std::string role;  // "loftwick.cfg", "renegade.dat", "fbases.dat", "users.dat", ...
  std::string path;
  std::string native_path;
};

// One record appended to the area's .dir file (or, in a dry run, that would be).
struct ReportedRecord {
  int64_t record = 0;       // its number in the .dir file, 0 for the first
  std::string file_name;    // the name as found in the area's directory
  std::string stored_name;  // FileName as the record holds it, padded to 8.3
  int64_t size = 0;         // bytes
  std::string upload_date;  // as the host shows it: MM/DD/YY (A), MM-DD-YYYY (B, C)
  int64_t file_points = 0;
  std::string description;
  // Where its long description is, when it has one: its record in extended.dat (A, B), or
  // the offset of its text in the area's .EXT, counted from 1 (C).
  std::optional<int64_t> extended_record;
  std::vector<std::string> extended_lines;  // as that store holds them
};

// The names of the entries of one kind a run passed over, in the order met: counted always,
// kept one by one only where they are told (a report, a dry run), so that a large run's
// memory does not grow by them.
struct PassedOverNames {
  int64_t count = 0;
  std::vector<std::string> names;

  void Add(std::string_view name, bool keep) {
    ++count;
    if (keep) names.emplace_back(name);
  }
  bool operator==(const PassedOverNames&) const = default;
};

// How a run's listing was found.
enum class ListingState {
  kRead,     // opened and read
  kMissing,  // named (on the command line, or as FILES.BBS or --listing in the area) but absent
  kNotRead,  // the area's host files were refused before its listing was read
};

// FIELDS given as "auto": what the listing told of its field count.
struct ReportedFieldsFinding {
  std::optional<int> count;  // none: the listing did not tell it, and nothing was written
  int64_t lines_agreeing = 0;
  int64_t lines_judged = 0;
  std::string said;  // the line standard error and the transcript show
};

// One upload run: one area, one listing.
struct ReportedUploadRun {
  int area_number = 0;
  std::string area_name;  // without colour codes
  std::string area_path;
  std::string dir_file;
  std::string listing;
  ListingState listing_state = ListingState::kRead;
  int fields_before_description = 0;
  std::optional<ReportedFieldsFinding> fields_found;  // none: FIELDS was a number
  int64_t entries_read = 0;
  int64_t not_file_lines = 0;  // comments and rules passed over, among the entries read
  // The records appended, in order: with their fields (a report, a dry run), or else the
  // number each stands at now alone, all the summaries need (grown by blocks: a large
  // run's are many).
  std::vector<ReportedRecord> appended;
  std::deque<int64_t> appended_numbers;
  PassedOverNames missing;             // not in the area's directory
  PassedOverNames already_listed;      // in the .dir file already
  std::vector<std::string> too_large;  // larger than the host's records can describe
  std::vector<std::string> area_full;  // passed over: the .dir file held all it can
  // With descriptions from archives: the descriptions taken from them, and the archives of
  // a format not read. With a scan: the files passed over for names not 8.3.
  int64_t descriptions_from_archives = 0;
  int64_t archives_not_read = 0;
  int64_t names_not_8_3 = 0;
  // This run's records another program covered: appended again, and long descriptions
  // stored again (`appended` tells where they stand now).
  int64_t appended_again = 0;
  int64_t stored_again = 0;
  int64_t elapsed_ms = 0;
  // Why the area's host files were refused, on a whole disc, and the file refused: the
  // area was passed over, nothing of it written.
  std::optional<std::string> refused;
  std::string refused_file;
  int exit_code = 0;      // what the run on its own would have ended with
  bool finished = false;  // false: a runtime error stopped it
};

// A file area of a --cd plan.
struct PlannedArea {
  int area_number = 0;
  std::string area_name;
  std::string area_path;
  std::optional<std::string> listing;  // none: the area has no listing and is passed over
};

// The IoFailureStop that ended the program; or on a whole disc the first refusal of an
// area's host files, when no stop came.
struct ReportedFailure {
  int code = 0;
  std::string report;     // "Runtime error 101 at 0004:0012.", or the refusal's line
  std::string operation;  // "check" for a refusal
  std::string path;
  std::string native_path;
  std::string os_message;
  std::optional<int> area_number;  // the area whose run it stopped, when one was under way
};

struct ProgramReport {
  std::string version;
  std::vector<std::string> command_line;  // the words after the program's name
  std::string mode;  // "interactive", "fixed listing", "unattended", "whole disc", "scan"
  bool dry_run = false;
  std::string archive_descriptions = "never";  // "never", "when none given", "always"
  std::optional<std::string> whole_disc_root;
  std::optional<std::string> listing_name;
  DateTime started;
  std::optional<HostGeneration> host_generation;  // once renegade.dat has told it
  std::vector<ReportedFile> host_files;
  std::vector<PlannedArea> plan;  // --cd only
  std::vector<ReportedUploadRun> runs;
  std::optional<ReportedFailure> failure;
  int64_t elapsed_ms = 0;
  int exit_code = 0;
};

// The records a run appended, with their fields kept or not.
int64_t AppendedCount(const ReportedUploadRun& run);
// The lowest and highest numbers of the records a run appended; false when it appended none.
bool AppendedRange(const ReportedUploadRun& run, int64_t* first, int64_t* last);

Json ReportJson(const ProgramReport& report);

}  // namespace loftwick
