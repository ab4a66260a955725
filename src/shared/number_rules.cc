#include "shared/number_rules.h"

#include <limits>

namespace loftwick {

int DigitValue(char c, int base) {
  int v = -1;
  if (c >= '0' && c <= '9') v = c - '0';
  if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
  if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
  return v < base ? v : -1;
}

std::optional<int64_t> ParseNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int base = 10;
  if (i < text.size() && text[i] == '$') {
    base = 16;
    ++i;
  }
  if (i >= text.size()) return std::nullopt;
  constexpr uint64_t kLimit = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
  uint64_t value = 0;
  for (; i < text.size(); ++i) {
    int digit = DigitValue(text[i], base);
    if (digit < 0) return std::nullopt;
    value = value > (kLimit - digit) / base ? kLimit : value * base + digit;
  }
  int64_t signed_value = static_cast<int64_t>(value);
  return negative ? -signed_value : signed_value;
}

int64_t NumberInRange(std::string_view text, int64_t low, int64_t high, bool* in_range) {
  std::optional<int64_t> value = ParseNumber(text);
  bool fits = !value || (*value >= low && *value <= high);
  if (in_range) *in_range = fits;
  return value && fits ? *value : 0;
}

}  // namespace loftwick
