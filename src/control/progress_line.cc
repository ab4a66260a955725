/*
 * Keeps one line of running figures on a stream while entries are worked through, and wipes it at
 * the end. EntryDone redraws the line in place at most once a second, and Finish clears it only if
 * it was drawn.
 */
#include "control/progress_line.h"

namespace loftwick {

namespace {
constexpr int64_t kIntervalMs = 1000;
}  // namespace

std::string ProgressText(const RunContext& ctx) {
  const RunTally& t = ctx.tally;
  return "loftwick: " + std::to_string(t.entries_read) + " entries read, " +
         std::to_string(t.files_added + ctx.files_added) + " files added, " +
         std::to_string(t.files_missing) + " missing, " + std::to_string(t.already_listed) +
         " already listed";
}

ProgressLine::ProgressLine(Clock& clock, std::ostream& out)
    : clock_(clock), out_(out), last_ms_(clock.SteadyMilliseconds()) {}

// The interval counts from construction or the last drawing: 999 ms later nothing is written, at
// 1000 ms the line is.
void ProgressLine::EntryDone(const RunContext& ctx) {
  int64_t now = clock_.SteadyMilliseconds();
  if (now - last_ms_ < kIntervalMs) return;
  last_ms_ = now;
  // The carriage return goes back to the line's start, and ESC [K erases what a longer earlier
  // text left behind.
  out_ << '\r' << ProgressText(ctx) << "\x1b[K" << std::flush;
  shown_ = true;
}

void ProgressLine::Finish() {
  if (shown_) out_ << "\r\x1b[K" << std::flush;
  shown_ = false;
}

}  // namespace loftwick
