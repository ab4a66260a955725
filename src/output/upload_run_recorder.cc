#include "output/upload_run_recorder.h"

#include <algorithm>
#include <chrono>

#include "bbsdata/host_dates.h"
#include "bbsdata/record_from_bytes.h"
#include "bbsdata/records_b.h"
#include "bbsdata/records_c.h"
#include "upload/host_entry.h"

namespace loftwick {
namespace {

// The first generation's record: its extended lines (four of the listing's, or those of an
// archive's description as written), the empty ones at the end being no text.
ReportedRecord FirstGenerationRecord(const AppendedRecord& appended) {
  const auto record = RecordFrom<FileEntryRecord>(appended.record);
  ReportedRecord reported{appended.number,
                          std::string(appended.found_name),
                          record.FileName(),
                          appended.size,
                          record.UploadDate(),
                          record.FilePoints(),
                          record.Description(),
                          std::nullopt,
                          {}};
  if (appended.long_description.pointer >= 0) {
    reported.extended_record = appended.long_description.pointer;
    if (!appended.lines.as_written.empty()) {
      reported.extended_lines = appended.lines.as_written;
    } else {
      for (const std::string& line : appended.lines.extended) {
        reported.extended_lines.push_back(line);
      }
    }
    while (!reported.extended_lines.empty() && reported.extended_lines.back().empty()) {
      reported.extended_lines.pop_back();
    }
  }
  return reported;
}

// The date of a third-generation FileDate, as the host shows it: MM-DD-YYYY.
std::string FileDateText(int32_t file_date) {
  const std::chrono::year_month_day date{
      std::chrono::sys_days{std::chrono::days{file_date / kSecondsPerDay}}};
  return DashedDateText({static_cast<int>(date.year()), static_cast<int>(unsigned{date.month()}),
                         static_cast<int>(unsigned{date.day()})});
}

// A later generation's record as its own fields hold it: the second generation's date text
// and EXTENDED.DAT record number, the third's FileDate day and the 1-based offset of its
// text in the area's .EXT. The long description is the lines that store holds.
ReportedRecord LaterGenerationRecord(HostGeneration generation, const AppendedRecord& appended) {
  ReportedRecord reported{appended.number,
                          std::string(appended.found_name),
                          "",
                          appended.size,
                          "",
                          0,
                          "",
                          std::nullopt,
                          {}};
  int32_t pointer = -1;
  if (generation == HostGeneration::kC) {
    const auto record = RecordFrom<host_c::FileEntryRecord>(appended.record);
    reported.stored_name = record.FileName();
    reported.upload_date = FileDateText(record.FileDate());
    reported.file_points = record.FilePoints();
    reported.description = record.Description();
    pointer = record.TextPointer();
  } else {
    const auto record = RecordFrom<host_b::FileEntryRecord>(appended.record);
    reported.stored_name = record.FileName();
    reported.upload_date = record.UploadDate();
    reported.file_points = record.FilePoints();
    reported.description = record.Description();
    pointer = record.ExtendedPointer();
  }
  if (pointer != -1) {
    reported.extended_record = pointer;
    reported.extended_lines = LongDescriptionLines(appended.lines);
  }
  return reported;
}

// The latest record appended that stands where the record kept again stood, by its name.
ReportedRecord* LatestOf(std::vector<ReportedRecord>& appended, const RecordKeptAgain& kept) {
  for (auto record = appended.rbegin(); record != appended.rend(); ++record) {
    if (record->record == kept.old_number && record->file_name == kept.found_name) return &*record;
  }
  return nullptr;
}

}  // namespace

void UploadRunRecorder::Missing(std::string_view entry_name) {
  run_.missing.Add(entry_name, fields_kept_);
  screen_.Missing(entry_name);
}

void UploadRunRecorder::AlreadyListed(std::string_view entry_name) {
  run_.already_listed.Add(entry_name, fields_kept_);
  screen_.AlreadyListed(entry_name);
}

void UploadRunRecorder::Appended(const AppendedRecord& appended) {
  if (!fields_kept_) {
    run_.appended_numbers.push_back(appended.number);
  } else {
    run_.appended.push_back(generation_ == HostGeneration::kA
                                ? FirstGenerationRecord(appended)
                                : LaterGenerationRecord(generation_, appended));
  }
  screen_.Appended(appended);
}

// The record is told where it stands now, as the .dir file holds it at the end.
void UploadRunRecorder::KeptAgain(const RecordKeptAgain& kept) {
  // Of two records that stood at one number (the .dir file was replaced meanwhile), which
  // one moves changes neither the count nor the range the summaries tell.
  const auto number =
      std::find(run_.appended_numbers.rbegin(), run_.appended_numbers.rend(), kept.old_number);
  if (number != run_.appended_numbers.rend()) *number = kept.number;
  if (ReportedRecord* record = LatestOf(run_.appended, kept)) {
    record->record = kept.number;
    if (kept.long_description_moved) {
      record->extended_record = kept.long_description.pointer >= 0
                                    ? std::optional<int64_t>(kept.long_description.pointer)
                                    : std::nullopt;
      if (!record->extended_record) record->extended_lines.clear();
    }
  }
  if (!kept.long_description_moved) {
    ++run_.appended_again;
  } else if (kept.long_description.pointer >= 0) {
    ++run_.stored_again;
  }
  screen_.KeptAgain(kept);
}

}  // namespace loftwick
