// Where in the benchmark's literal port a required file operation failed, for its failure
// report: the port has a segment of its own, apart from the program's.
#pragma once

#include "platform/stops.h"

namespace loftwick::bench_place {

inline constexpr uint16_t kBenchSegment = 0x00B0;

inline constexpr FailurePlace kListingRead{kBenchSegment, 0x0001};
inline constexpr FailurePlace kListingClose{kBenchSegment, 0x0002};
inline constexpr FailurePlace kListingReopen{kBenchSegment, 0x0003};

}  // namespace loftwick::bench_place
