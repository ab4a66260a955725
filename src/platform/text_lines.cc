/*
 * Taking a line and skipping one share a single scan, which moves pos_ past the whole line however
 * little of it is returned.
 */
#include "platform/text_lines.h"

#include <algorithm>

namespace loftwick {
namespace {

bool IsLineEnd(char c) {
  return c == '\r' || c == '\n';
}

}  // namespace

size_t TextLines::LineEndFrom(size_t* text_end) {
  size_t start = pos_;
  size_t end = start;
  while (end < text_.size() && !IsLineEnd(text_[end]) && text_[end] != kCtrlZ) ++end;
  *text_end = end;
  pos_ = end;
  // Ctrl-Z is not stepped over, so AtEnd() stays true from then on.
  if (pos_ < text_.size() && IsLineEnd(text_[pos_])) {
    const bool cr = text_[pos_++] == '\r';
    // The LF of a CR LF pair belongs to the same line end.
    if (cr && pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
  }
  return start;
}

std::string_view TextLines::NextView() {
  if (AtEnd()) return {};
  size_t text_end = 0;
  size_t start = LineEndFrom(&text_end);
  // pos_ is already past the line here: of 300 characters 255 are returned, and the other 45 never
  // show up as a next line.
  size_t length = std::min(text_end - start, kMaxTextLength);
  return text_.substr(start, length);
}

void TextLines::Skip() {
  if (AtEnd()) return;
  size_t text_end = 0;
  LineEndFrom(&text_end);
}

}  // namespace loftwick
