/*
 * Makes the closing line of a run from its tally and the time elapsed on the steady clock since
 * start_ms_.
 */
#include "control/run_summary.h"

#include <cstdio>

namespace loftwick {

// Tenths are cut, not rounded: 61290 ms gives 61 and 1290 / 100 % 10, that is 61.2 s, and 999 ms
// gives 0.9 s.
std::string RunSummaryText(const RunTally& tally, int64_t elapsed_ms) {
  char text[200];
  std::snprintf(
      text, sizeof text,
      "loftwick: %lld entries read, %lld files added, %lld missing, %lld already "
      "listed, %lld.%01lld s\n",
      static_cast<long long>(tally.entries_read), static_cast<long long>(tally.files_added),
      static_cast<long long>(tally.files_missing), static_cast<long long>(tally.already_listed),
      static_cast<long long>(elapsed_ms / 1000), static_cast<long long>(elapsed_ms % 1000 / 100));
  return text;
}

std::string RunSummary::Text(const RunTally& tally) {
  return RunSummaryText(tally, clock_.SteadyMilliseconds() - start_ms_);
}

}  // namespace loftwick
