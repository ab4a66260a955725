#include "upload/description.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "platform/eight_bytes.h"

namespace loftwick {
namespace {

// 1-based position of the first blank, 0 when there is none.
size_t FirstBlank(std::string_view text) {
  size_t at = text.find(' ');
  return at == std::string_view::npos ? 0 : at + 1;
}

std::string_view WithoutLeadingBlanks(std::string_view text) {
  text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
  return text;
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
    text = WithoutLeadingBlanks(text);
  }
  return text;
}

// The high bit of each byte of `word` that is a blank (the exact test for a zero byte, on
// the word's bytes XOR blanks).
uint64_t BlankBytes(uint64_t word) {
  constexpr uint64_t kLowBits = 0x7f7f7f7f7f7f7f7f;
  const uint64_t x = word ^ kEightBlanks;
  return ~(((x & kLowBits) + kLowBits) | x | kLowBits);
}

// Where the first pair of blanks of `text` begins; the text's size when it has none. Most
// descriptions have none: the text is looked at eight bytes at a time, each word for a pair
// within it and for one across its first byte, and only the word that holds a pair byte by
// byte.
size_t FirstBlankPair(std::string_view text) {
  size_t at = 0;
  for (; at + sizeof(uint64_t) <= text.size(); at += sizeof(uint64_t)) {
    const uint64_t blanks = BlankBytes(EightBytesAt(text.data() + at));
    if ((blanks & (blanks << 8)) != 0) break;
    if (at > 0 && text[at - 1] == ' ' && text[at] == ' ') break;
  }
  for (size_t k = at == 0 ? 0 : at - 1; k + 1 < text.size(); ++k) {
    if (text[k] == ' ' && text[k + 1] == ' ') return k;
  }
  return text.size();
}

// Copies `text` into `out` with every run of blanks as one blank; returns the length. Each
// stretch up to the first blank of the next pair is copied whole, and the blanks after
// that one passed over.
size_t CollapsedInto(std::string_view text, char* out) {
  size_t kept = 0;
  while (!text.empty()) {
    const size_t stretch = std::min(FirstBlankPair(text) + 1, text.size());
    std::memcpy(out + kept, text.data(), stretch);
    kept += stretch;
    text.remove_prefix(stretch);
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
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
