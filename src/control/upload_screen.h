// The upload run's screen: each entry's found line on row 10 and its decision on row 12.
// A missing or already listed file stays readable for a pause before the next entry
// covers it.
#pragma once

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

class UploadScreen : public UploadReport {
 public:
  UploadScreen(Console& console, Clock& clock, int pause_milliseconds, UploadScreenTexts texts)
      : console_(console), clock_(clock), pause_ms_(pause_milliseconds), texts_(std::move(texts)) {}

  void Found(std::string_view entry_name) override;
  void Missing(std::string_view entry_name) override;
  void AlreadyListed(std::string_view entry_name) override;
  void Uploading(std::string_view found_name) override;
  void TooLarge(std::string_view entry_name, std::string_view limit_text) override;
  void AreaFull(std::string_view entry_name, int64_t record_limit) override;

 private:
  void WriteIn(uint8_t colour, std::string_view text);
  void BlankDecisionRow();
  void HoldDecision();

  Console& console_;
  Clock& clock_;
  const int pause_ms_;
  const UploadScreenTexts texts_;
};

}  // namespace loftwick
