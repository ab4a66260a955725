// A line of progress for long runs whose transcript goes to a file: at most once a second,
// the counts so far on standard error when that is a terminal, written over in place.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "platform/clock.h"
#include "upload/upload_run.h"

namespace loftwick {

class ProgressLine : public ProgressListener {
 public:
  // `earlier` is the tally of the runs before the current one, as the driver sums it.
  ProgressLine(Clock& clock, std::ostream& out, const UploadTally& earlier);
  void EntryDone(const UploadTally& run) override;
  // Clears the line, once the run is over.
  void Finish();

 private:
  Clock& clock_;
  std::ostream& out_;
  const UploadTally& earlier_;
  int64_t last_ms_;
  bool shown_ = false;
};

// The text of the line for what the runs have done so far.
std::string ProgressText(const UploadTally& so_far);

}  // namespace loftwick
