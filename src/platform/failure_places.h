// Where in the platform layer a required operation failed: the console's writes.
#pragma once

#include <array>

#include "platform/stops.h"

namespace loftwick::platform_place {

inline constexpr uint16_t kSegment = 0x0005;

inline constexpr FailurePlace kTerminalWrite{kSegment, 0x0C01};
inline constexpr FailurePlace kTranscriptWrite{kSegment, 0x0C02};

inline constexpr std::array kAll = {kTerminalWrite, kTranscriptWrite};

}  // namespace loftwick::platform_place
