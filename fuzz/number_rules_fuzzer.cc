// The number rules on any text: the value agrees with the C library wherever the text is
// a plain decimal or "$" hexadecimal number that fits, blanks in front change nothing, a
// blank behind makes any text no number, and a range test never lets a value through
// that lies outside the range.
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "shared/number_rules.h"

namespace loftwick {
namespace {

bool IsDigitOf(char c, int base) {
  if (c >= '0' && c <= '9') return true;
  return base == 16 && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'));
}

// The value the C library reads from a text of the form [blanks][sign][$]digits, when the
// text has that form and its magnitude fits in 63 bits; nullopt otherwise.
std::optional<int64_t> LibraryValue(const std::string& text) {
  size_t i = text.find_first_not_of(' ');
  if (i == std::string::npos) return std::nullopt;
  bool negative = false;
  if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
  int base = 10;
  if (i < text.size() && text[i] == '$') {
    base = 16;
    ++i;
  }
  if (i >= text.size()) return std::nullopt;
  for (size_t k = i; k < text.size(); ++k) {
    if (!IsDigitOf(text[k], base)) return std::nullopt;
  }
  errno = 0;
  unsigned long long magnitude = std::strtoull(text.c_str() + i, nullptr, base);
  if (errno == ERANGE || magnitude > static_cast<unsigned long long>(INT64_MAX)) {
    return std::nullopt;
  }
  int64_t value = static_cast<int64_t>(magnitude);
  return negative ? -value : value;
}

bool IsSyntacticNumber(const std::string& text) {
  size_t i = text.find_first_not_of(' ');
  if (i == std::string::npos) return false;
  if (text[i] == '+' || text[i] == '-') ++i;
  int base = 10;
  if (i < text.size() && text[i] == '$') {
    base = 16;
    ++i;
  }
  if (i >= text.size()) return false;
  for (; i < text.size(); ++i) {
    if (!IsDigitOf(text[i], base)) return false;
  }
  return true;
}

void CheckRange(std::string_view text, int64_t low, int64_t high) {
  bool in_range = false;
  int64_t value = NumberInRange(text, low, high, &in_range);
  std::optional<int64_t> parsed = ParseNumber(text);
  if (parsed && *parsed >= low && *parsed <= high) {
    FUZZ_CHECK(in_range && value == *parsed);
  } else {
    FUZZ_CHECK(value == 0);
    FUZZ_CHECK(in_range == !parsed);  // only a number outside the range is refused
  }
}

}  // namespace
}  // namespace loftwick

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace loftwick;
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::optional<int64_t> parsed = ParseNumber(text);

  FUZZ_CHECK(parsed.has_value() == IsSyntacticNumber(text));
  if (std::optional<int64_t> library = LibraryValue(text)) {
    FUZZ_CHECK(parsed && *parsed == *library);
  }
  if (parsed) {
    // A huge magnitude comes back as the largest value of its sign, never wrapped.
    bool negative = text[text.find_first_not_of(' ')] == '-';
    FUZZ_CHECK(negative ? *parsed <= 0 : *parsed >= 0);
  }
  FUZZ_CHECK(ParseNumber(" " + text) == parsed);
  FUZZ_CHECK(!ParseNumber(text + " "));

  CheckRange(text, kInt16Low, kInt16High);
  CheckRange(text, 0, 255);
  return 0;
}
