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

// The formats libarchive is to read, a set of them. Compressions around a whole archive
// are unpacked whenever a format but ZIP is read.
class LibraryFormats {
 public:
  enum Format : uint8_t { kZip, kSevenZip, kRar, kRar5, kLha, kCab, kTar, kCpio };

  static LibraryFormats Only(Format format) { return LibraryFormats(Bit(format)); }
  // Every format but ZIP, which has a reader of its own.
  static LibraryFormats AllButZip() { return LibraryFormats(Bit(kCpio + 1) - 1 - Bit(kZip)); }
  LibraryFormats With(Format format) const { return LibraryFormats(bits_ | Bit(format)); }
  bool Has(Format format) const { return (bits_ & Bit(format)) != 0; }
  bool empty() const { return bits_ == 0; }
  bool operator==(const LibraryFormats&) const = default;

  LibraryFormats() = default;

 private:
  explicit LibraryFormats(uint32_t bits) : bits_(bits) {}
  static uint32_t Bit(unsigned format) { return uint32_t{1} << format; }
  uint32_t bits_ = 0;
};

class ArchiveInput {
 public:
  // `origin`: where the archive begins in the file; an archive appended to a program is
  // read from there as an archive of its own, found without libarchive's search for it.
  ArchiveInput(ArchiveBytes& bytes, LibraryFormats formats, const ArchiveLimits& limits,
               int64_t origin = 0);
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
  const int64_t origin_;
  int64_t position_ = 0;  // in the file
  size_t next_block_size_;
  std::string block_;
  bool whole_ = false;  // bytes_ holds the whole file
  struct archive* archive_;
};

}  // namespace loftwick
