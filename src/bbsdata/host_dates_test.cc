/*
 * Checks the text form both ways and the two numeric forms against fixed values, with dates chosen
 * around year ends and leap days.
 */
#include "bbsdata/host_dates.h"

#include <gtest/gtest.h>

namespace loftwick {
namespace {

TEST(HostDates, DashedText) {
  EXPECT_EQ(DashedDateText({2000, 1, 15}), "01-15-2000");
  EXPECT_EQ(DashedDateText({2026, 12, 3}), "12-03-2026");
}

TEST(HostDates, ParseTakesOnlyTheHostsForm) {
  const auto date = ParseDashedDate("03-16-2026");
  ASSERT_TRUE(date);
  EXPECT_EQ(date->year, 2026);
  EXPECT_EQ(date->month, 3);
  EXPECT_EQ(date->day, 16);
  // These fail by length, by separator or by a letter among the digits; the last has one trailing
  // space, which makes it 11 characters.
  for (const char* bad : {"", "03/16/2026", "3-16-2026", "03-16-26", "03-1a-2026", "03-16-2026 "}) {
    EXPECT_FALSE(ParseDashedDate(bad)) << bad;
  }
}

// Day numbers and FileDates worked out by hand from the host's rule.
TEST(HostDates, DayNumberSince1985) {
  // The dates of 1 March 1988 and 2000 come just after a leap day, and that of 1984 lies before
  // day 0.
  const struct {
    CalendarDate date;
    uint16_t day_number;
  } cases[] = {
      {{1985, 1, 1}, 0},     {{1985, 12, 31}, 364}, {{1988, 3, 1}, 1155}, {{1999, 12, 31}, 5477},
      {{2000, 1, 15}, 5492}, {{2000, 3, 1}, 5538},  {{1984, 12, 31}, 0},  {{2026, 12, 23}, 15331},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HostDayNumber(c.date), c.day_number) << DashedDateText(c.date);
  }
}

TEST(HostDates, FileDateIsTheDayAtOneSecondPastMidnight) {
  EXPECT_EQ(HostFileDate({1970, 1, 1}), 1);
  EXPECT_EQ(HostFileDate({2026, 3, 16}), 1773619201);
  // The leap day itself: day 11016, times 86400, plus 1.
  EXPECT_EQ(HostFileDate({2000, 2, 29}), 951782401);
  EXPECT_EQ(HostFileDate({2026, 12, 23}) % 86400, 1);
}

}  // namespace
}  // namespace loftwick
