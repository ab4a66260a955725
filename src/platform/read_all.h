// Reads an open file from its current position to its end.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace loftwick {

IoStatus ReadAll(File& file, std::string* text);
// The same reads, each piece handed to `take` as it comes, so that no more than one piece
// is held at a time.
IoStatus ReadInPieces(File& file, const std::function<void(std::string_view)>& take);

}  // namespace loftwick
