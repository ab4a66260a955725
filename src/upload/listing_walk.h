// The walk over a listing (a FILES.BBS or a file of its kind), entry by entry. An entry is
// its own line with the text of its continuation lines joined on: a line that holds a
// "|" anywhere, or that begins with a blank and holds something else. The first line of
// the listing is always an entry line.
//
// The listing is held in memory whole and walked once: the look-ahead for continuation
// lines starts where the entry's line ends, and the next entry starts right after the
// entry's last continuation line, so every line is read at most twice. Line and entry
// counts are 64-bit: listings of any length are walked whole.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/text_lines.h"
#include "upload/entry_source.h"

namespace loftwick {

// The lines of a listing text: a last line without a line end counts, nothing after a
// Ctrl-Z does.
int64_t CountListingLines(std::string_view text);

class ListingWalk : public EntrySource {
 public:
  // `text` must outlive the walk; `line_count` is CountListingLines of it.
  ListingWalk(std::string_view text, int64_t line_count) : entry_(text), line_count_(line_count) {}

  // Takes the next entry and returns its line, which may be empty. The "|" of each joined
  // line becomes the blank before its text; every "|" of an entry with continuation lines
  // becomes a blank, unless the entry line itself begins with "|". At most 255 characters.
  std::string ReadNextEntry() override;
  // After an entry: true when the text is used up or more entries were taken than the
  // listing has lines.
  bool AtEnd() override { return entry_.AtEnd() || entry_index_ > line_count_; }

  // Entries taken, empty ones included: the current entry's 1-based number.
  int64_t entry_index() const { return entry_index_; }
  // Continuation lines joined so far, the current entry's included.
  int64_t total_continuation_lines() const { return total_continuation_lines_; }

 private:
  TextLines entry_;
  int64_t line_count_;
  int64_t entry_index_ = 0;
  int64_t total_continuation_lines_ = 0;
};

}  // namespace loftwick
