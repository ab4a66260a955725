#include "platform/text_lines.h"

#include <algorithm>

namespace loftwick {

size_t TextLines::LineEndFrom(size_t* text_end) {
  size_t start = pos_;
  size_t end = start;
  while (end < text_.size() && text_[end] != '\r' && text_[end] != kCtrlZ) ++end;
  *text_end = end;
  pos_ = end;
  if (pos_ < text_.size() && text_[pos_] == '\r') {
    ++pos_;
    if (pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
  }
  return start;
}

std::string TextLines::Next() {
  if (AtEnd()) return {};
  size_t text_end = 0;
  size_t start = LineEndFrom(&text_end);
  size_t length = std::min(text_end - start, kMaxTextLength);
  return std::string(text_.substr(start, length));
}

void TextLines::Skip() {
  if (AtEnd()) return;
  size_t text_end = 0;
  LineEndFrom(&text_end);
}

}  // namespace loftwick
