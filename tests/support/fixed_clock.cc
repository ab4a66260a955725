/*
 * Builds dates with their weekday and plays back the clock's times, queued ones first in the order
 * they were added.
 */
#include "support/fixed_clock.h"

namespace loftwick {

DateTime MakeDateTime(int year, int month, int day, int hour, int minute, int second) {
  // Sakamoto's rule for the day of the week, 0 for Sunday.
  static const int kMonthOffsets[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  // January and February count as part of the year before, which puts the leap day last: for
  // 2000-02-29, y is 1999.
  int y = month < 3 ? year - 1 : year;
  int day_of_week = (y + y / 4 - y / 100 + y / 400 + kMonthOffsets[month - 1] + day) % 7;
  return DateTime{year, month, day, day_of_week, hour, minute, second};
}

DateTime FixedClock::Now() {
  // Counts queued and set times alike.
  ++now_calls_;
  if (queued_.empty()) return now_;
  DateTime next = queued_.front();
  queued_.pop_front();
  return next;
}

void FixedClock::Pause(int milliseconds) {
  pauses_.push_back(milliseconds);
}

void FixedClock::QueueTimes(const std::vector<DateTime>& times) {
  queued_.insert(queued_.end(), times.begin(), times.end());
}

}  // namespace loftwick
