#include "output/failure_report.h"

#include <cstdio>

namespace loftwick {

// A path comes from the BBS's files and loftwick.cfg: a control byte in it (an escape
// sequence, a line feed) is written as \xNN, never raw to the sysop's terminal.
std::string ReportText(std::string_view text) {
  std::string shown;
  for (char ch : text) {
    const auto byte = static_cast<unsigned char>(ch);
    if (byte >= 0x20 && byte != 0x7F && (byte < 0x80 || byte >= 0xA0)) {
      shown.push_back(ch);
      continue;
    }
    char escaped[5];
    std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
    shown += escaped;
  }
  return shown;
}

std::string RuntimeErrorText(const IoFailureStop& stop) {
  char text[64];
  std::snprintf(text, sizeof text, "Runtime error %03d at %04X:%04X.\r\n", stop.code % 1000,
                stop.place.segment, stop.place.offset);
  return text;
}

std::string FailureDetailText(const IoFailureStop& stop, const std::string& native_path) {
  std::string text = "loftwick: " + stop.operation + " of " + ReportText(stop.path);
  if (!native_path.empty() && native_path != stop.path)
    text += " (" + ReportText(native_path) + ")";
  text += " failed: error " + std::to_string(stop.code);
  if (!stop.os_message.empty()) text += ", " + stop.os_message;
  text += "\n";
  return text;
}

}  // namespace loftwick
