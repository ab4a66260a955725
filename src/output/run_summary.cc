#include "output/run_summary.h"

#include <cstdio>
#include <string>

namespace loftwick {
namespace {

std::string Count(int64_t count, const char* what) {
  return ", " + std::to_string(count) + " " + what;
}

// What the options add: the descriptions taken from archives and the archives passed over
// for their format (--diz), the files a scan passed over for their names (--scan).
std::string OptionFigures(const UploadTally& tally) {
  std::string text;
  if (tally.archives) {
    text += Count(tally.archives->descriptions_taken, "descriptions from archives");
    text += Count(tally.archives->format_not_read, "archives of a format not read");
  }
  if (tally.names_not_dos) text += Count(*tally.names_not_dos, "names not 8.3 passed over");
  return text;
}

// What the read-back of the run's records did about another program's writes over them;
// told only when there was something.
std::string KeptAgainFigures(const UploadTally& tally) {
  std::string text;
  if (tally.appended_again > 0) text += Count(tally.appended_again, "records appended again");
  if (tally.stored_again > 0) text += Count(tally.stored_again, "long descriptions stored again");
  if (tally.not_kept > 0) text += Count(tally.not_kept, "records covered and not kept");
  return text;
}

// The first and last record numbers the run added, as loftwick-view --from takes them.
std::string AddedRecords(const UploadTally& tally, bool dry_run) {
  if (tally.first_record_added < 0) return "";
  return "; records " + std::to_string(tally.first_record_added) + " to " +
         std::to_string(tally.last_record_added) + (dry_run ? " would be added" : " added");
}

}  // namespace

std::string RunSummaryText(const UploadTally& tally, int64_t elapsed_ms, bool dry_run,
                           AddedRecordsShown records) {
  // The files too large for the host's records are among the missing ones; the files
  // passed over in a full area are told only when there were any.
  const std::string too_large =
      tally.too_large > 0 ? " (" + std::to_string(tally.too_large) + " too large)" : "";
  std::string area_full =
      tally.area_full > 0 ? Count(tally.area_full, "passed over: area full") : "";
  // Comments and rules of the listing, told only when there were any.
  if (tally.not_file_lines > 0) area_full += Count(tally.not_file_lines, "not a file line");
  char counts[240];
  std::snprintf(
      counts, sizeof counts,
      dry_run ? "loftwick: dry run, nothing written: %lld entries read, %lld files would be "
                "added, %lld missing%s, %lld already listed%s"
              : "loftwick: %lld entries read, %lld files added, %lld missing%s, %lld already "
                "listed%s",
      static_cast<long long>(tally.entries_read), static_cast<long long>(tally.files_added),
      static_cast<long long>(tally.files_missing), too_large.c_str(),
      static_cast<long long>(tally.already_listed), area_full.c_str());
  char elapsed[48];
  std::snprintf(elapsed, sizeof elapsed, ", %lld.%01lld s",
                static_cast<long long>(elapsed_ms / 1000),
                static_cast<long long>(elapsed_ms % 1000 / 100));
  return counts + KeptAgainFigures(tally) + OptionFigures(tally) + elapsed +
         (records == AddedRecordsShown::kOnTheLine ? AddedRecords(tally, dry_run) : "") + "\n";
}

std::string RunSummary::Text(const UploadTally& tally, bool dry_run, AddedRecordsShown records) {
  return RunSummaryText(tally, ElapsedMilliseconds(), dry_run, records);
}

}  // namespace loftwick
