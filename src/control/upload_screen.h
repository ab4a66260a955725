// The upload run's screen: each entry's found line on row 10 and its decision on row 12.
// A missing or already listed file stays readable for a pause before the next entry
// covers it. On a terminal, row 14 shows how far the run is, and Space typed during the
// run drops the pauses left (row 16 says so while there are pauses to drop).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/console.h"
#include "upload/upload_report.h"

namespace loftwick {

struct UploadScreenTexts {
  std::string list_path;  // the listing, as the cycle named it
  std::string area_path;  // AreaPath
  std::string area_name;  // without colour codes
  bool dry_run = false;   // the file is not added but would be: "Would upload"
};

struct UploadScreenSettings {
  int pause_milliseconds = 0;  // after a missing or already listed file
  // The screens are on a terminal: the progress row is drawn (a transcript does without).
  bool progress_row = false;
  // Keys are typed on that terminal: Space drops the pauses left in the run.
  bool space_drops_waits = false;
  // The listing's entries, counted before the run; none when not counted (a scan, a
  // listing too long to read twice): the progress row then gives the entry alone.
  std::optional<int64_t> entry_total = std::nullopt;
};

class UploadScreen : public UploadReport {
 public:
  UploadScreen(Console& console, Clock& clock, const UploadScreenSettings& settings,
               UploadScreenTexts texts);

  void Found(std::string_view entry_name) override;
  void Missing(std::string_view entry_name) override;
  void AlreadyListed(std::string_view entry_name) override;
  void Uploading(std::string_view found_name) override;
  void NotAFileLine(std::string_view entry_line) override;
  void TooLarge(std::string_view entry_name, std::string_view limit_text) override;
  void AreaFull(std::string_view entry_name, int64_t record_limit) override;

 private:
  void WriteIn(uint8_t colour, std::string_view text);
  void BlankDecisionRow();
  void HoldDecision();
  // Waits the pause, or less when Space is typed: then no pause of the run is waited.
  void WaitUnlessSpace();
  void DropWaits();
  // Draws the progress row now (before a pause), or when it was last drawn a while ago:
  // a run without pauses draws it a few times a second, not for every entry.
  void ShowProgress(bool now);
  void DrawProgress();

  Console& console_;
  Clock& clock_;
  const UploadScreenSettings settings_;
  const UploadScreenTexts texts_;
  // The texts that end every found line and every already-listed line of the run, made
  // once.
  const std::string found_line_end_;
  const std::string already_listed_end_;
  // What the run has done so far, as the progress row tells it.
  int64_t entries_ = 0;
  int64_t added_ = 0;
  int64_t missing_ = 0;
  int64_t already_listed_ = 0;
  std::optional<int64_t> progress_drawn_ms_;
  bool space_line_shown_ = false;
  bool waits_dropped_ = false;
};

}  // namespace loftwick
