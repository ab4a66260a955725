#include "upload/description.h"

#include "shared/text_forms.h"

namespace loftwick {
namespace {

// 1-based position of the first blank, 0 when there is none.
size_t FirstBlank(std::string_view text) {
  size_t at = text.find(' ');
  return at == std::string_view::npos ? 0 : at + 1;
}

// Each repetition deletes up to and including the first blank, then the blanks after it.
// A text without a blank is the last field itself, with nothing after it: it goes too, so
// that a date or a size is never taken for the description.
void RemoveLeadingFields(std::string& text, int fields) {
  for (int i = 0; i < fields; ++i) {
    size_t blank = text.find(' ');
    if (blank == std::string::npos) {
      text.clear();
      return;
    }
    text.erase(0, blank + 1);
    EraseLeadingBlanks(text);
  }
}

// In place: each byte is moved down over the blanks taken out before it. Nothing moves
// before the first pair of blanks, and a text without one is left as it is.
void CollapseBlanks(std::string& text) {
  const size_t first_pair = text.find("  ");
  if (first_pair == std::string::npos) return;
  size_t kept = first_pair + 1;
  for (size_t at = kept; at < text.size(); ++at) {
    if (text[at] == ' ' && kept > 0 && text[kept - 1] == ' ') continue;
    text[kept++] = text[at];
  }
  text.resize(kept);
}

// FillLine over the text left, which moves on past the line taken. The words taken are
// the front of the text, so the line is made once, from its whole length.
std::string TakeFilledLine(std::string_view& rest) {
  size_t taken = 0;
  for (;;) {
    const std::string_view left = rest.substr(taken);
    const size_t p = FirstBlank(left);
    if (p > 1 && taken + p <= kWrapWidth) {
      taken += p;
      if (taken + FirstBlank(rest.substr(taken)) >= kWrapWidth) break;
      continue;
    }
    if (p <= 1 && taken + left.size() <= kWrapWidth) taken = rest.size();
    break;
  }
  std::string line(rest.substr(0, taken));
  rest.remove_prefix(taken);
  return line;
}

}  // namespace

std::string FillLine(std::string& text) {
  std::string_view rest = text;
  std::string line = TakeFilledLine(rest);
  text.erase(0, text.size() - rest.size());
  return line;
}

DescriptionLines SplitDescription(std::string_view entry_line, int fields_before_description) {
  std::string text(entry_line);
  RemoveLeadingFields(text, fields_before_description);
  if (text.size() > kDescriptionTextLimit) text.resize(kDescriptionTextLimit);
  CollapseBlanks(text);
  std::string_view rest = text;
  DescriptionLines lines;
  lines.description = TakeFilledLine(rest);
  lines.has_extended = rest.size() > 1;
  for (std::string& line : lines.extended) {
    line = TakeFilledLine(rest);
    EraseLeadingBlanks(line);
  }
  return lines;
}

}  // namespace loftwick
