// The two-handle walk of the host's design (support/literal_walk.h) over two handles on
// the listing file itself: the look-ahead handle's file is closed and opened again for
// every entry. The benchmark's literal port walks its listing with it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "listing_handle.h"
#include "platform/file_system.h"
#include "support/literal_walk.h"
#include "upload/entry_source.h"

namespace loftwick {

// A handle whose rewind closes the file and opens it again; a failed reopen is the
// IoFailureStop.
class ReopenedHandle : public LineHandle {
 public:
  explicit ReopenedHandle(size_t buffer_size) : handle_(buffer_size) {}
  // Names the file the handle reads; Open also opens it now, Bind at the first rewind.
  void Bind(FileSystem& fs, const std::string& path) {
    fs_ = &fs;
    path_ = path;
  }
  IoStatus Open(FileSystem& fs, const std::string& path) {
    Bind(fs, path);
    return handle_.Open(fs, path);
  }
  void Close() { handle_.Close(); }
  bool AtEnd() override { return handle_.AtEnd(); }
  std::string Next() override { return handle_.Next(); }
  void Skip() override { handle_.Skip(); }
  void Rewind() override;

 private:
  FileSystem* fs_ = nullptr;
  std::string path_;
  ListingHandle handle_;
};

class ReopeningWalk : public EntrySource {
 public:
  explicit ReopeningWalk(size_t buffer_size = ListingHandle::kDefaultBufferSize)
      : entry_handle_(buffer_size), look_ahead_handle_(buffer_size) {}

  // Counts the lines on the entry handle, and opens both handles again at the first line.
  // False when the listing cannot be opened the first time.
  bool Open(FileSystem& fs, const std::string& path);
  void Close();

  std::string_view ReadNextEntry() override {
    entry_ = walk_.ReadNextEntry();
    return entry_;
  }
  bool AtEnd() override { return walk_.AtEnd(); }

  int64_t line_count() const { return walk_.line_count(); }
  int64_t entry_index() const { return walk_.entry_index(); }
  int64_t total_continuation_lines() const { return walk_.total_continuation_lines(); }

 private:
  ReopenedHandle entry_handle_;
  ReopenedHandle look_ahead_handle_;
  TwoHandleWalk walk_{entry_handle_, look_ahead_handle_};
  std::string entry_;  // the entry line last taken
};

}  // namespace loftwick
