// An archive file opened with libarchive through the program's own file interface, for
// reading only: the bytes come from File::Read, the archive's directory at its end is
// reached by File::Seek (ZIP's central directory, 7z's header), and nothing is written.
// A small archive (most of a BBS's are) is read whole with one read and served from
// memory: recognising a format alone reads its start twice and up to 16 KiB of its end.
//
// Only formats and compressions that libarchive reads itself are enabled: never one that
// it would hand to an outside program, and never mtree, whose entries name files of this
// machine. Reading stops with an error once the limits are spent.
#pragma once

#include <cstdint>
#include <vector>

#include "archive/archive_limits.h"

struct archive;

namespace loftwick {

class File;

class ArchiveInput {
 public:
  ArchiveInput(File& file, int64_t file_size, const ArchiveLimits& limits);
  ~ArchiveInput();
  ArchiveInput(const ArchiveInput&) = delete;
  ArchiveInput& operator=(const ArchiveInput&) = delete;

  // Recognises the format from the content and reads its first headers. False when the
  // file is no archive of a readable format, or cannot be read.
  bool Open();
  struct archive* handle() {
    return archive_;
  }
  // Bytes unpacked so far by a compression around the whole archive (tar.gz and kin).
  int64_t StreamBytesUnpacked();
  // True when a compression is around the whole archive: passing over an entry then
  // unpacks it.
  bool CompressedWhole();

 private:
  struct Callbacks;  // libarchive's read, seek and skip, over file_
  bool EnableFormatsAndFilters();
  bool OverBudget();
  bool UnpackedOverBudget();
  bool ReadWhole();

  File& file_;
  const int64_t file_size_;
  const ArchiveLimits limits_;
  int64_t position_ = 0;
  int64_t bytes_read_ = 0;
  size_t next_block_size_;
  std::vector<char> block_;
  bool whole_ = false;  // block_ holds the whole file
  struct archive* archive_;
};

}  // namespace loftwick
