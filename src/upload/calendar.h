// Dates as the file records carry them: the upload date as the text MM/DD/YY and its day
// number, the days since 1 January 1985. The host computes its own day numbers the same
// way, so these follow its rules exactly: the century of a date text is always 1900, and a
// date is counted, never checked (month 13 runs into the next year, day 0 is the last day
// of the month before).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/clock.h"

namespace loftwick {

// The date of `now` as MM/DD/YY: month and day with a leading 0 below 10, the year's last
// two digits.
std::string TodayDateText(const DateTime& now);

// The number at the front of `text`: the whole text converted when it is a number (blanks,
// a sign, decimal digits or "$" and hexadecimal digits), otherwise the part before the
// first character that stops the conversion, and 0 when that part is no number either.
// "12" gives 12, "5/" gives 5, "1a2" gives 1, "abc" and "" give 0.
int32_t LeadingNumber(std::string_view text);

// The Gregorian rule: 1900 is no leap year, 1984 and 2000 are.
bool IsLeapYear(int16_t year);

// Days of `month` (1 to 12) in `year`; 0 for a month outside 1 to 12.
int16_t DaysInMonth(int16_t month, int16_t year);

// Days of `year` before the first of `month`; 0 for month 1 or less, the whole year's days
// for month 13 or more.
int16_t DaysBeforeMonth(int16_t month, int16_t year);

// Days from 1 January 1985 to the date of an MM/DD/YY text (a one-digit month or day is
// taken too); 0 for a year before 1985, which is every year 00 to 84.
int16_t DayNumber(std::string_view date_text);

}  // namespace loftwick
