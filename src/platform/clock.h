// The system clock and the pause, behind an interface so that tests run on a fixed date.
#pragma once

#include <cstdint>

namespace loftwick {

struct DateTime {
  int year = 1995;      // four digits
  int month = 1;        // 1 to 12
  int day = 1;          // 1 to 31
  int day_of_week = 0;  // 0 is Sunday
  int hour = 0;         // 0 to 23
  int minute = 0;       // 0 to 59
  int second = 0;       // 0 to 59
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual DateTime Now() = 0;
  // Waits the given number of milliseconds (0 or less: no wait).
  virtual void Pause(int milliseconds) = 0;
  // Milliseconds on a steady clock, for elapsed times and progress lines.
  virtual int64_t SteadyMilliseconds() = 0;
  // The same steady clock as it stood at the kernel's last tick (a few milliseconds
  // behind at most), read for less: for pacing what goes to the screen, which looks at
  // the clock for every row.
  virtual int64_t CoarseMilliseconds() { return SteadyMilliseconds(); }
};

}  // namespace loftwick
