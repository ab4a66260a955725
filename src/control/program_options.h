// The options that stand before the positional parameters (ListPath, area number,
// FieldsBeforeDescription):
//
//   --dry-run            read and check everything as a run would, write and create nothing
//   --cd ROOT FIELDS     every file area whose AreaPath is ROOT or below, one unattended run
//                        each; with --scan, --cd ROOT alone
//   --listing NAME[,NAME...]  with --cd: the listing's name in each area, the first found
//                        (FILES.BBS otherwise)
//   --report FILE        a JSON account of the whole program run, written when it ends
//   --diz, --diz=prefer  descriptions from the archives' FILE_ID.DIZ: for entries with none,
//                        or always
//   --scan               no listing: the area's files that are not yet listed
//
// An option is taken only by its exact name and only before the first parameter; "--" ends
// the options. A word that begins with "--" and names no option is refused, with the
// nearest option named; any other word ends the options and is the first parameter, so a
// ListPath that begins with a single "-" works as it always has. A word after the last
// parameter a mode takes, and a word beginning with "--" after the first parameter, is
// refused: options go before the parameters. Empty words are dropped, as the host's split
// of its command tail never yields one.
//
// The parse decides only the form of the command line; what a value means (the area
// number, FIELDS, whether ROOT exists) is checked where it is used, by the rules the modes
// already follow.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "upload/archive_descriptions.h"

namespace loftwick {

// The exit code of a command line whose options cannot be taken (the BSD sysexits
// EX_USAGE); nothing is read, shown or written before it.
inline constexpr int kUsageExitCode = 64;

// --cd ROOT FIELDS: a whole disc.
struct WholeDisc {
  std::string root;    // a DOS path or a path of this machine
  std::string fields;  // FieldsBeforeDescription as typed; empty with --scan
};

struct ProgramOptions {
  bool dry_run = false;
  std::optional<WholeDisc> whole_disc;
  std::optional<std::string> listing_name;  // --listing as given, only with whole_disc
  std::vector<std::string> listing_names;   // its names, in the order they are tried
  std::optional<std::string> report_path;
  ArchiveDescriptions archive_descriptions = ArchiveDescriptions::kNever;
  bool scan = false;
  // What follows the options: the positional parameters, without empty words. With --scan
  // alone it is the one area number.
  std::vector<std::string> parameters;
};

struct ParsedProgramOptions {
  std::optional<ProgramOptions> options;
  // One line saying why the command line was refused and where the options are told.
  std::string error;
};

// The line of a refused command line: the problem, then where to look.
std::string UsageLine(std::string_view problem);

// `args` are the words after the program's name.
ParsedProgramOptions ParseProgramOptions(const std::vector<std::string>& args);

}  // namespace loftwick
