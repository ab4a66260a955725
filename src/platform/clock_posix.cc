/*
 * Takes dates from the wall clock and elapsed times from the monotonic one, so setting the date
 * does not disturb measured intervals.
 */
#include "platform/clock_posix.h"

#include <time.h>

#include <algorithm>

namespace loftwick {

DateTime SystemClock::Now() {
  const time_t now = time(nullptr);
  if (now == second_) return date_;
  struct tm local {};
  localtime_r(&now, &local);
  second_ = now;
  // tm_year counts from 1900 and tm_mon from 0; a leap second's 60 becomes 59 to stay in
  // DateTime's range.
  date_ = DateTime{
      local.tm_year + 1900, local.tm_mon + 1,          local.tm_mday, local.tm_wday, local.tm_hour,
      local.tm_min,         std::min(local.tm_sec, 59)};
  return date_;
}

void SystemClock::Pause(int milliseconds) {
  if (milliseconds <= 0) return;
  struct timespec wait {};
  wait.tv_sec = milliseconds / 1000;
  // 1500 ms gives 1 s and 500,000,000 ns: nanosleep refuses a nanosecond part of a whole second or
  // more.
  wait.tv_nsec = static_cast<long>(milliseconds % 1000) * 1'000'000;
  nanosleep(&wait, nullptr);  // returns early on a signal
}

int64_t SystemClock::SteadyMilliseconds() {
  struct timespec now {};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

// The tick's time, without a read of the processor's counter.
int64_t SystemClock::CoarseMilliseconds() {
  struct timespec now {};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

}  // namespace loftwick
