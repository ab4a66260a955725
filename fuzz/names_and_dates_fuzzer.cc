// File names and dates on any input. A plain 8.3 name survives padding and compacting, and
// the padded form is always 12 characters; compacting any stored text leaves no blank and
// is done once for all. The day number of a date text never fails on any text, and for a
// real calendar date it is the count of days since 1 January 1985 as the C++ calendar
// gives it (the year's century taken as 1900). The leading number of a text that is a
// number as a whole is that number.
#include <fuzzer/FuzzedDataProvider.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "fuzz_check.h"
#include "shared/number_rules.h"
#include "upload/calendar.h"
#include "upload/file_names.h"

namespace loftwick {
namespace {

bool IsNameCharacter(char c) {
  return c != ' ' && c != '.' && c != '\0';
}

// A plain 8.3 name from the input: 1 to 8 name characters, and maybe a dot and 1 to 3 more.
std::string PlainName(FuzzedDataProvider& input) {
  std::string name;
  const size_t base = input.ConsumeIntegralInRange<size_t>(1, 8);
  const size_t extension = input.ConsumeIntegralInRange<size_t>(0, 3);
  for (size_t i = 0; i < base + extension; ++i) {
    char c = input.ConsumeIntegral<char>();
    if (!IsNameCharacter(c)) c = '_';
    if (i == base) name += '.';
    name += c;
  }
  return name;
}

void CheckNames(FuzzedDataProvider& input) {
  const std::string plain = PlainName(input);
  const std::string padded = PaddedFileName(plain);
  FUZZ_CHECK(padded.size() == kPaddedNameLength);
  FUZZ_CHECK(padded[8] == '.');
  FUZZ_CHECK(CompactFileName(padded) == plain);
  FUZZ_CHECK(CompactFileName(plain) == plain);

  const std::string stored = input.ConsumeRandomLengthString(kPaddedNameLength);
  const std::string compact = CompactFileName(stored);
  FUZZ_CHECK(compact.size() <= stored.size());
  FUZZ_CHECK(compact.find(' ') == std::string::npos);
  FUZZ_CHECK(CompactFileName(compact) == compact);
  FUZZ_CHECK(PaddedFileName(stored).size() <= kPaddedNameLength);
}

int64_t DaysSince1985(int year, int month, int day) {
  using namespace std::chrono;
  const sys_days date = year_month_day{std::chrono::year{year}, std::chrono::month{unsigned(month)},
                                       std::chrono::day{unsigned(day)}};
  const sys_days first = year_month_day{std::chrono::year{1985}, January, std::chrono::day{1}};
  return (date - first).count();
}

void CheckDates(FuzzedDataProvider& input) {
  DateTime now;
  now.year = input.ConsumeIntegralInRange<int>(1980, 2199);
  now.month = input.ConsumeIntegralInRange<int>(1, 12);
  now.day = input.ConsumeIntegralInRange<int>(1, 28);
  const std::string text = TodayDateText(now);
  FUZZ_CHECK(text.size() == 8 && text[2] == '/' && text[5] == '/');
  const int year_in_text = 1900 + now.year % 100;
  const int16_t expected =
      year_in_text < 1985 ? 0
                          : static_cast<int16_t>(DaysSince1985(year_in_text, now.month, now.day));
  FUZZ_CHECK(DayNumber(text) == expected);

  DayNumber(input.ConsumeRandomLengthString(16));  // any text: no crash, no overflow
}

void CheckLeadingNumber(FuzzedDataProvider& input) {
  const std::string text = input.ConsumeRandomLengthString(12);
  const int32_t leading = LeadingNumber(text);
  const std::optional<int64_t> whole = ParseNumber(text);
  if (whole && *whole >= INT32_MIN && *whole <= INT32_MAX) {
    FUZZ_CHECK(leading == *whole);
    // A character that is no digit stops the conversion; the number before it stays.
    FUZZ_CHECK(LeadingNumber(text + "/") == leading);
  }
}

}  // namespace
}  // namespace loftwick

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  loftwick::CheckNames(input);
  loftwick::CheckDates(input);
  loftwick::CheckLeadingNumber(input);
  return 0;
}
