// How much work one archive may cost when its description is looked for. An archive is
// outside input: whatever it holds or claims, the look ends within these bounds and then
// takes what it has found, or nothing.
#pragma once

#include <cstddef>
#include <cstdint>

namespace loftwick {

struct ArchiveLimits {
  // Entries whose headers are looked at.
  size_t max_entries = 10000;
  // Bytes read from the archive file; what is passed over by seeking does not count.
  int64_t max_bytes_read = int64_t{64} << 20;
  // Bytes unpacked to reach the description entry: the stream of a compressed tar, the
  // entries before it in a solid 7z or RAR.
  int64_t max_unpacked_bytes = int64_t{256} << 20;
  // Bytes of the description entry taken into memory; the rest of a larger one is left.
  size_t max_description_bytes = size_t{64} << 10;
};

}  // namespace loftwick
