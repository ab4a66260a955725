// Where in the activity log writer a required file operation failed: opening the log for
// appending, with the cut at an end-of-file mark that belongs to that.
#pragma once

#include <array>

#include "platform/stops.h"

namespace loftwick::actlog_place {

inline constexpr uint16_t kSegment = 0x0004;

inline constexpr FailurePlace kLogOpen{kSegment, 0x0010};
inline constexpr FailurePlace kLogSize{kSegment, 0x0011};
inline constexpr FailurePlace kLogSeek{kSegment, 0x0012};
inline constexpr FailurePlace kLogRead{kSegment, 0x0013};
inline constexpr FailurePlace kLogTruncate{kSegment, 0x0014};

inline constexpr std::array kAll = {kLogOpen, kLogSize, kLogSeek, kLogRead, kLogTruncate};

}  // namespace loftwick::actlog_place
