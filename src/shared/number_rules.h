// How every number is read from text: the command line's parameters, the lines of
// loftwick.cfg and the typed answers. Leading blanks are skipped, then an optional sign,
// then decimal digits or "$" and hexadecimal digits; the number must reach the end of the
// text. Anything else is not a number (the callers then take 0).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace loftwick {

// The value of one digit in base 10 or 16 (letters in either case), or -1.
int DigitValue(char c, int base);

// How far a text reads as a number, and what it reads as.
struct NumberScan {
  bool complete = false;  // the whole text is a number (within the limit, unless saturated)
  size_t stop = 0;        // when not: the index of the character the conversion stopped at
  bool negative = false;
  uint64_t magnitude = 0;  // at most the limit of its sign
};

// What happens to a number past its limit.
enum class PastLimit {
  kSaturate,  // it stays at the limit, and the digits after it are still read
  kStop,      // the conversion stops at the digit that takes it past the limit
};

// Converts `text` by the number rules, the magnitude held to `limit` (`negative_limit`
// after a minus sign).
NumberScan ScanNumber(std::string_view text, uint64_t limit, uint64_t negative_limit,
                      PastLimit past_limit);

// The value of `text`, or nullopt when it is not a number. Values too large for 64 bits
// come back as the largest value of their sign, so that every range test refuses them.
std::optional<int64_t> ParseNumber(std::string_view text);

// A number for a field of the given range: the value, or 0 when the text is not a number.
// `in_range` (optional) tells whether the value fitted; when it did not, 0 is returned.
int64_t NumberInRange(std::string_view text, int64_t low, int64_t high, bool* in_range = nullptr);

inline constexpr int64_t kInt16Low = -32768;
inline constexpr int64_t kInt16High = 32767;

}  // namespace loftwick
