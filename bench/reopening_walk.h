// The listing walk exactly as the host's design lays it out: two read handles on the
// listing file, the entry handle and the look-ahead handle. For every entry the look-ahead
// handle is closed, the file opened on it again, and as many lines read and dropped as
// the walk has taken, so the work of a run grows with the square of the listing's length.
// It yields the same entry lines as the program's one-pass walk; the benchmark runs it as
// the figure a straightforward port would give.
#pragma once

#include <cstdint>
#include <string>

#include "listing_handle.h"
#include "platform/file_system.h"
#include "upload/entry_source.h"

namespace loftwick {

class ReopeningWalk : public EntrySource {
 public:
  explicit ReopeningWalk(size_t buffer_size = ListingHandle::kDefaultBufferSize)
      : entry_handle_(buffer_size), look_ahead_handle_(buffer_size) {}

  // Counts the lines on the entry handle, closes it, and opens both handles again at the
  // first line. False when the listing cannot be opened the first time; a failure after
  // that is the IoFailureStop.
  bool Open(FileSystem& fs, const std::string& path);
  void Close();

  std::string ReadNextEntry() override;
  // After an entry: the entry handle is at the end of the text, or more entries were
  // taken than the listing has lines.
  bool AtEnd() override { return entry_handle_.AtEnd() || entry_index_ > line_count_; }

  int64_t line_count() const { return line_count_; }
  int64_t entry_index() const { return entry_index_; }
  int64_t total_continuation_lines() const { return total_continuation_lines_; }

 private:
  void Reopen(ListingHandle& handle);
  // Reopens the look-ahead handle at the first line and reads and drops `lines` lines.
  void RepositionLookAhead(int64_t lines);

  FileSystem* fs_ = nullptr;
  std::string path_;
  ListingHandle entry_handle_;
  ListingHandle look_ahead_handle_;
  int64_t line_count_ = 0;
  int64_t entry_index_ = 0;
  int64_t continuation_count_ = 0;
  int64_t total_continuation_lines_ = 0;
};

}  // namespace loftwick
