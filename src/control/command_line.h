// The three command-line parameters: the listing, the area number (a positive one selects
// unattended mode) and the number of fields before the description.
#pragma once

#include <string>
#include <vector>

namespace loftwick {

struct ProgramOptions;
struct StartupSettings;

// Takes the parameters (without the program's name) into `settings`: parameter 1 as text,
// parameter 2 as CommandLineAreaNumber by the number rules, parameter 3 kept as text for
// every cycle. With settings.scan the one parameter is the area number. Returns false when
// parameter 2 is a number outside -32768 to 32767, with
// `*problem` saying so.
bool ReadCommandLine(const std::vector<std::string>& args, StartupSettings& settings,
                     std::string* problem);

// Why a number of the command line cannot be taken, or "": checked before anything is read.
// An AreaNumber that begins as a number and is none ("3x", "1.5") is a mistyped number, not
// text that asks for the area. FieldsBeforeDescription must be a number in the unattended
// mode and as --cd's FIELDS, where no one is there to be shown what became of it. Numbers
// out of their range are the driver's to refuse, as the other modes refuse them.
std::string ParameterNumberProblem(const ProgramOptions& options);

// A problem text for a number outside its field's range, for the message screen.
std::string OutOfRangeText(const std::string& item, const std::string& value, long low, long high);

}  // namespace loftwick
