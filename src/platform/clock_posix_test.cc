#include "platform/clock_posix.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/time.h>

#include "support/fixed_clock.h"

namespace loftwick {
namespace {

TEST(SystemClock, DateAndTimeAreInRangeWithTheirDayOfTheWeek) {
  SystemClock clock;
  DateTime now = clock.Now();
  EXPECT_GE(now.year, 1970);
  EXPECT_GE(now.month, 1);
  EXPECT_LE(now.month, 12);
  EXPECT_GE(now.day, 1);
  EXPECT_LE(now.day, 31);
  EXPECT_LE(now.hour, 23);
  EXPECT_LE(now.minute, 59);
  EXPECT_LE(now.second, 59);
  // The day of the week is compared with the one MakeDateTime gives for the same date, so the test
  // holds on whatever day it runs.
  EXPECT_EQ(now.day_of_week, MakeDateTime(now.year, now.month, now.day).day_of_week);
}

TEST(SystemClock, PauseWaitsAtLeastItsTime) {
  SystemClock clock;
  int64_t start = clock.SteadyMilliseconds();
  clock.Pause(60);
  EXPECT_GE(clock.SteadyMilliseconds() - start, 60);
  start = clock.SteadyMilliseconds();
  clock.Pause(0);
  clock.Pause(-500);
  EXPECT_LT(clock.SteadyMilliseconds() - start, 50);
}

// The coarse clock is the steady one as of the kernel's last tick: never ahead of it, and
// moved on by a pause less at most a tick or two.
TEST(SystemClock, TheCoarseClockIsTheSteadyOneAtItsTick) {
  SystemClock clock;
  const int64_t coarse = clock.CoarseMilliseconds();
  EXPECT_GE(clock.SteadyMilliseconds(), coarse);
  clock.Pause(60);
  EXPECT_GE(clock.CoarseMilliseconds() - coarse, 40);
}

void IgnoreAlarm(int) {}

TEST(SystemClock, ASignalEndsThePauseEarly) {
  struct sigaction action {
  }, saved{};
  action.sa_handler = IgnoreAlarm;  // no SA_RESTART: the sleep is interrupted
  ASSERT_EQ(sigaction(SIGALRM, &action, &saved), 0);
  struct itimerval timer {};
  // The alarm comes 50 ms into the 10-second pause, and once only, since it_interval stays zero.
  timer.it_value.tv_usec = 50'000;
  ASSERT_EQ(setitimer(ITIMER_REAL, &timer, nullptr), 0);

  SystemClock clock;
  int64_t start = clock.SteadyMilliseconds();
  clock.Pause(10'000);
  EXPECT_LT(clock.SteadyMilliseconds() - start, 5'000);
  sigaction(SIGALRM, &saved, nullptr);
}

}  // namespace
}  // namespace loftwick
