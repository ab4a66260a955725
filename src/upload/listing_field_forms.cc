#include "upload/listing_field_forms.h"

#include <array>
#include <chrono>
#include <cmath>
#include <vector>

#include "shared/text_forms.h"

namespace loftwick {
namespace {

// A listing's date is the file's own date, or the day it was put on the disc or the
// board: a few days apart at most, time zones included.
constexpr int64_t kNearDays = 3;
// More digits than a 64-bit size holds: a number, but never the file's size.
constexpr size_t kMostSizeDigits = 18;

// The value of a text of digits, none when it has too many to be a size.
std::optional<uint64_t> DigitsValue(std::string_view digits) {
  if (!AllDigits(digits) || digits.size() > kMostSizeDigits) return std::nullopt;
  uint64_t value = 0;
  for (char ch : digits) value = value * 10 + static_cast<uint64_t>(ch - '0');
  return value;
}

char Lower(char ch) {
  return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
}

bool SameWord(std::string_view a, std::string_view lower_b) {
  if (a.size() != lower_b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != lower_b[i]) return false;
  }
  return true;
}

bool EndsWithWord(std::string_view text, std::string_view lower_end) {
  return text.size() >= lower_end.size() &&
         SameWord(text.substr(text.size() - lower_end.size()), lower_end);
}

std::vector<std::string_view> SplitAt(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (size_t at = text.find(separator); at != std::string_view::npos;
       at = text.find(separator, start)) {
    parts.push_back(text.substr(start, at - start));
    start = at + 1;
  }
  parts.push_back(text.substr(start));
  return parts;
}

// A size as the listing writes it: its value in bytes, exact or in a unit.
struct ListedSize {
  double value = 0;
  double unit = 1;  // 1 for bytes; a suffix's 1000 or 1024 is tried both ways
  bool exact = true;
};

// "1,234,567" or "1.234.567": groups of three after the first, which has one to three.
std::optional<uint64_t> GroupedDigitsValue(std::string_view text) {
  for (char separator : {',', '.'}) {
    const std::vector<std::string_view> groups = SplitAt(text, separator);
    if (groups.size() < 2 || groups[0].empty() || groups[0].size() > 3) continue;
    bool grouped = AllDigits(groups[0]);
    for (size_t i = 1; i < groups.size(); ++i) grouped = grouped && groups[i].size() == 3;
    std::string digits;
    for (std::string_view group : groups) digits.append(group);
    if (grouped) return DigitsValue(digits);
  }
  return std::nullopt;
}

// "12K", "340KB", "1.4M", "2,5MB", "1G": a number of units.
std::optional<ListedSize> SuffixedSize(std::string_view text) {
  static constexpr std::array<std::pair<std::string_view, double>, 6> kSuffixes{
      {{"kb", 1024.0},
       {"mb", 1024.0 * 1024},
       {"gb", 1024.0 * 1024 * 1024},
       {"k", 1024.0},
       {"m", 1024.0 * 1024},
       {"g", 1024.0 * 1024 * 1024}}};
  for (const auto& [suffix, unit] : kSuffixes) {
    if (!EndsWithWord(text, suffix)) continue;
    std::string number(text.substr(0, text.size() - suffix.size()));
    for (char& ch : number) ch = ch == ',' ? '.' : ch;
    const std::vector<std::string_view> parts = SplitAt(number, '.');
    const std::optional<uint64_t> whole = DigitsValue(parts[0]);
    if (parts.size() > 2 || !whole) return std::nullopt;
    double value = static_cast<double>(*whole);
    if (parts.size() == 2) {
      const std::optional<uint64_t> fraction = DigitsValue(parts[1]);
      if (!fraction || parts[1].size() > 3) return std::nullopt;
      value +=
          static_cast<double>(*fraction) / std::pow(10.0, static_cast<double>(parts[1].size()));
    }
    return ListedSize{value, unit, false};
  }
  return std::nullopt;
}

bool SizeMatches(const ListedSize& listed, uint64_t size) {
  if (listed.exact) return listed.value == static_cast<double>(size);
  // A figure in units is rounded to its last digit, in units of 1000 or of 1024.
  for (double unit : {listed.unit, listed.unit / 1.024}) {
    if (std::fabs(static_cast<double>(size) / unit - listed.value) < 1.0) return true;
  }
  return false;
}

std::optional<int64_t> DayOf(int year, int month, int day) {
  using namespace std::chrono;
  const year_month_day date{std::chrono::year{year},
                            std::chrono::month{static_cast<unsigned>(month)},
                            std::chrono::day{static_cast<unsigned>(day)}};
  if (month < 1 || day < 1 || !date.ok()) return std::nullopt;
  return sys_days{date}.time_since_epoch().count();
}

int FullYear(int year, size_t digits) {
  if (digits == 4) return year;
  return year >= 80 ? 1900 + year : 2000 + year;
}

// Month and day of one or two digits, a year of two or four.
std::optional<int64_t> DayOfParts(std::string_view year, std::string_view month,
                                  std::string_view day) {
  if (month.empty() || month.size() > 2 || day.empty() || day.size() > 2) return std::nullopt;
  if (year.size() != 2 && year.size() != 4) return std::nullopt;
  if (!AllDigits(year) || !AllDigits(month) || !AllDigits(day)) return std::nullopt;
  return DayOf(FullYear(std::stoi(std::string(year)), year.size()), std::stoi(std::string(month)),
               std::stoi(std::string(day)));
}

std::optional<int64_t> SeparatedDateDay(std::string_view word, char separator) {
  const std::vector<std::string_view> parts = SplitAt(word, separator);
  if (parts.size() != 3) return std::nullopt;
  if (separator == '.') return DayOfParts(parts[2], parts[1], parts[0]);
  if (parts[0].size() == 4) return DayOfParts(parts[0], parts[1], parts[2]);
  return DayOfParts(parts[2], parts[0], parts[1]);
}

// "06:34", "6:34:10", "06:34p", "6:34pm": hours and minutes, seconds, am or pm.
bool IsTime(std::string_view word) {
  for (std::string_view half : {"am", "pm", "a", "p"}) {
    if (EndsWithWord(word, half)) {
      word.remove_suffix(half.size());
      break;
    }
  }
  const std::vector<std::string_view> parts = SplitAt(word, ':');
  if (parts.size() < 2 || parts.size() > 3) return false;
  if (parts[0].empty() || parts[0].size() > 2 || !AllDigits(parts[0])) return false;
  if (std::stoi(std::string(parts[0])) > 23) return false;
  for (size_t i = 1; i < parts.size(); ++i) {
    if (parts[i].size() != 2 || !AllDigits(parts[i]) || parts[i][0] > '5') return false;
  }
  return true;
}

// "[3]", "(12)": how often the file was downloaded.
bool IsCounter(std::string_view word) {
  if (word.size() < 3) return false;
  const bool bracketed =
      (word.front() == '[' && word.back() == ']') || (word.front() == '(' && word.back() == ')');
  return bracketed && AllDigits(word.substr(1, word.size() - 2));
}

bool IsFieldWord(std::string_view word) {
  static constexpr std::array<std::string_view, 7> kWords{"bytes",  "byte", "kb", "mb",
                                                          "kbytes", "am",   "pm"};
  for (std::string_view known : kWords) {
    if (SameWord(word, known)) return true;
  }
  return false;
}

bool DateNear(std::optional<int64_t> listed_day, const AreaFileFacts& facts) {
  return listed_day && facts.day && std::llabs(*listed_day - *facts.day) <= kNearDays;
}

std::optional<ListedSize> SizeOf(std::string_view word) {
  if (const std::optional<uint64_t> bare = DigitsValue(word)) {
    return ListedSize{static_cast<double>(*bare), 1, true};
  }
  if (const std::optional<uint64_t> grouped = GroupedDigitsValue(word)) {
    return ListedSize{static_cast<double>(*grouped), 1, true};
  }
  return SuffixedSize(word);
}

}  // namespace

std::optional<int64_t> ListingDateDay(std::string_view word) {
  if (word.size() == 6 && AllDigits(word)) {
    return DayOfParts(word.substr(0, 2), word.substr(2, 2), word.substr(4, 2));
  }
  for (char separator : {'-', '/', '.'}) {
    if (word.find(separator) != std::string_view::npos) return SeparatedDateDay(word, separator);
  }
  return std::nullopt;
}

FieldLook LookOfField(std::string_view word, const AreaFileFacts& facts) {
  const std::optional<int64_t> date = ListingDateDay(word);
  const std::optional<ListedSize> size = SizeOf(word);
  if (DateNear(date, facts) || (size && SizeMatches(*size, facts.size))) {
    return FieldLook::kFileFigure;
  }
  if (date || IsTime(word) || IsCounter(word) || IsFieldWord(word)) return FieldLook::kFieldForm;
  if (size) return AllDigits(word) ? FieldLook::kBareNumber : FieldLook::kFieldForm;
  return AllDigits(word) ? FieldLook::kBareNumber : FieldLook::kNotAField;
}

}  // namespace loftwick
