/*
 * Stands between the upload and the screen: each event is first stored in the run's report data
 * and then passed on to the screen unchanged.
 */
#include "control/run_recorder.h"

namespace loftwick {

void RunRecorder::Missing(std::string_view entry_name) {
  run_.missing.emplace_back(entry_name);
  screen_.Missing(entry_name);
}

void RunRecorder::AlreadyListed(std::string_view entry_name) {
  run_.already_listed.emplace_back(entry_name);
  screen_.AlreadyListed(entry_name);
}

void RunRecorder::Appended(const AppendedRecord& appended) {
  const FileEntryRecord& record = appended.record;
  ReportedRecord reported{appended.number,
                          std::string(appended.found_name),
                          record.FileName(),
                          appended.size,
                          record.UploadDate(),
                          record.FilePoints(),
                          record.Description(),
                          std::nullopt,
                          {}};
  // A negative pointer means no extended record: extended_record then stays unset and
  // extended_lines empty, even if the entry had further lines.
  if (appended.long_description.pointer >= 0) {
    reported.extended_record = appended.long_description.pointer;
    for (const std::string& line : appended.lines.extended) reported.extended_lines.push_back(line);
    // The record holds four lines; the empty ones at the end are no text.
    while (!reported.extended_lines.empty() && reported.extended_lines.back().empty()) {
      // Only the tail is cut: "a", "", "b", "" becomes "a", "", "b", so a blank line inside the
      // text keeps its place.
      reported.extended_lines.pop_back();
    }
  }
  run_.appended.push_back(std::move(reported));
  screen_.Appended(appended);
}

}  // namespace loftwick
