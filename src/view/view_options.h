// The viewer's command line: loftwick-view FILE [--from N] [--long | --json] [--kind K]
// [--generation G] [--descriptions STORE].
// Options may stand before or after FILE, "--opt=value" works as "--opt value", and "--"
// ends the options, for a FILE whose name begins with "-".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bbsdata/host_generation.h"
#include "view/record_kind.h"

namespace loftwick {

// The viewer's exit codes besides 0: a wrong command line (or a file whose kind its name
// does not tell), a file that is not there, one that is there but cannot be read (access
// denied, a directory, too many open files, a fault of the disk), and output that could
// not be written.
inline constexpr int kViewUsageExit = 2;
inline constexpr int kViewNoSuchFileExit = 3;
inline constexpr int kViewUnreadableExit = 4;
inline constexpr int kViewOutputExit = 101;

struct ViewOptions {
  enum class Action { kView, kHelp, kVersion };
  Action action = Action::kView;
  std::string path;
  int64_t from = 0;  // the first record shown
  bool json = false;
  bool long_form = false;          // --long: every field of a .dir record, a block of lines each
  std::optional<RecordKind> kind;  // from --kind; otherwise told by the file name
  bool ext = false;                // --kind ext: a third-generation .EXT stream
  std::optional<HostGeneration> generation;  // from --generation
  // From --descriptions: the file of a .dir file's long descriptions (extended.dat, or the
  // area's .EXT), instead of the one the viewer looks for.
  std::optional<std::string> descriptions;
};

struct ParsedViewOptions {
  std::optional<ViewOptions> options;
  std::string error;  // why the command line was refused, when `options` is empty
};

// `args` without the program's name.
ParsedViewOptions ParseViewOptions(const std::vector<std::string>& args);

// The usage text of --help.
std::string ViewUsage();

}  // namespace loftwick
