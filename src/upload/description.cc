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

void CollapseBlanks(std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == ' ' && !out.empty() && out.back() == ' ') continue;
    out.push_back(c);
  }
  text = std::move(out);
}

}  // namespace

std::string FillLine(std::string& text) {
  std::string line;
  for (;;) {
    size_t p = FirstBlank(text);
    if (p > 1 && line.size() + p <= kWrapWidth) {
      line.append(text, 0, p);
      text.erase(0, p);
      if (line.size() + FirstBlank(text) >= kWrapWidth) return line;
      continue;
    }
    if (p <= 1 && line.size() + text.size() <= kWrapWidth) {
      line += text;
      text.clear();
    }
    return line;
  }
}

DescriptionLines SplitDescription(std::string_view entry_line, int fields_before_description) {
  std::string text(entry_line);
  RemoveLeadingFields(text, fields_before_description);
  if (text.size() > kDescriptionTextLimit) text.resize(kDescriptionTextLimit);
  CollapseBlanks(text);
  DescriptionLines lines;
  lines.description = FillLine(text);
  lines.has_extended = text.size() > 1;
  for (std::string& line : lines.extended) {
    line = FillLine(text);
    EraseLeadingBlanks(line);
  }
  return lines;
}

}  // namespace loftwick
