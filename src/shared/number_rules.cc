/*
 * Turns text into integers in layers: ScanNumber reads sign, base and digits under a limit,
 * ParseNumber makes a signed 64-bit value of a complete scan, and NumberInRange tests that value
 * against a field's range.
 */
#include "shared/number_rules.h"

#include <limits>

namespace loftwick {

int DigitValue(char c, int base) {
  int v = -1;
  if (c >= '0' && c <= '9') v = c - '0';
  if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
  if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
  // A letter read in base 10 has a value of 10 or more and so becomes -1.
  return v < base ? v : -1;
}

NumberScan ScanNumber(std::string_view text, uint64_t limit, uint64_t negative_limit,
                      PastLimit past_limit) {
  NumberScan scan;
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) scan.negative = text[i++] == '-';
  const uint64_t most = scan.negative ? negative_limit : limit;
  int base = 10;
  if (i < text.size() && text[i] == '$') {
    base = 16;
    ++i;
  }
  scan.stop = i;
  if (i >= text.size()) return scan;  // no digit at all
  for (; i < text.size(); ++i) {
    const int digit = DigitValue(text[i], base);
    scan.stop = i;
    if (digit < 0) return scan;
    const auto d = static_cast<uint64_t>(digit);
    // Dividing the limit avoids overflow in the product. With limit 255 and magnitude 25, digit 5
    // gives 250 / 10 = 25 and is taken; digit 6 gives 249 / 10 = 24 and is past the limit.
    if (scan.magnitude > (most - d) / static_cast<uint64_t>(base)) {
      if (past_limit == PastLimit::kStop) return scan;
      scan.magnitude = most;
    } else {
      scan.magnitude = scan.magnitude * static_cast<uint64_t>(base) + d;
    }
  }
  scan.complete = true;
  scan.stop = text.size();
  return scan;
}

std::optional<int64_t> ParseNumber(std::string_view text) {
  constexpr uint64_t kLimit = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
  // The same limit for both signs keeps the negation below from overflowing.
  const NumberScan scan = ScanNumber(text, kLimit, kLimit, PastLimit::kSaturate);
  if (!scan.complete) return std::nullopt;
  const auto value = static_cast<int64_t>(scan.magnitude);
  return scan.negative ? -value : value;
}

int64_t NumberInRange(std::string_view text, int64_t low, int64_t high, bool* in_range) {
  std::optional<int64_t> value = ParseNumber(text);
  // Text that is no number counts as fitting: it gives 0 with `in_range` true, while "70000" for a
  // 16-bit field gives 0 with false.
  bool fits = !value || (*value >= low && *value <= high);
  if (in_range) *in_range = fits;
  return value && fits ? *value : 0;
}

}  // namespace loftwick
