// The dates the later host generations store in a file record, as the host computes them
// from the local date: the text MM-DD-YYYY, the day number since 1985 of the second
// generation, and the third generation's FileDate, seconds since 1970 of the date at
// 00:00:01 (the local date taken as if it were UTC). The host's leap rule is "year mod 4",
// which is the Gregorian one from 1901 to 2099.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace loftwick {

struct CalendarDate {
  int year = 0;
  int month = 0;  // 1 to 12
  int day = 0;    // 1 to 31
};

// Month and day with a leading zero, a dash between, the four-digit year: "03-16-2026".
std::string DashedDateText(const CalendarDate& date);

// The date of an "NN-NN-NNNN" text; nullopt for any other form (a date the host never
// writes). The numbers are not checked against the calendar.
std::optional<CalendarDate> ParseDashedDate(std::string_view text);

// Days from 1 January 1985 (day 0), as the host counts them: 0 for a year before 1985;
// the 16 bits the record holds.
uint16_t HostDayNumber(const CalendarDate& date);

// 86400 times the days from 1 January 1970 to the date, plus 1.
int32_t HostFileDate(const CalendarDate& date);

inline constexpr int32_t kSecondsPerDay = 86400;

}  // namespace loftwick
