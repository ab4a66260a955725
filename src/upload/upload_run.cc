/*
 * Takes a listing entry by entry through AreaUpload and adds up the outcomes. Each non-empty line
 * goes to Enter(), and Count() books what it returns; after the last one Finish() is called, and
 * its findings complete the tally. The += operator joins the tallies of several runs into one.
 */
#include "upload/upload_run.h"

#include <string>

namespace loftwick {
namespace {

void Count(EntryOutcome outcome, std::string_view entry_line, UploadTally* tally) {
  ++tally->entries_read;
  switch (outcome) {
    case EntryOutcome::kTooLarge:
      ++tally->files_missing;
      ++tally->too_large;
      tally->too_large_files.emplace_back(EntryNameOf(entry_line));
      break;
    case EntryOutcome::kAreaFull:
      ++tally->area_full;
      break;
    case EntryOutcome::kMissing:
      ++tally->files_missing;
      break;
    case EntryOutcome::kAlreadyListed:
      ++tally->already_listed;
      break;
    case EntryOutcome::kAdded:
      ++tally->files_added;
      break;
    case EntryOutcome::kNotAFileLine:
      ++tally->not_file_lines;
      break;
    // Shows only in entries_read, so the figures for the other outcomes need not add up to it.
    case EntryOutcome::kUnreadable:
      break;
  }
}

}  // namespace

UploadTally& UploadTally::operator+=(const UploadTally& other) {
  upload_runs += other.upload_runs;
  entries_read += other.entries_read;
  files_added += other.files_added;
  files_missing += other.files_missing;
  already_listed += other.already_listed;
  not_file_lines += other.not_file_lines;
  if (other.archives) {
    // The sum gets archive figures only once a run has some, so "not asked for" stays distinct
    // from zero.
    if (!archives) archives.emplace();
    archives->descriptions_taken += other.archives->descriptions_taken;
    archives->format_not_read += other.archives->format_not_read;
  }
  if (other.names_not_dos) names_not_dos = names_not_dos.value_or(0) + *other.names_not_dos;
  if (other.first_record_added >= 0) {
    first_record_added = other.first_record_added;
    last_record_added = other.last_record_added;
  }
  too_large += other.too_large;
  appended_again += other.appended_again;
  stored_again += other.stored_again;
  not_kept += other.not_kept;
  area_full += other.area_full;
  too_large_files.insert(too_large_files.end(), other.too_large_files.begin(),
                         other.too_large_files.end());
  return *this;
}

UploadTally UploadRun(EntrySource& entries, AreaUpload& upload, ProgressListener* progress,
                      ReadBackFindings* read_back) {
  UploadTally tally;
  tally.upload_runs = 1;
  // The source is read before AtEnd() is asked, so an empty listing still takes one pass; an empty
  // line is not counted, but progress is told.
  do {
    const std::string_view entry_line = entries.ReadNextEntry();
    if (!entry_line.empty()) Count(upload.Enter(entry_line), entry_line, &tally);
    if (progress) progress->EntryDone(tally);
  } while (!entries.AtEnd());
  ReadBackFindings found = upload.Finish();
  tally.first_record_added = upload.first_record_added();
  tally.last_record_added = upload.last_record_added();
  tally.appended_again = found.appended_again;
  tally.stored_again = found.stored_again;
  tally.not_kept = found.not_kept;
  // Comes last, since the move may empty found and its three counts are needed above.
  if (read_back != nullptr) *read_back = std::move(found);
  return tally;
}

}  // namespace loftwick
