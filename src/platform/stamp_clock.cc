#include "platform/stamp_clock.h"

namespace loftwick {
namespace {

// The start of the step that holds `ns`.
int64_t StepStart(int64_t ns, int64_t step) {
  int64_t start = ns - ns % step;
  return ns < 0 && ns % step != 0 ? start - step : start;
}

}  // namespace

bool FineStampsShown(const StampClock& clock, const StampEvidence& evidence) {
  return clock.this_machine && clock.may_stamp_finely && clock.step_ns <= 1 &&
         evidence.finer_than_tick;
}

bool LaterChangesShow(const StampClock& clock, int64_t changed_ns, int64_t coarse_now_ns,
                      StampEvidence* evidence) {
  const int64_t step = clock.step_ns > 0 ? clock.step_ns : 1;
  if (!clock.this_machine) coarse_now_ns -= kOtherClockAllowanceNs;
  // A coarse stamp is never later than the tick the clock stands at; only a file system
  // that stamps finely gives one, to a change that followed a look.
  if (clock.this_machine && clock.may_stamp_finely && step == 1 && changed_ns > coarse_now_ns) {
    evidence->finer_than_tick = true;
  }
  if (FineStampsShown(clock, *evidence)) return true;
  // Any later change is stamped at the clock's tick or after it, cut to the step.
  return StepStart(coarse_now_ns, step) > changed_ns;
}

}  // namespace loftwick
