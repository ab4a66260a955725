// Reads an open file from its current position to its end.
#pragma once

#include <string>

#include "platform/file_system.h"

namespace loftwick {

IoStatus ReadAll(File& file, std::string* text);

}  // namespace loftwick
