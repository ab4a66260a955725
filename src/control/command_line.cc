/*
 * Reads the program's parameters and explains the numbers among them that cannot be taken.
 * ParameterNumberProblem looks for mistyped numbers in the parsed options and changes nothing,
 * while ReadCommandLine fills settings.command_line and refuses an area number outside the 16-bit
 * range. Both find the area number in the first word of a scan and in the second otherwise.
 */
#include "control/command_line.h"

#include "control/cycle_request.h"
#include "control/fields_before_description.h"
#include "control/program_options.h"
#include "control/startup_settings.h"
#include "shared/number_rules.h"

namespace loftwick {
namespace {

// Blanks, a sign, then a digit or "$": what the sysop typed was meant as a number.
bool BeginsAsANumber(std::string_view text) {
  // For " -5" this finds the sign at 1 and the digit at 2. Empty or all-blank text gives npos,
  // which is never below text.size(), so the answer is false; so it is for a sign alone.
  size_t at = text.find_first_not_of(' ');
  if (at != std::string_view::npos && (text[at] == '+' || text[at] == '-')) ++at;
  return at < text.size() && (DigitValue(text[at], 10) >= 0 || text[at] == '$');
}

std::string NotANumberText(const std::string& item, const std::string& value) {
  return item + " " + value + " is not a number (decimal digits, or hexadecimal after $)";
}

std::string AreaNumberProblem(const std::string& area) {
  // "70000" parses, so it passes here and is left to the range check; "ask" does not begin as a
  // number and passes as text.
  if (ParseNumber(area) || !BeginsAsANumber(area)) return "";
  return NotANumberText("AreaNumber", area);
}

std::string FieldsProblem(const std::string& item, const std::string& fields) {
  if (ReadFieldsBeforeDescription(fields).form != FieldsReading::Form::kNotANumber) return "";
  return NotANumberText(item, fields);
}

}  // namespace

std::string ParameterNumberProblem(const ProgramOptions& options) {
  const std::vector<std::string>& words = options.parameters;
  // A whole-disc run has no area number to check, and with a scan no field count either.
  if (options.whole_disc) {
    return options.scan ? "" : FieldsProblem("--cd FIELDS", options.whole_disc->fields);
  }
  const size_t area_at = options.scan ? 0 : 1;
  if (words.size() <= area_at) return "";
  if (std::string problem = AreaNumberProblem(words[area_at]); !problem.empty()) return problem;
  // The field count is checked only when the area number is above 0: "LIST 3 2x" is refused, "LIST
  // 0 2x" is not.
  const bool unattended = NumberInRange(words[area_at], kInt16Low, kInt16High) > 0;
  if (options.scan || !unattended || words.size() < 3) return "";
  return FieldsProblem("FieldsBeforeDescription", words[2]);
}

std::string OutOfRangeText(const std::string& item, const std::string& value, long low, long high) {
  return item + " " + value + " is out of range (" + std::to_string(low) + " to " +
         std::to_string(high) + ")";
}

bool ReadCommandLine(const std::vector<std::string>& args, StartupSettings& settings,
                     std::string* problem) {
  // The host splits its command tail at blanks, so it never sees an empty parameter.
  std::vector<std::string> words;
  // Dropping empty words shifts the later ones: "LIST", "", "3" makes 3 the area number, not the
  // field count.
  for (const std::string& arg : args) {
    if (!arg.empty()) words.push_back(arg);
  }
  // A missing parameter reads as an empty string, so no index needs a check below.
  auto word = [&](size_t i) { return i < words.size() ? words[i] : std::string(); };
  // A scan has no listing and no field count: its one parameter is the area number.
  const size_t area_word = settings.scan ? 0 : 1;
  settings.command_line.listing_parameter = settings.scan ? "" : word(0);
  settings.command_line.fields_parameter = settings.scan ? "" : word(2);
  bool in_range = true;
  settings.command_line.area_number =
      static_cast<int16_t>(NumberInRange(word(area_word), kInt16Low, kInt16High, &in_range));
  if (!in_range) {
    *problem = OutOfRangeText("The area number", word(area_word), kInt16Low, kInt16High);
    return false;
  }
  CycleRequest& request = settings.command_line;
  // A scan needs only a positive area number; otherwise a listing must be named too.
  request.unattended_mode =
      (settings.scan || !request.listing_parameter.empty()) && request.area_number > 0;
  return true;
}

}  // namespace loftwick
