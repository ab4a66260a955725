/*
 * Words a failed file operation in two ways from one IoFailureStop: a short numbered line ending
 * in CR LF, and a detailed one ending in LF.
 */
#include "control/failure_report.h"

#include <cstdio>

namespace loftwick {

std::string RuntimeErrorText(const IoFailureStop& stop) {
  char text[64];
  // The remainder by 1000 keeps the code within three digits: 1002 prints as 002.
  std::snprintf(text, sizeof text, "Runtime error %03d at %04X:%04X.\r\n", stop.code % 1000,
                stop.place.segment, stop.place.offset);
  return text;
}

std::string FailureDetailText(const IoFailureStop& stop, const std::string& native_path) {
  std::string text = "loftwick: " + stop.operation + " of " + stop.path;
  if (!native_path.empty() && native_path != stop.path) text += " (" + native_path + ")";
  text += " failed: error " + std::to_string(stop.code);
  if (!stop.os_message.empty()) text += ", " + stop.os_message;
  return text + "\n";
}

}  // namespace loftwick
