// renegade.dat as the host generation is told from it: its size and its first bytes (as
// many as the largest record, 11,473), read once at start-up with the deny-none record
// mode. What they mean is DetectGeneration's (host_generation.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "bbsdata/host_area_check.h"
#include "platform/file_system.h"

namespace loftwick {

inline constexpr size_t kLargestConfigRecord = 11473;

struct ConfigFileHead {
  int64_t size = 0;
  std::string head;  // the first min(size, 11473) bytes
};

// A failed open, size, read or close is returned, naming the operation.
std::optional<HostFileFailure> ReadConfigHead(FileSystem& fs, const std::string& path,
                                              ConfigFileHead* config);

}  // namespace loftwick
