// The stop a piece of work ends with, for tests of what must stop a run and where.
#pragma once

#include <optional>

#include "platform/stops.h"

namespace loftwick {

// The IoFailureStop that `work` throws, or none when it ends normally.
template <typename Work>
std::optional<IoFailureStop> StopOf(Work work) {
  try {
    work();
  } catch (const IoFailureStop& stop) {
    return stop;
  }
  return std::nullopt;
}

}  // namespace loftwick
