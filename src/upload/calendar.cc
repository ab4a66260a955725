#include "upload/calendar.h"

#include <algorithm>

#include "shared/number_rules.h"
#include "shared/text_forms.h"

namespace loftwick {
namespace {

// The days of January to December, two digits each, February as 28.
constexpr std::string_view kMonthLengthText = "312831303130313130313031";
constexpr int32_t kFirstYear = 1985;
constexpr int32_t kCentury = 1900;

// The result of converting a whole text into a 32-bit number: the value, or the 1-based
// position of the character at which the conversion stopped.
struct Conversion {
  bool ok = false;
  int32_t value = 0;
  size_t fail_position = 0;
};

// A value beyond 32 bits stops the conversion at its digit.
Conversion Convert(std::string_view text) {
  constexpr uint64_t kMost = INT32_MAX;
  const NumberScan scan = ScanNumber(text, kMost, kMost + 1, PastLimit::kStop);
  if (!scan.complete) return Conversion{false, 0, scan.stop + 1};
  const auto magnitude = static_cast<int64_t>(scan.magnitude);
  return Conversion{true, static_cast<int32_t>(scan.negative ? -magnitude : magnitude), 0};
}

// The characters of `text` from 1-based `index` on, at most `count` of them; fewer or none
// where the text ends before.
std::string_view CopyOf(std::string_view text, size_t index, size_t count) {
  if (index > text.size()) return {};
  return text.substr(index - 1, count);
}

}  // namespace

std::string TodayDateText(const DateTime& now) {
  std::string year = std::to_string(now.year);
  year.erase(0, 2);
  return TwoDigits(now.month) + "/" + TwoDigits(now.day) + "/" + year;
}

int32_t LeadingNumber(std::string_view text) {
  Conversion whole = Convert(text);
  if (whole.ok) return whole.value;
  Conversion front = Convert(text.substr(0, whole.fail_position - 1));
  return front.ok ? front.value : 0;
}

bool IsLeapYear(int16_t year) {
  return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int16_t DaysInMonth(int16_t month, int16_t year) {
  if (month < 1) return 0;
  std::string_view digits = CopyOf(kMonthLengthText, 2 * static_cast<size_t>(month) - 1, 2);
  int32_t days = LeadingNumber(digits);
  if (month == 2 && IsLeapYear(year)) ++days;
  return static_cast<int16_t>(days);
}

int16_t DaysBeforeMonth(int16_t month, int16_t year) {
  // Months past December have no days, so the sum stops growing at month 13.
  int32_t last = std::min<int32_t>(month - 1, 12);
  int32_t days = 0;
  for (int32_t m = 1; m <= last; ++m) days += DaysInMonth(static_cast<int16_t>(m), year);
  return static_cast<int16_t>(days);
}

int16_t DayNumber(std::string_view date_text) {
  std::string text(date_text);
  if (text.size() < 3 || text[2] != '/') text.insert(0, "0");
  if (text.size() < 6 || text[5] != '/') text.insert(std::min<size_t>(3, text.size()), "0");
  int32_t month = LeadingNumber(CopyOf(text, 1, 2));
  int32_t day = LeadingNumber(CopyOf(text, 4, 2));
  int32_t year = LeadingNumber(CopyOf(text, 7, 2)) + kCentury;
  if (year < kFirstYear) return 0;
  int32_t days = 0;
  for (int32_t y = kFirstYear; y < year; ++y)
    days += IsLeapYear(static_cast<int16_t>(y)) ? 366 : 365;
  days += DaysBeforeMonth(static_cast<int16_t>(month), static_cast<int16_t>(year)) + day - 1;
  return static_cast<int16_t>(days);
}

}  // namespace loftwick
