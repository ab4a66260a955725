#include "output/progress_line.h"

namespace loftwick {

namespace {
constexpr int64_t kIntervalMs = 1000;
}  // namespace

std::string ProgressText(const UploadTally& t) {
  return "loftwick: " + std::to_string(t.entries_read) + " entries read, " +
         std::to_string(t.files_added) + " files added, " + std::to_string(t.files_missing) +
         " missing, " + std::to_string(t.already_listed) + " already listed";
}

// The clock at its tick: it is looked at after every entry, for a line put out once a second.
ProgressLine::ProgressLine(Clock& clock, std::ostream& out, const UploadTally& earlier)
    : clock_(clock), out_(out), earlier_(earlier), last_ms_(clock.CoarseMilliseconds()) {}

void ProgressLine::EntryDone(const UploadTally& run) {
  int64_t now = clock_.CoarseMilliseconds();
  if (now - last_ms_ < kIntervalMs) return;
  last_ms_ = now;
  UploadTally so_far = earlier_;
  so_far += run;
  out_ << '\r' << ProgressText(so_far) << "\x1b[K" << std::flush;
  shown_ = true;
}

void ProgressLine::Finish() {
  if (shown_) out_ << "\r\x1b[K" << std::flush;
  shown_ = false;
}

}  // namespace loftwick
