#include "upload/description.h"

#include <algorithm>
#include <array>

namespace loftwick {
namespace {

// 1-based position of the first blank, 0 when there is none.
size_t FirstBlank(std::string_view text) {
  size_t at = text.find(' ');
  return at == std::string_view::npos ? 0 : at + 1;
}

// The text after `fields` fields: each repetition passes over the text up to and
// including its first blank, then the blanks after it. A text without a blank is the last
// field itself, with nothing after it: it goes too, so that a date or a size is never
// taken for the description.
std::string_view AfterLeadingFields(std::string_view text, int fields) {
  for (int i = 0; i < fields; ++i) {
    const size_t blank = text.find(' ');
    if (blank == std::string_view::npos) return {};
    text.remove_prefix(blank + 1);
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
  }
  return text;
}

// Copies `text` into `out` with every run of blanks as one blank; returns the length.
size_t CollapsedInto(std::string_view text, char* out) {
  size_t kept = 0;
  for (const char c : text) {
    if (c == ' ' && kept > 0 && out[kept - 1] == ' ') continue;
    out[kept++] = c;
  }
  return kept;
}

// FillLine over the text left, which moves on past the line taken. The words taken are
// the front of the text; the blank after each word is looked for once.
std::string_view TakeFilledLine(std::string_view& rest) {
  size_t taken = 0;
  size_t p = FirstBlank(rest);
  for (;;) {
    if (p > 1 && taken + p <= kWrapWidth) {
      taken += p;
      p = FirstBlank(rest.substr(taken));
      if (taken + p >= kWrapWidth) break;
      continue;
    }
    if (p <= 1 && rest.size() <= kWrapWidth) taken = rest.size();
    break;
  }
  const std::string_view line = rest.substr(0, taken);
  rest.remove_prefix(taken);
  return line;
}

std::string_view WithoutLeadingBlanks(std::string_view text) {
  text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
  return text;
}

}  // namespace

std::string FillLine(std::string& text) {
  std::string_view rest = text;
  std::string line(TakeFilledLine(rest));
  text.erase(0, text.size() - rest.size());
  return line;
}

DescriptionLines SplitDescription(std::string_view entry_line, int fields_before_description) {
  DescriptionLines lines;
  SplitDescriptionInto(entry_line, fields_before_description, &lines);
  return lines;
}

void SplitDescriptionInto(std::string_view entry_line, int fields_before_description,
                          DescriptionLines* lines) {
  const std::string_view text =
      AfterLeadingFields(entry_line, fields_before_description).substr(0, kDescriptionTextLimit);
  std::array<char, kDescriptionTextLimit> collapsed;
  std::string_view rest(collapsed.data(), CollapsedInto(text, collapsed.data()));
  lines->description.assign(TakeFilledLine(rest));
  lines->has_extended = rest.size() > 1;
  for (std::string& line : lines->extended) {
    line.assign(WithoutLeadingBlanks(TakeFilledLine(rest)));
  }
  lines->as_written.clear();
}

}  // namespace loftwick
