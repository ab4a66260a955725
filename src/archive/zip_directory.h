// A ZIP file's directory, read from its end: the end record (looked for backwards from
// the end of the file, as far back as the caller allows), the zip64 end record where one
// is named, and the central directory's headers. Only the bytes of these records are
// read, never the entries' data.
//
// The end record is the last one in the file. It names a ZIP only when the whole
// directory lies on one disk and ends before it; its zip64 end record, where its locator
// stands right before it, names where the directory lies instead. A ZIP after other bytes
// (a self-extracting program) is read where its directory ends at the end record. The
// directory's first header is the first one found from there on; the entries' offsets
// are moved by as much as it lies past its recorded offset.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "archive/zip_layout.h"

namespace loftwick {

class ArchiveBytes;

// Where a ZIP's central directory is, as its end record tells: where to look for its
// first header, how large it is, and the offset the record gives it.
struct ZipEnd {
  int64_t directory_offset = 0;
  int64_t directory_size = 0;
  int64_t recorded_offset = 0;
};

// How far from the end of the file the end record may begin: behind the largest comment
// in a file that starts as a ZIP; in any other file (a self-extracting program, or no
// ZIP at all) within the last 16 KiB, so that a file of no archive costs no more.
inline constexpr int64_t kZipEndFarthest = zip::kEndSize + zip::kMaxCommentSize;
inline constexpr int64_t kPrefixedZipEndFarthest = int64_t{16} << 10;

// False when no end record naming a ZIP begins within `farthest` bytes of the end.
bool FindZipEnd(ArchiveBytes& bytes, int64_t farthest, ZipEnd* end);

// One entry of the central directory, with what its header says.
struct ZipCentralEntry {
  std::string name;      // up to the first NUL
  int64_t local_offset;  // corrected, zip64 applied
  bool regular_file;     // by the attributes of its system; no directory or link
  uint32_t crc;
  uint64_t packed_size;
  uint64_t unpacked_size;
  uint16_t extra_length;  // of the central header's extra fields
};

// Calls `visit` for each header of the central directory in its order, from the
// directory's start up to the end record's signature. False when the directory is
// damaged (a header that is not one, cut short, or with extra fields that overrun it) or
// cannot be read, or when `visit` returns false.
bool ReadZipDirectory(ArchiveBytes& bytes, const ZipEnd& end,
                      const std::function<bool(const ZipCentralEntry&)>& visit);

// True when `extra` (the extra fields of a header) is well formed; each 32-bit field that
// is 0xFFFFFFFF takes its value from the zip64 field. `local_offset` may be null (a local
// header has none).
bool ApplyZip64Extra(std::string_view extra, uint64_t* unpacked_size, uint64_t* packed_size,
                     uint64_t* local_offset);

}  // namespace loftwick
