// Notes what one upload run did, for the run report and the dry run's closing list, while
// the screen shows it: every event is passed on to the screen unchanged, and the names
// passed over and the records appended are kept in the run's ReportedUploadRun.
#pragma once

#include <string_view>

#include "bbsdata/host_generation.h"
#include "output/run_report.h"
#include "upload/upload_report.h"

namespace loftwick {

class UploadRunRecorder : public UploadReport {
 public:
  // `generation`: the layout the records appended are in; `fields_kept`: each record
  // appended is kept with its fields, else with its number and name alone (what the
  // summaries need), so that a large run's memory does not grow by them.
  UploadRunRecorder(UploadReport& screen, ReportedUploadRun& run, HostGeneration generation,
                    bool fields_kept = true)
      : screen_(screen), run_(run), generation_(generation), fields_kept_(fields_kept) {}

  void Found(std::string_view entry_name) override { screen_.Found(entry_name); }
  void Missing(std::string_view entry_name) override;
  void AlreadyListed(std::string_view entry_name) override;
  void Uploading(std::string_view found_name) override { screen_.Uploading(found_name); }
  void NotAFileLine(std::string_view entry_line) override { screen_.NotAFileLine(entry_line); }
  void Appended(const AppendedRecord& appended) override;
  void KeptAgain(const RecordKeptAgain& kept) override;
  void TooLarge(std::string_view entry_name, std::string_view limit_text) override {
    screen_.TooLarge(entry_name, limit_text);
    run_.too_large.emplace_back(entry_name);
  }
  void AreaFull(std::string_view entry_name, int64_t record_limit) override {
    screen_.AreaFull(entry_name, record_limit);
    run_.area_full.emplace_back(entry_name);
  }

 private:
  UploadReport& screen_;
  ReportedUploadRun& run_;
  const HostGeneration generation_;
  const bool fields_kept_;
};

}  // namespace loftwick
