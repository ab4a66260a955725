#include "archive/description_cleaning.h"

#include <cstdint>
#include <vector>

#include "platform/text_lines.h"

namespace loftwick {
namespace {

// The SAUCE record: 128 bytes at the very end, "SAUCE00" first; the byte at offset 104
// counts the 64-byte lines of the comment block that may stand before it, "COMNT" first.
constexpr std::string_view kSauceId = "SAUCE00";
constexpr size_t kSauceSize = 128;
constexpr size_t kSauceCommentCountOffset = 104;
constexpr std::string_view kCommentId = "COMNT";
constexpr size_t kCommentLineSize = 64;

constexpr char kEscape = 27;
constexpr char kBell = 7;
constexpr char kDelete = 127;

bool IsControl(char c) {
  const auto byte = static_cast<uint8_t>(c);
  return byte < 32 || byte == kDelete;
}

// Code page 437's shades, box-drawing and block characters (176 to 223) and the dashes
// that draw lines in plain ASCII.
bool IsOrnament(char c) {
  const auto byte = static_cast<uint8_t>(c);
  return (byte >= 0xB0 && byte <= 0xDF) || c == '-' || c == '=' || c == '_' || c == '~';
}

std::string_view TrimBlanks(std::string_view line) {
  const size_t first = line.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return line.substr(first, line.find_last_not_of(' ') - first + 1);
}

// ESC [ parameters intermediates final; returns the index after it, or `at` when the
// sequence breaks off before its final byte (then its bytes so far are dropped too).
// ESC ] (operating system command), ESC P (device control), ESC X, ESC ^ and ESC _: a
// string follows, up to BEL or ESC \, and is dropped whole, as the prompt drops it.
bool IntroducesControlString(char key) {
  return key == ']' || key == 'P' || key == 'X' || key == '^' || key == '_';
}

// The position after the control string whose text begins at `at`: after its BEL or
// ESC \, or the end of the text when it has none.
size_t SkipControlString(std::string_view text, size_t at) {
  for (; at < text.size(); ++at) {
    if (text[at] == kBell) return at + 1;
    if (text[at] == kEscape && at + 1 < text.size() && text[at + 1] == '\\') return at + 2;
  }
  return at;
}

size_t SkipControlSequence(std::string_view text, size_t at, char* final_byte) {
  *final_byte = 0;
  while (at < text.size() && text[at] >= 0x30 && text[at] <= 0x3F) ++at;  // parameters
  while (at < text.size() && text[at] >= 0x20 && text[at] <= 0x2F) ++at;  // intermediates
  if (at < text.size() && text[at] >= 0x40 && text[at] <= 0x7E) *final_byte = text[at++];
  return at;
}

// Cursor moves up, down, forward, back, to a line or to a place.
bool IsCursorMove(char final_byte) {
  return std::string_view("ABCDEFGHf").find(final_byte) != std::string_view::npos &&
         final_byte != 0;
}

// Splits at CR LF, CR or LF; every other control byte becomes a blank.
std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines(1);
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      lines.emplace_back();
      continue;
    }
    lines.back().push_back(IsControl(c) ? ' ' : c);
  }
  return lines;
}

bool IsDroppedAtEdge(std::string_view line) {
  return line.empty() || IsOrnamentalLine(line);
}

}  // namespace

std::string_view WithoutSauce(std::string_view file_text) {
  if (file_text.size() < kSauceSize) return file_text;
  const size_t sauce_at = file_text.size() - kSauceSize;
  if (file_text.substr(sauce_at, kSauceId.size()) != kSauceId) return file_text;
  const size_t comment_lines = static_cast<uint8_t>(file_text[sauce_at + kSauceCommentCountOffset]);
  const size_t comment_size = kCommentId.size() + comment_lines * kCommentLineSize;
  if (comment_lines > 0 && comment_size <= sauce_at &&
      file_text.substr(sauce_at - comment_size, kCommentId.size()) == kCommentId) {
    return file_text.substr(0, sauce_at - comment_size);
  }
  return file_text.substr(0, sauce_at);
}

std::string WithoutAnsiSequences(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != kEscape || i + 1 >= text.size()) {
      out.push_back(text[i]);
      continue;
    }
    const char next = text[i + 1];
    if (next == '[') {
      char final_byte = 0;
      i = SkipControlSequence(text, i + 2, &final_byte) - 1;
      if (IsCursorMove(final_byte)) out.push_back(' ');
    } else if (IntroducesControlString(next)) {
      i = SkipControlString(text, i + 2) - 1;
    } else if (next >= 0x30 && next <= 0x7E) {
      ++i;  // a two-byte escape (ESC 7, ESC D, ESC c, ...)
    } else {
      out.push_back(text[i]);  // a stray ESC, made a blank with the other control bytes
    }
  }
  return out;
}

bool IsOrnamentalLine(std::string_view line) {
  line = TrimBlanks(line);
  if (line.empty()) return false;
  for (char c : line) {
    if (c != ' ' && !IsOrnament(c)) return false;
  }
  return true;
}

std::vector<std::string> CleanDescriptionLines(std::string_view file_text) {
  std::string_view text = WithoutSauce(file_text);
  text = text.substr(0, text.find(kCtrlZ));
  std::vector<std::string> lines = SplitLines(WithoutAnsiSequences(text));
  size_t first = 0;
  size_t end = lines.size();
  while (first < end && IsDroppedAtEdge(TrimBlanks(lines[first]))) ++first;
  while (end > first && IsDroppedAtEdge(TrimBlanks(lines[end - 1]))) --end;
  std::vector<std::string> kept;
  kept.reserve(end - first);
  for (size_t i = first; i < end; ++i) {
    std::string& line = lines[i];
    const size_t last = line.find_last_not_of(' ');
    line.erase(last == std::string::npos ? 0 : last + 1);
    kept.push_back(line.empty() ? std::string(" ") : std::move(line));
  }
  return kept;
}

std::string JoinedDescriptionText(const std::vector<std::string>& lines) {
  std::string joined;
  for (size_t i = 0; i < lines.size() && joined.size() < kMaxTextLength; ++i) {
    const std::string_view line = TrimBlanks(lines[i]);
    if (line.empty()) continue;
    if (!joined.empty()) joined.push_back(' ');
    joined.append(line);
  }
  if (joined.size() > kMaxTextLength) {
    joined.resize(kMaxTextLength);
    joined.erase(joined.find_last_not_of(' ') + 1);  // a cut just after a joining blank
  }
  return joined;
}

std::string CleanDescriptionText(std::string_view file_text) {
  return JoinedDescriptionText(CleanDescriptionLines(file_text));
}

}  // namespace loftwick
