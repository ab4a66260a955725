#include "shared/colour_codes.h"

#include <cstddef>

#include "platform/text_lines.h"  // kMaxTextLength: every text is at most 255 characters

namespace loftwick {
namespace {

// Deletes each `mark` with the `code_length` - 1 characters after it. Everything before a
// deleted code holds no mark, so the search goes on where the code stood.
void EraseCodes(std::string& text, char mark, size_t code_length, size_t from = 0) {
  for (size_t at = text.find(mark, from); at != std::string::npos; at = text.find(mark, at)) {
    text.erase(at, code_length);
  }
}

}  // namespace

std::string StripColourCodes(std::string_view text) {
  std::string copy(text.substr(0, kMaxTextLength));
  EraseCodes(copy, '|', 3);
  EraseCodes(copy, '^', 2);
  return copy;
}

std::string StripCaretCodes(std::string_view text) {
  std::string copy(text);
  EraseCaretCodes(copy, 0);
  return copy;
}

void EraseCaretCodes(std::string& text, size_t from) {
  EraseCodes(text, '^', 2, from);
}

}  // namespace loftwick
