#include "archive/zip_directory.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "archive/archive_bytes.h"
#include "archive/zip_layout.h"

namespace loftwick {
namespace {

// The end record is looked for in the file's last 2 KiB first (which holds the whole
// directory of most archives, and often the description's entry before it), then 4 KiB
// further back each time, up to `farthest` bytes from the end.
constexpr int64_t kFirstWindow = 2048;
constexpr int64_t kWindowStep = 4096;

// The offset of the last end record signature in [from, last], or -1.
int64_t LastEndSignature(std::string_view window, int64_t window_offset, int64_t from,
                         int64_t last) {
  const size_t at = window.rfind(zip::kEndSignature, static_cast<size_t>(last - window_offset));
  if (at == std::string_view::npos) return -1;
  const int64_t found = window_offset + static_cast<int64_t>(at);
  return found >= from ? found : -1;
}

// The offset of the end record, or -1.
int64_t FindEndRecord(ArchiveBytes& bytes, int64_t farthest) {
  const int64_t size = bytes.file_size();
  if (size < static_cast<int64_t>(zip::kEndSize)) return -1;
  const int64_t lowest = std::max<int64_t>(0, size - farthest);
  int64_t last = size - static_cast<int64_t>(zip::kEndSize);
  for (int64_t window = kFirstWindow;; window += kWindowStep) {
    const int64_t from = std::max(lowest, size - window);
    std::string_view tail;
    if (from > last || !bytes.View(from, static_cast<size_t>(size - from), &tail)) return -1;
    const int64_t found = LastEndSignature(tail, from, from, last);
    if (found >= 0 || from == lowest) return found;
    last = from - 1;
  }
}

bool EndRecordNamesZip(std::string_view record, int64_t at, ZipEnd* end) {
  const uint32_t directory_size = zip::Le32(record, zip::kEndDirectorySize);
  const uint32_t directory_offset = zip::Le32(record, zip::kEndDirectoryOffset);
  if (zip::Le16(record, zip::kEndThisDisk) != 0 || zip::Le16(record, zip::kEndDirectoryDisk) != 0 ||
      zip::Le16(record, zip::kEndEntriesOnDisk) != zip::Le16(record, zip::kEndEntries) ||
      int64_t{directory_offset} + directory_size > at) {
    return false;
  }
  // The directory ends where the end record begins: whatever lies before the ZIP moves
  // every offset by as much.
  end->directory_offset = at - directory_size;
  end->directory_size = directory_size;
  end->recorded_offset = directory_offset;
  return true;
}

bool Zip64EndNamesZip(ArchiveBytes& bytes, std::string_view locator, ZipEnd* end) {
  if (zip::Le32(locator, zip::kLocatorDisk) != 0 || zip::Le32(locator, zip::kLocatorDisks) != 1) {
    return false;
  }
  const uint64_t at = zip::Le64(locator, zip::kLocatorEndOffset);
  std::string_view record;
  if (at > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) ||
      !bytes.View(static_cast<int64_t>(at), zip::kZip64EndSmallest, &record)) {
    return false;
  }
  const uint64_t record_size = zip::Le64(record, zip::kZip64EndRemainingSize);
  if (record_size > zip::kZip64EndLargest ||
      record_size + zip::kZip64EndSizeBefore < zip::kZip64EndSmallest ||
      !bytes.View(static_cast<int64_t>(at), record_size + zip::kZip64EndSizeBefore, &record)) {
    return false;
  }
  const uint64_t offset = zip::Le64(record, zip::kZip64EndDirectoryOffset);
  const uint64_t size = zip::Le64(record, zip::kZip64EndDirectorySize);
  if (zip::Le32(record, zip::kZip64EndThisDisk) != 0 ||
      zip::Le32(record, zip::kZip64EndDirectoryDisk) != 0 ||
      zip::Le64(record, zip::kZip64EndEntriesOnDisk) != zip::Le64(record, zip::kZip64EndEntries) ||
      offset > static_cast<uint64_t>(bytes.file_size()) ||
      size > static_cast<uint64_t>(bytes.file_size())) {
    return false;
  }
  // A zip64 directory is taken where it says it is.
  end->directory_offset = static_cast<int64_t>(offset);
  end->directory_size = static_cast<int64_t>(size);
  end->recorded_offset = static_cast<int64_t>(offset);
  return true;
}

// Regular by the attributes of the system that made the entry: on Unix its mode (a FIFO
// and no type at all count as regular), on MS-DOS no directory bit; any other system
// tells nothing, and its entries count as regular.
bool RegularFile(uint8_t system, uint32_t attributes) {
  if (system == zip::kSystemUnix) {
    const uint32_t type = (attributes >> 16) & 0170000;
    return type == 0 || type == 0100000 || type == 0010000;
  }
  if (system == zip::kSystemMsDos) return (attributes & zip::kMsDosDirectory) == 0;
  return true;
}

std::string NameUpToNul(std::string_view name) {
  return std::string(name.substr(0, name.find('\0')));
}

}  // namespace

bool FindZipEnd(ArchiveBytes& bytes, int64_t farthest, ZipEnd* end) {
  const int64_t at = FindEndRecord(bytes, farthest);
  std::string_view record;
  if (at < 0 || !bytes.View(at, zip::kEndSize, &record)) return false;
  const bool named = EndRecordNamesZip(record, at, end);
  std::string_view locator;
  if (at >= static_cast<int64_t>(zip::kLocatorSize) &&
      bytes.View(at - static_cast<int64_t>(zip::kLocatorSize), zip::kLocatorSize, &locator) &&
      locator.substr(0, 4) == zip::kZip64LocatorSignature &&
      Zip64EndNamesZip(bytes, locator, end)) {
    return true;
  }
  return named;
}

bool ApplyZip64Extra(std::string_view extra, uint64_t* unpacked_size, uint64_t* packed_size,
                     uint64_t* local_offset) {
  while (extra.size() >= zip::kExtraHeaderSize) {
    const uint16_t kind = zip::Le16(extra, 0);
    const uint16_t size = zip::Le16(extra, 2);
    extra.remove_prefix(zip::kExtraHeaderSize);
    if (size > extra.size()) return false;
    std::string_view data = extra.substr(0, size);
    extra.remove_prefix(size);
    if (kind != zip::kZip64ExtraKind) continue;
    for (uint64_t* field : {unpacked_size, packed_size, local_offset}) {
      if (field == nullptr || *field != zip::kInZip64) continue;
      if (data.size() < 8) return false;
      *field = zip::Le64(data, 0);
      if (*field > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return false;
      data.remove_prefix(8);
    }
  }
  return true;
}

namespace {

enum class Header { kEntry, kEnd, kDamaged };

bool StartsAHeaderOrTheEnd(std::string_view signature) {
  return signature == zip::kCentralSignature || signature == zip::kEndSignature ||
         signature == zip::kZip64EndSignature;
}

// The offset of the directory's first header (or of the end record, for an empty one):
// the first such signature from `from` on. -1 when there is none or it cannot be read.
int64_t FindDirectoryStart(ArchiveBytes& bytes, int64_t from) {
  constexpr int64_t kPiece = 4096;
  for (int64_t at = from; at >= 0 && at + 4 <= bytes.file_size();) {
    const int64_t length = std::min(kPiece, bytes.file_size() - at);
    std::string_view piece;
    if (!bytes.View(at, static_cast<size_t>(length), &piece)) return -1;
    for (size_t i = 0; i + 4 <= piece.size(); ++i) {
      if (StartsAHeaderOrTheEnd(piece.substr(i, 4))) return at + static_cast<int64_t>(i);
    }
    at += length - 3;  // a signature across two pieces
  }
  return -1;
}

// Reads the header at `*offset` into `entry` and moves `*offset` past it; `correction`
// moves its local header's offset.
Header ReadCentralHeader(ArchiveBytes& bytes, int64_t correction, int64_t* offset,
                         ZipCentralEntry* entry) {
  std::string_view header;
  if (!bytes.View(*offset, 4, &header)) return Header::kDamaged;
  if (header == zip::kEndSignature || header == zip::kZip64EndSignature ||
      header == zip::kZip64LocatorSignature) {
    return Header::kEnd;
  }
  if (header != zip::kCentralSignature || !bytes.View(*offset, zip::kCentralSize, &header)) {
    return Header::kDamaged;
  }
  const uint16_t name_length = zip::Le16(header, zip::kCentralNameLength);
  const uint16_t extra_length = zip::Le16(header, zip::kCentralExtraLength);
  const uint16_t comment_length = zip::Le16(header, zip::kCentralCommentLength);
  entry->regular_file = RegularFile(static_cast<uint8_t>(header[zip::kCentralSystem]),
                                    zip::Le32(header, zip::kCentralAttributes));
  entry->crc = zip::Le32(header, zip::kCentralCrc);
  entry->packed_size = zip::Le32(header, zip::kCentralPackedSize);
  entry->unpacked_size = zip::Le32(header, zip::kCentralUnpackedSize);
  uint64_t local_offset = zip::Le32(header, zip::kCentralLocalOffset);
  std::string_view names;
  if (!bytes.View(*offset + static_cast<int64_t>(zip::kCentralSize), name_length + extra_length,
                  &names) ||
      !ApplyZip64Extra(names.substr(name_length), &entry->unpacked_size, &entry->packed_size,
                       &local_offset)) {
    return Header::kDamaged;
  }
  entry->extra_length = extra_length;
  entry->name = NameUpToNul(names.substr(0, name_length));
  entry->local_offset = static_cast<int64_t>(local_offset) + correction;
  *offset += static_cast<int64_t>(zip::kCentralSize) + name_length + extra_length + comment_length;
  return Header::kEntry;
}

}  // namespace

bool ReadZipDirectory(ArchiveBytes& bytes, const ZipEnd& end,
                      const std::function<bool(const ZipCentralEntry&)>& visit) {
  // The directory's bytes with one read, where the limit allows; each header is then
  // served from them.
  std::string_view whole;
  const int64_t size = std::min(
      end.directory_size, bytes.file_size() - std::min(end.directory_offset, bytes.file_size()));
  bytes.View(end.directory_offset, static_cast<size_t>(size), &whole);
  int64_t offset = FindDirectoryStart(bytes, end.directory_offset);
  if (offset < 0) return false;
  const int64_t correction = offset - end.recorded_offset;
  ZipCentralEntry entry;
  for (;;) {
    switch (ReadCentralHeader(bytes, correction, &offset, &entry)) {
      case Header::kEnd:
        return true;
      case Header::kDamaged:
        return false;
      case Header::kEntry:
        if (!visit(entry)) return false;
        break;
    }
  }
}

}  // namespace loftwick
