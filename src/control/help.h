// The two informational options, --help and --version. They are taken only when one of
// them is the sole parameter: every other command line keeps its ordinary meaning, so a
// ListPath that begins with "-" is still a path, and "--help extra" is a ListPath
// "--help" with an area number "extra".
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace loftwick {

// "loftwick 3.1.0": the program's name and the version of this build.
std::string VersionText();

// What --help prints: the command line, the modes, the files, the settings of this
// machine and the exit codes.
std::string HelpText();

// The help's list of exit codes, made from the table in exit_codes.h.
std::string ExitCodesHelp();

// `args` are the parameters without the program's name. When the sole parameter is
// exactly "--help" or "--version", prints the help or the version to `out` and returns the
// exit code 0; otherwise prints nothing and returns nullopt.
std::optional<int> RunInfoOption(const std::vector<std::string>& args, std::ostream& out);

}  // namespace loftwick
