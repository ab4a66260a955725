/*
 * Turns a time of day into stamp text: hour 17 leaves 17 % 12 = 5, shown as 05, and is PM from 12
 * on.
 */
#include "actlog/log_stamp.h"

#include "shared/text_forms.h"

namespace loftwick {

std::string LogTimeStamp(const DateTime& time) {
  int hour = time.hour % 12;
  if (hour == 0) hour = 12;
  return "[" + TwoDigits(hour) + ":" + TwoDigits(time.minute) + ":" + TwoDigits(time.second) +
         (time.hour >= 12 ? " PM]" : " AM]");
}

std::string LogStampPiece(const DateTime& time) {
  return "^0  " + LogTimeStamp(time) + "^1 ";
}

}  // namespace loftwick
