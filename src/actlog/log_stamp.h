// The time stamp the third-generation host puts on its log lines when its TimeStampLogs
// switch is on, so that the lines LOFTWICK writes read as the host's own: each line
// becomes "^0  [hh:mm:ss AM]^1 ", the text, then "^0". The hour is the 12-hour one in two
// digits (0 h is 12 AM, 12 h is 12 PM).
#pragma once

#include <string>
#include <vector>

#include "platform/clock.h"

namespace loftwick {

// "[09:05:33 AM]".
std::string LogTimeStamp(const DateTime& time);

// The pieces of one log line, in front of it the stamp's piece and after it the closing
// colour code's; each piece still has its caret codes removed on its own.
std::vector<std::string> StampedLinePieces(std::vector<std::string> pieces, const DateTime& time);

}  // namespace loftwick
