/*
 * Checks the weekday arithmetic and that the test clock hands out queued times, set times, pauses
 * and steady time independently of each other.
 */
#include "support/fixed_clock.h"

#include <gtest/gtest.h>

namespace loftwick {
namespace {

TEST(MakeDateTime, WorksOutTheDayOfTheWeek) {
  struct Case {
    int year, month, day;
    int day_of_week;
  };
  // Includes both kinds of century year: 1900 has no leap day and 2000 has one.
  const Case cases[] = {
      {1985, 1, 1, 2}, {1995, 4, 10, 1},  {2000, 2, 29, 2}, {1900, 3, 1, 4},
      {2024, 3, 3, 0}, {1999, 12, 31, 5}, {2023, 1, 7, 6},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MakeDateTime(c.year, c.month, c.day).day_of_week, c.day_of_week)
        << c.year << "-" << c.month << "-" << c.day;
  }
}

TEST(FixedClock, QueuedTimesComeFirstThenTheSetTime) {
  FixedClock clock(MakeDateTime(1995, 4, 10, 23, 59, 59));
  clock.QueueTimes({MakeDateTime(1995, 4, 10, 23, 59, 58)});
  // The queued time wins once; the next call falls back to the time given at construction.
  EXPECT_EQ(clock.Now().second, 58);
  EXPECT_EQ(clock.Now().second, 59);
  clock.Set(MakeDateTime(1995, 4, 11));
  EXPECT_EQ(clock.Now().day, 11);
  EXPECT_EQ(clock.now_calls(), 3);
}

TEST(FixedClock, RecordsPausesWithoutMovingTheSteadyTime) {
  FixedClock clock;
  clock.SetSteadyMilliseconds(1000);
  clock.Pause(500);
  clock.Pause(0);
  EXPECT_EQ(clock.pauses(), (std::vector<int>{500, 0}));
  // The pauses of 500 and 0 are on record, yet the steady time has not moved from 1000.
  EXPECT_EQ(clock.SteadyMilliseconds(), 1000);
  clock.AdvanceSteadyMilliseconds(250);
  EXPECT_EQ(clock.SteadyMilliseconds(), 1250);
}

}  // namespace
}  // namespace loftwick
