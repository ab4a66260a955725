// The time stamp the third-generation host puts on its log lines when its TimeStampLogs
// switch is on, so that the lines LOFTWICK writes read as the host's own: each line
// becomes "^0  [hh:mm:ss AM]^1 ", the text, then "^0". The hour is the 12-hour one in two
// digits (0 h is 12 AM, 12 h is 12 PM).
#pragma once

#include <string>
#include <string_view>

#include "platform/clock.h"

namespace loftwick {

// "[09:05:33 AM]".
std::string LogTimeStamp(const DateTime& time);

// The piece a stamped line begins with, "^0  [05:43:09 PM]^1 ", and the one it ends with;
// each has its caret codes removed on its own, as every piece of a line.
std::string LogStampPiece(const DateTime& time);
inline constexpr std::string_view kLogStampEnd = "^0";

}  // namespace loftwick
