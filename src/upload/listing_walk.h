// The walk over a listing (a FILES.BBS or a file of its kind), entry by entry. An entry is
// its own line with the text of its continuation lines joined on: a line that holds a
// "|" anywhere, or that begins with a blank and holds something else. The first line of
// the listing is always an entry line.
//
// The walk reads its lines once, as a stream (from the listing file, or from a text in
// memory): the line after an entry's line is read ahead, joined when it is a
// continuation line, and otherwise kept as the next entry's line. No more than one line
// (at most 255 characters) is held besides the entry, so a listing of any length is
// walked in bounded memory. Line and entry counts are 64-bit.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/line_source.h"
#include "upload/entry_source.h"

namespace loftwick {

// The lines of a listing text: a last line without a line end counts, nothing after a
// Ctrl-Z does.
int64_t CountListingLines(std::string_view text);
// The lines left in `lines`, which it passes over.
int64_t CountLines(LineSource& lines);

class ListingWalk : public EntrySource {
 public:
  // `text` must outlive the walk; `line_count` is CountListingLines of it.
  ListingWalk(std::string_view text, int64_t line_count);
  // Over lines read as they come, from the first on.
  explicit ListingWalk(std::unique_ptr<LineSource> lines);

  // Takes the next entry and returns its line, which may be empty. The "|" of each joined
  // line becomes the blank before its text; every "|" of an entry with continuation lines
  // becomes a blank, unless the entry line itself begins with "|". At most 255 characters.
  std::string_view ReadNextEntry() override;
  // After an entry: true when the text is used up or more entries were taken than the
  // listing has lines.
  bool AtEnd() override;

  // Entries taken, empty ones included: the current entry's 1-based number.
  int64_t entry_index() const { return entry_index_; }
  // Continuation lines joined so far, the current entry's included.
  int64_t total_continuation_lines() const { return total_continuation_lines_; }

 private:
  // The next line into entry_: the one read ahead, or a new one.
  void TakeLine();
  // The line after the entry, read ahead and kept until it is taken; none at the end.
  std::optional<std::string_view> LookAhead();

  std::unique_ptr<LineSource> lines_;
  // The entry last taken and the line read ahead: two buffers whose room is kept from
  // entry to entry (a line read ahead that begins the next entry is swapped in).
  std::string entry_;
  std::string read_ahead_;
  bool holds_read_ahead_ = false;  // read_ahead_ is read, not yet taken
  int64_t line_count_ = std::numeric_limits<int64_t>::max();
  int64_t entry_index_ = 0;
  int64_t total_continuation_lines_ = 0;
};

}  // namespace loftwick
