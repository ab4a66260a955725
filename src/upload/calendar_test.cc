/*
 * Checks the date helpers through tables of inputs and expected results; the table loops print the
 * case's input, so a failure names the row. The first tests cover formatting, number parsing, leap
 * years and month lengths. The later ones hold day numbers against fixed values, then against
 * other texts that must count alike, and last pass a formatted date back in.
 */
#include "upload/calendar.h"

#include <gtest/gtest.h>

#include <string>

namespace loftwick {
namespace {

TEST(Calendar, TodayDateText) {
  struct Case {
    int year, month, day;
    const char* text;
  };
  const Case cases[] = {
      {1995, 3, 5, "03/05/95"},   {2000, 1, 1, "01/01/00"},  {1995, 4, 10, "04/10/95"},
      {1999, 12, 31, "12/31/99"}, {2024, 10, 9, "10/09/24"},
  };
  for (const Case& c : cases) {
    DateTime now;
    now.year = c.year;
    now.month = c.month;
    now.day = c.day;
    EXPECT_EQ(TodayDateText(now), c.text) << c.year << "-" << c.month << "-" << c.day;
  }
}

TEST(Calendar, LeadingNumber) {
  struct Case {
    std::string text;
    int32_t value;
  };
  // A lone sign or "$" is no number and gives 0. The sign stands before the "$", so "-$10" is
  // hexadecimal 10 negated, -16.
  const Case cases[] = {
      {"12", 12},
      {"05", 5},
      {"5/", 5},
      {"1a2", 1},
      {" 7", 7},
      {"", 0},
      {"abc", 0},
      {"-", 0},
      {"+", 0},
      {"-5", -5},
      {"+3", 3},
      {"-5a", -5},
      {"12 ", 12},
      {"   ", 0},
      {"$1F", 31},
      {"$1f", 31},
      {"$", 0},
      {"$G", 0},
      {"/5", 0},
      {"9", 9},
      {"99", 99},
      {"-$10", -16},
      {"2147483647", 2147483647},
      {"21474836470", 2147483647},  // the digit that leaves 32 bits stops the number
  };
  for (const Case& c : cases) EXPECT_EQ(LeadingNumber(c.text), c.value) << '"' << c.text << '"';
}

TEST(Calendar, IsLeapYear) {
  EXPECT_FALSE(IsLeapYear(1900));
  EXPECT_TRUE(IsLeapYear(1984));
  EXPECT_TRUE(IsLeapYear(1996));
  EXPECT_FALSE(IsLeapYear(1995));
  EXPECT_TRUE(IsLeapYear(2000));
  EXPECT_FALSE(IsLeapYear(2100));
}

TEST(Calendar, DaysInMonthAndBeforeMonth) {
  struct Case {
    int16_t month, year;
    int16_t days_in, days_before;
  };
  // The leap day shows in days_before from March on: 60 in 1996 against 59 in 1995, while February
  // has 31 in both.
  const Case cases[] = {
      {1, 1995, 31, 0},    {2, 1996, 29, 31},  {2, 1995, 28, 31},  {2, 1900, 28, 31},
      {2, 2000, 29, 31},   {3, 1996, 31, 60},  {3, 1995, 31, 59},  {4, 1995, 30, 90},
      {12, 1995, 31, 334}, {13, 1995, 0, 365}, {13, 1996, 0, 366}, {99, 1995, 0, 365},
      {0, 1995, 0, 0},     {-5, 1995, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DaysInMonth(c.month, c.year), c.days_in) << c.month << "/" << c.year;
    EXPECT_EQ(DaysBeforeMonth(c.month, c.year), c.days_before) << c.month << "/" << c.year;
  }
}

TEST(Calendar, DayNumberOfWellFormedDates) {
  struct Case {
    const char* text;
    int16_t days;
  };
  // For 04/10/95, the ten years 1985 to 1994 give 3650 days and 2 leap days (1988, 1992), January
  // to March 90, and the 9 days before the 10th make 3751.
  const Case cases[] = {
      {"01/01/85", 0},    {"12/31/85", 364},  {"01/01/86", 365},  {"03/01/86", 424},
      {"12/31/86", 729},  {"03/01/87", 789},  {"02/29/88", 1154}, {"03/01/88", 1155},
      {"04/10/95", 3751}, {"12/31/99", 5477},
  };
  for (const Case& c : cases) EXPECT_EQ(DayNumber(c.text), c.days) << c.text;
}

// Texts that must come out as another text does: one-digit fields, and dates that are
// counted without being checked.
TEST(Calendar, DayNumberEquivalences) {
  struct Case {
    const char* text;
    const char* same_as;
  };
  // 02/30/95 counts 31 days of January and 29 more, 60 in all, as 03/02/95 does with 59 and 1.
  // Month 0 has no days before it, just like January.
  const Case cases[] = {
      {"1/5/95", "01/05/95"},   {"12/5/95", "12/05/95"},  {"1/15/95", "01/15/95"},
      {"10/1/95", "10/01/95"},  {"13/01/95", "01/01/96"}, {"02/30/95", "03/02/95"},
      {"00/01/95", "01/01/95"}, {"01/00/95", "12/31/94"},
  };
  for (const Case& c : cases) EXPECT_EQ(DayNumber(c.text), DayNumber(c.same_as)) << c.text;
  EXPECT_EQ(DayNumber("02/29/88") + 1, DayNumber("03/01/88"));
  // 29 February 1988 lies between the two dates: 1155 - 789 = 366.
  EXPECT_EQ(DayNumber("03/01/88") - DayNumber("03/01/87"), 366);
}

TEST(Calendar, DayNumberIsZeroBefore1985) {
  // 12/31/84 is one day before day 0 and still gives 0, not -1; the year 1995 written with four
  // digits is not taken as 95.
  for (const char* text : {"07/04/84", "03/01/00", "01/05/1995", "", "12/31/84", "xx/yy/zz"}) {
    EXPECT_EQ(DayNumber(text), 0) << '"' << text << '"';
  }
}

TEST(Calendar, DayNumberOfTodayDateText) {
  DateTime now;
  now.year = 1995;
  now.month = 4;
  now.day = 10;
  EXPECT_EQ(DayNumber(TodayDateText(now)), DayNumber("04/10/95"));
}

}  // namespace
}  // namespace loftwick
