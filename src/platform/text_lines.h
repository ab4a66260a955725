// Reads a text held in memory line by line: a line ends at a CR LF pair, at a lone CR and
// at a lone LF, so a file saved with DOS, old Mac or Linux line ends (or a mix of them)
// reads as the same lines and no line ever holds a line-end byte; the byte 26 (Ctrl-Z)
// ends the text; only the first 255 characters of a line count and the rest of that line
// is passed over; reading at the end of the text yields an empty line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace loftwick {

inline constexpr size_t kMaxTextLength = 255;
inline constexpr char kCtrlZ = 26;

class TextLines {
 public:
  explicit TextLines(std::string_view text) : text_(text) {}

  // No character is left, or the next one is Ctrl-Z.
  bool AtEnd() const { return pos_ >= text_.size() || text_[pos_] == kCtrlZ; }
  // The next line, at most 255 characters; empty at the end of the text.
  std::string Next() { return std::string(NextView()); }
  // The same as a view of the text.
  std::string_view NextView();
  // Passes over the next line without building it.
  void Skip();
  // Bytes taken so far, line ends included.
  size_t position() const { return pos_; }

 private:
  // Moves past the line starting at pos_; returns where its text ends.
  size_t LineEndFrom(size_t* text_end);

  std::string_view text_;
  size_t pos_ = 0;
};

}  // namespace loftwick
