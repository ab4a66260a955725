#include "control/command_line.h"

#include "shared/number_rules.h"

namespace loftwick {

std::string OutOfRangeText(const std::string& item, const std::string& value, long low, long high) {
  return item + " " + value + " is out of range (" + std::to_string(low) + " to " +
         std::to_string(high) + ")";
}

bool ReadCommandLine(const std::vector<std::string>& args, StartupSettings& settings,
                     std::string* problem) {
  // The host splits its command tail at blanks, so it never sees an empty parameter.
  std::vector<std::string> words;
  for (const std::string& arg : args) {
    if (!arg.empty()) words.push_back(arg);
  }
  auto word = [&](size_t i) { return i < words.size() ? words[i] : std::string(); };
  // A scan has no listing and no field count: its one parameter is the area number.
  const size_t area_word = settings.scan ? 0 : 1;
  settings.parameter1 = settings.scan ? "" : word(0);
  settings.parameter3 = settings.scan ? "" : word(2);
  bool in_range = true;
  settings.command_line_area_number =
      static_cast<int16_t>(NumberInRange(word(area_word), kInt16Low, kInt16High, &in_range));
  if (!in_range) {
    *problem = OutOfRangeText("The area number", word(area_word), kInt16Low, kInt16High);
    return false;
  }
  settings.unattended_mode =
      (settings.scan || !settings.parameter1.empty()) && settings.command_line_area_number > 0;
  return true;
}

}  // namespace loftwick
