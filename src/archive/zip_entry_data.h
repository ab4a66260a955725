// An entry of a ZIP file as the description reader takes it: its local header, read at
// the offset the central directory gives, then its data, stored or deflated (unpacked
// with zlib), up to a limit.
//
// The local header's flags, method, sizes and CRC count; a size or CRC of 0 there (an
// entry whose values follow its data) is the central directory's. Once the whole entry
// is unpacked within the limit, its packed and unpacked sizes and its CRC-32 must agree
// with them; where the limit cuts it, what was unpacked is taken unchecked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace loftwick {

class ArchiveBytes;
struct ZipCentralEntry;

struct ZipLocalEntry {
  std::string name;  // up to the first NUL
  uint16_t flags = 0;
  uint16_t method = 0;
  uint32_t crc = 0;
  uint64_t packed_size = 0;
  uint64_t unpacked_size = 0;
  int64_t data_offset = 0;
};

// False when the local header is damaged: no signature, cut short, its extra fields
// overrunning it, or the central directory encrypted.
bool ReadLocalHeader(ArchiveBytes& bytes, const ZipCentralEntry& central, ZipLocalEntry* local);

// True for the methods read here: stored and deflated.
bool MethodUnpackedHere(uint16_t method);
// True when the entry's data is encrypted.
bool DataEncrypted(const ZipLocalEntry& local);

// At most `limit` bytes of the entry's unpacked data. False when the data is damaged: cut
// short, not a deflate stream, or unlike its sizes or CRC; or when it cannot be read
// within the limit on bytes read.
bool ReadEntryData(ArchiveBytes& bytes, const ZipLocalEntry& local, size_t limit,
                   std::string* data);

}  // namespace loftwick
