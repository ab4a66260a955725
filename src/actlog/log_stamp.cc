/*
 * Builds a 12-hour time stamp and wraps the pieces of a log line in it and its colour codes.
 */
#include "actlog/log_stamp.h"

#include "shared/text_forms.h"

namespace loftwick {

std::string LogTimeStamp(const DateTime& time) {
  // Hours 0 and 12 both leave 0 and become 12; 17 gives 5.
  int hour = time.hour % 12;
  if (hour == 0) hour = 12;
  return "[" + TwoDigits(hour) + ":" + TwoDigits(time.minute) + ":" + TwoDigits(time.second) +
         (time.hour >= 12 ? " PM]" : " AM]");
}

std::vector<std::string> StampedLinePieces(std::vector<std::string> pieces, const DateTime& time) {
  pieces.insert(pieces.begin(), "^0  " + LogTimeStamp(time) + "^1 ");
  pieces.push_back("^0");
  return pieces;
}

}  // namespace loftwick
