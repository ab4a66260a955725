/*
 * Pads, trims and tests short texts, keeping nothing between calls.
 */
#include "shared/text_forms.h"

namespace loftwick {

std::string TwoDigits(int value) {
  return (value >= 0 && value < 10 ? "0" : "") + std::to_string(value);
}

void EraseLeadingBlanks(std::string& text) {
  // For blanks only the search gives npos, which erases everything.
  text.erase(0, text.find_first_not_of(' '));
}

bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char ch : text) {
    if (ch < '0' || ch > '9') return false;
  }
  return true;
}

}  // namespace loftwick
