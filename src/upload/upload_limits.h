// What the host's records can hold: files below a size, and, in the later generations, a
// number of records in a .dir file. By default the first generation's (GenerationParts).
#pragma once

#include <cstdint>
#include <string>

namespace loftwick {

struct UploadLimits {
  uint64_t size_limit = uint64_t{1} << 32;  // files below this many bytes
  std::string size_limit_text = "4 GB";     // the same, for the screen and standard error
  int64_t record_limit = 0;                 // records in a .dir file; 0: no limit
};

}  // namespace loftwick
