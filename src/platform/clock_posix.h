// The machine's clock: local date and time, a pause, and a steady clock (POSIX).
//
// The date comes from time() and localtime_r, so a faked clock in front of the C library
// (faketime, in end-to-end tests) fixes the date the program sees. The local date of a
// second is worked out once: a run asks for the date of every file it adds, and the same
// second always gives the same date.
#pragma once

#include <ctime>

#include "platform/clock.h"

namespace loftwick {

class SystemClock : public Clock {
 public:
  DateTime Now() override;
  // Sleeps; a signal ends the pause early, so that a break is acted on at once.
  void Pause(int milliseconds) override;
  int64_t SteadyMilliseconds() override;
  int64_t CoarseMilliseconds() override;

 private:
  std::time_t second_ = -1;  // the second whose date date_ holds; -1 before the first
  DateTime date_;
};

}  // namespace loftwick
