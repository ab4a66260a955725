// Reads a whole text file (loftwick.cfg, the listing for its sample line) into memory; every
// failure of the open, the reads and the close is the IoFailureStop at the caller's places.
#pragma once

#include <string>

#include "platform/file_system.h"
#include "platform/stops.h"

namespace loftwick {

struct TextFilePlaces {
  FailurePlace open;
  FailurePlace read;
  FailurePlace close;
};

void ReadTextFile(FileSystem& fs, const std::string& path, std::string* text,
                  const TextFilePlaces& places);

}  // namespace loftwick
