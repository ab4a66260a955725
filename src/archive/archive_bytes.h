// The bytes of an archive file as the description reader asks for them. A request for
// bytes not yet held is one read of exactly the bytes missing, and what is read is kept
// for the requests that follow: a ZIP's end record, its central directory and an entry's
// header are asked for in small pieces, often over bytes already read. Every byte read
// counts against the limit on bytes read; nothing is ever written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace loftwick {

class File;

class ArchiveBytes {
 public:
  ArchiveBytes(File& file, int64_t file_size, int64_t max_bytes_read);

  int64_t file_size() const { return file_size_; }
  // Bytes read from the file so far.
  int64_t bytes_read() const { return bytes_read_; }

  // Reads the whole file with one read. False when it cannot be read or is larger than
  // the limit allows; the file can still be asked for in pieces then.
  bool ReadWhole();
  // True when the whole file is held.
  bool whole() const;

  // The bytes [offset, offset + length), valid until the next request. False when they
  // do not lie within the file, cannot be read, or would take the bytes read past the
  // limit.
  bool View(int64_t offset, size_t length, std::string_view* bytes);
  // Up to `length` bytes from `offset` into `bytes`, fewer only at the end of the file:
  // read without being kept (an entry's data, a stream), unless they are held already.
  bool Take(int64_t offset, size_t length, std::string* bytes);

 private:
  // A run of the file's bytes read so far.
  struct Extent {
    int64_t offset;
    std::string bytes;
    int64_t end() const { return offset + static_cast<int64_t>(bytes.size()); }
  };

  const Extent* Holding(int64_t offset, int64_t end) const;
  Extent* Touching(int64_t offset, int64_t end);
  bool Widen(Extent& extent, int64_t offset, int64_t end);
  bool ReadAt(int64_t offset, size_t length, char* into);

  File& file_;
  const int64_t file_size_;
  const int64_t max_bytes_read_;
  int64_t bytes_read_ = 0;
  std::vector<Extent> extents_;
};

}  // namespace loftwick
