#include "upload/file_line.h"

#include <algorithm>
#include <cstdint>

namespace loftwick {
namespace {

// Code page 437's shades (B0 to B2), box-drawing characters (B3 to DA) and blocks (DB to
// DF), of which listings draw their frames and rules.
constexpr uint8_t kFirstBoxCharacter = 0xB0;
constexpr uint8_t kLastBoxCharacter = 0xDF;

bool IsRuleCharacter(char ch) {
  const auto byte = static_cast<uint8_t>(ch);
  return ch == '-' || ch == '=' || ch == '*' ||
         (byte >= kFirstBoxCharacter && byte <= kLastBoxCharacter);
}

}  // namespace

bool IsFileLine(std::string_view entry_line) {
  const std::string_view first_word = entry_line.substr(0, entry_line.find(' '));
  if (first_word.empty()) return true;
  if (first_word.front() == ';') return false;
  return !std::all_of(first_word.begin(), first_word.end(), IsRuleCharacter);
}

}  // namespace loftwick
