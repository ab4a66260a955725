// One read handle on a listing file, read through a small buffer the way a text file is
// read with a language's standard text I/O: a line at a time, never the whole file. A
// line ends at CR LF, at a lone CR and at a lone LF; Ctrl-Z ends the text; only the first
// 255 characters of a line count; reading at the end of the text yields an empty line.
//
// The literal port's walk holds two of these on the same file and reopens one of them
// for every entry, as the host's design lays it out.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace loftwick {

class ListingHandle {
 public:
  static constexpr size_t kDefaultBufferSize = 4096;

  explicit ListingHandle(size_t buffer_size = kDefaultBufferSize) : buffer_(buffer_size) {}

  // Opens `path` for reading at its first line, closing the handle first when it is open.
  // A failed open is returned; a failed read later is the IoFailureStop.
  IoStatus Open(FileSystem& fs, const std::string& path);
  void Close();

  // No character is left, or the next one is Ctrl-Z.
  bool AtEnd();
  std::string Next();
  void Skip();

 private:
  // The next byte without taking it; -1 at the end of the file.
  int Peek();
  bool Fill();
  // Takes the bytes up to the line end and the line end itself, and keeps the first 255
  // of them in `line` when it is not null.
  void TakeLine(std::string* line);

  std::string path_;
  std::unique_ptr<File> file_;
  std::vector<char> buffer_;
  size_t pos_ = 0;
  size_t end_ = 0;
};

}  // namespace loftwick
