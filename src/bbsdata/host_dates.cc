/*
 * Counts days from a base year by adding up whole years, whole months and the day, and turns that
 * count into the two numbers a record stores. The parser of the text form checks its shape alone,
 * so the arithmetic has to bear a month or day that no calendar holds.
 */
#include "bbsdata/host_dates.h"

#include <array>

#include "shared/text_forms.h"

namespace loftwick {
namespace {

constexpr std::array<int, 12> kMonthDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

bool HostLeapYear(int year) {
  return year % 4 == 0;
}

int DaysInYear(int year) {
  return HostLeapYear(year) ? 366 : 365;
}

// Days of `year` before the first of `month`; a month outside 1 to 12 counts the months
// that exist.
int DaysBeforeMonth(int month, int year) {
  int days = 0;
  // The bound of 12 keeps the index inside kMonthDays, since a parsed month can be as high as 99.
  // For March 2000 the sum is 31 + 29 = 60.
  for (int m = 1; m < month && m <= 12; ++m) {
    days += kMonthDays[m - 1] + (m == 2 && HostLeapYear(year) ? 1 : 0);
  }
  return days;
}

int64_t DaysSince(int first_year, const CalendarDate& date) {
  int64_t days = 0;
  for (int year = first_year; year < date.year; ++year) days += DaysInYear(year);
  return days + DaysBeforeMonth(date.month, date.year) + (date.day - 1);
}

int Number(std::string_view digits) {
  int value = 0;
  for (char ch : digits) value = value * 10 + (ch - '0');
  return value;
}

}  // namespace

std::string DashedDateText(const CalendarDate& date) {
  return TwoDigits(date.month) + "-" + TwoDigits(date.day) + "-" + std::to_string(date.year);
}

std::optional<CalendarDate> ParseDashedDate(std::string_view text) {
  if (text.size() != 10 || text[2] != '-' || text[5] != '-') return std::nullopt;
  const std::string_view month = text.substr(0, 2), day = text.substr(3, 2), year = text.substr(6);
  if (!AllDigits(month) || !AllDigits(day) || !AllDigits(year)) return std::nullopt;
  return CalendarDate{Number(year), Number(month), Number(day)};
}

uint16_t HostDayNumber(const CalendarDate& date) {
  if (date.year < 1985) return 0;
  // The host adds in a 16-bit integer and stores its bits.
  return static_cast<uint16_t>(DaysSince(1985, date));
}

int32_t HostFileDate(const CalendarDate& date) {
  // The product is taken in 64 bits and narrowed last: 16 March 2026 is day 20528, which gives
  // 1773619201.
  return static_cast<int32_t>(DaysSince(1970, date) * kSecondsPerDay + 1);
}

}  // namespace loftwick
