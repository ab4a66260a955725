// The inspector's command line: loftwick-inspect FILE [--from N] [--json] [--kind K].
// Options may stand before or after FILE, "--opt=value" works as "--opt value", and "--"
// ends the options, for a FILE whose name begins with "-".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "inspect/record_kind.h"

namespace loftwick {

inline constexpr int kInspectUsageExit = 2;

struct InspectOptions {
  enum class Action { kInspect, kHelp, kVersion };
  Action action = Action::kInspect;
  std::string path;
  int64_t from = 0;  // the first record shown
  bool json = false;
  std::optional<RecordKind> kind;  // from --kind; otherwise told by the file name
};

struct ParsedInspectOptions {
  std::optional<InspectOptions> options;
  std::string error;  // why the command line was refused, when `options` is empty
};

// `args` without the program's name.
ParsedInspectOptions ParseInspectOptions(const std::vector<std::string>& args);

// The usage text of --help.
std::string InspectUsage();

}  // namespace loftwick
