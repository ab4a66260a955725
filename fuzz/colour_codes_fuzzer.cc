// Colour-code stripping on any text, as area names and log texts may hold: the result is
// what is left of the text's first 255 characters, in their order, with no code sign
// left in it, and stripping it again changes nothing.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "shared/colour_codes.h"

namespace {

// `part` is `whole` with characters taken out, the rest in their order.
bool IsSubsequence(std::string_view part, std::string_view whole) {
  size_t at = 0;
  for (char c : part) {
    at = whole.find(c, at);
    if (at == std::string_view::npos) return false;
    ++at;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace loftwick;
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  const std::string plain = StripColourCodes(text);
  FUZZ_CHECK(plain.size() <= 255);
  FUZZ_CHECK(IsSubsequence(plain, text.substr(0, 255)));
  FUZZ_CHECK(plain.find('|') == std::string::npos);
  FUZZ_CHECK(plain.find('^') == std::string::npos);
  FUZZ_CHECK(StripColourCodes(plain) == plain);

  const std::string log_text = StripCaretCodes(text);
  FUZZ_CHECK(log_text.size() <= text.size());
  FUZZ_CHECK(IsSubsequence(log_text, text));
  FUZZ_CHECK(log_text.find('^') == std::string::npos);
  FUZZ_CHECK(StripCaretCodes(log_text) == log_text);
  return 0;
}
