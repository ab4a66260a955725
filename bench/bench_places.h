// Where in the benchmark's literal port a required file operation failed, for its failure
// report: the port has a segment of its own, apart from the program's.
#pragma once

#include "platform/stops.h"

namespace loftwick::bench_place {

inline constexpr uint16_t kBenchSegment = 0x00B0;

inline constexpr FailurePlace kListingRead{kBenchSegment, 0x0001};
inline constexpr FailurePlace kListingClose{kBenchSegment, 0x0002};
inline constexpr FailurePlace kListingReopen{kBenchSegment, 0x0003};
inline constexpr FailurePlace kUsersOpen{kBenchSegment, 0x0011};
inline constexpr FailurePlace kUsersRead{kBenchSegment, 0x0012};
inline constexpr FailurePlace kUsersClose{kBenchSegment, 0x0013};
inline constexpr FailurePlace kDirCount{kBenchSegment, 0x0021};
inline constexpr FailurePlace kDirAppend{kBenchSegment, 0x0022};
inline constexpr FailurePlace kDirClose{kBenchSegment, 0x0023};

}  // namespace loftwick::bench_place
