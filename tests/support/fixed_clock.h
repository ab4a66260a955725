// A clock for tests: the date and time are what the test sets, pauses are recorded and
// never slept, and the steady time moves only when the test moves it.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "platform/clock.h"

namespace loftwick {

// A DateTime with its day of the week worked out (Gregorian calendar).
DateTime MakeDateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

class FixedClock : public Clock {
 public:
  FixedClock() = default;
  explicit FixedClock(DateTime now) : now_(now) {}

  // Now() returns the next queued time while there is one, then the set time.
  DateTime Now() override;
  // Records the pause; does not wait.
  void Pause(int milliseconds) override;
  int64_t SteadyMilliseconds() override { return steady_ms_; }

  void Set(DateTime now) { now_ = now; }
  // Times that the next calls of Now() return, one per call, before the set time: for a
  // run that crosses midnight.
  void QueueTimes(const std::vector<DateTime>& times);
  void SetSteadyMilliseconds(int64_t ms) { steady_ms_ = ms; }
  void AdvanceSteadyMilliseconds(int64_t ms) { steady_ms_ += ms; }

  const std::vector<int>& pauses() const { return pauses_; }
  int now_calls() const { return now_calls_; }

 private:
  DateTime now_;
  std::deque<DateTime> queued_;
  std::vector<int> pauses_;
  int64_t steady_ms_ = 0;
  int now_calls_ = 0;
};

}  // namespace loftwick
