// The listing walk as the host's design lays it out: two read handles on the listing, the
// entry handle and the look-ahead handle, and a look-ahead handle moved back for every
// entry by opening the listing on it again and passing over as many lines as the walk has
// taken. Its work grows with the square of the listing's length. It is the reference the
// one-pass ListingWalk is checked against, line for line, and, over handles on the file
// itself, the walk of the benchmark's literal port.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/text_lines.h"

namespace loftwick {

// One read handle on the listing, a line at a time.
class LineHandle {
 public:
  virtual ~LineHandle() = default;
  virtual bool AtEnd() = 0;
  virtual std::string Next() = 0;
  virtual void Skip() = 0;
  // Back at the first line, as the listing opened on the handle again.
  virtual void Rewind() = 0;
};

class TwoHandleWalk {
 public:
  TwoHandleWalk(LineHandle& entry, LineHandle& look_ahead)
      : entry_handle_(entry), look_ahead_handle_(look_ahead) {}

  // Counts the lines with the entry handle, then rewinds both to the first line.
  void Start();

  std::string ReadNextEntry();
  // After an entry: the entry handle is at the end of the text, or more entries were
  // taken than the listing has lines.
  bool AtEnd() { return entry_handle_.AtEnd() || entry_index_ > line_count_; }

  int64_t line_count() const { return line_count_; }
  int64_t entry_index() const { return entry_index_; }
  int64_t total_continuation_lines() const { return total_continuation_lines_; }

 private:
  // Rewinds the look-ahead handle and reads and drops `lines` lines.
  void RepositionLookAhead(int64_t lines);

  LineHandle& entry_handle_;
  LineHandle& look_ahead_handle_;
  int64_t line_count_ = 0;
  int64_t entry_index_ = 0;
  int64_t continuation_count_ = 0;
  int64_t total_continuation_lines_ = 0;
};

// A handle on a listing held in memory.
class TextHandle : public LineHandle {
 public:
  explicit TextHandle(std::string_view text) : text_(text), lines_(text) {}
  bool AtEnd() override { return lines_.AtEnd(); }
  std::string Next() override { return lines_.Next(); }
  void Skip() override { lines_.Next(); }
  void Rewind() override { lines_ = TextLines(text_); }

 private:
  std::string_view text_;
  TextLines lines_;
};

// The two-handle walk over a listing in memory; `text` must outlive it.
class LiteralListingWalk {
 public:
  explicit LiteralListingWalk(std::string_view text)
      : entry_(text), look_ahead_(text), walk_(entry_, look_ahead_) {
    walk_.Start();
  }

  std::string ReadNextEntry() { return walk_.ReadNextEntry(); }
  bool AtEnd() { return walk_.AtEnd(); }
  int64_t line_count() const { return walk_.line_count(); }
  int64_t entry_index() const { return walk_.entry_index(); }
  int64_t total_continuation_lines() const { return walk_.total_continuation_lines(); }

 private:
  TextHandle entry_;
  TextHandle look_ahead_;
  TwoHandleWalk walk_;
};

}  // namespace loftwick
