// The listing walk as the host's design first laid it out, step by step: two read handles
// over the same text, the entry handle and the look-ahead handle, and a look-ahead handle
// that is moved back for every entry by reading the text again from its start and passing
// over as many lines as the walk has taken. Its work grows with the square of the
// listing's length. It is the reference the one-pass ListingWalk is checked against, line
// for line, and the baseline of the walk benchmark.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/text_lines.h"

namespace loftwick {

class LiteralListingWalk {
 public:
  // Counts the lines with the entry handle, then opens both handles at the first line.
  // `text` must outlive the walk.
  explicit LiteralListingWalk(std::string_view text);

  std::string ReadNextEntry();
  bool AtEnd() const { return entry_handle_.AtEnd() || entry_index_ > line_count_; }

  int64_t line_count() const { return line_count_; }
  int64_t entry_index() const { return entry_index_; }
  int64_t total_continuation_lines() const { return total_continuation_lines_; }

 private:
  // Reopens the look-ahead handle at the first line and reads and drops `lines` lines.
  void RepositionLookAhead(int64_t lines);

  std::string_view text_;
  TextLines entry_handle_;
  TextLines look_ahead_handle_;
  int64_t line_count_ = 0;
  int64_t entry_index_ = 0;
  int64_t continuation_count_ = 0;
  int64_t total_continuation_lines_ = 0;
};

}  // namespace loftwick
