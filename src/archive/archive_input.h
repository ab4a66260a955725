// An archive file opened with libarchive through the program's own file interface, for
// reading only: the bytes come from ArchiveBytes, read where libarchive asks for them (a
// directory at the archive's end, as 7z's header, is reached by seeking), and nothing is
// written. An archive already read whole is served from memory.
//
// ZIP files are read by their own reader (zip_description.h); libarchive reads them only
// where asked to, for an entry packed by a method that reader does not unpack.
//
// Only formats and compressions that libarchive reads itself are enabled: never one that
// it would hand to an outside program, and never mtree, whose entries name files of this
// machine. Reading stops with an error once the limits are spent.
#pragma once

#include <cstdint>
#include <string>

#include "archive/archive_limits.h"

struct archive;

namespace loftwick {

class ArchiveBytes;

// The formats libarchive is to read: ZIP alone, or every other one.
enum class LibraryFormats { kZip, kOthers };

class ArchiveInput {
 public:
  ArchiveInput(ArchiveBytes& bytes, LibraryFormats formats, const ArchiveLimits& limits);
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

  ArchiveBytes& bytes_;
  const LibraryFormats formats_;
  const ArchiveLimits limits_;
  int64_t position_ = 0;
  size_t next_block_size_;
  std::string block_;
  bool whole_ = false;  // bytes_ holds the whole file
  struct archive* archive_;
};

}  // namespace loftwick
