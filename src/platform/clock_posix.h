// The machine's clock: local date and time, a pause, and a steady clock (POSIX).
//
// The date comes from time() and localtime_r, so a faked clock in front of the C library
// (faketime, in end-to-end tests) fixes the date the program sees.
#pragma once

#include "platform/clock.h"

namespace loftwick {

class SystemClock : public Clock {
 public:
  DateTime Now() override;
  // Sleeps; a signal ends the pause early, so that a break is acted on at once.
  void Pause(int milliseconds) override;
  int64_t SteadyMilliseconds() override;
};

}  // namespace loftwick
