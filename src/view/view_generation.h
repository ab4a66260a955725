// Which host generation's layout the viewer reads a file in, told the way loftwick tells
// it, first answer wins:
//   1. --generation G;
//   2. LOFTWICK_HOST;
//   3. for renegade.dat itself, its size;
//   4. the size of the renegade.dat that loftwick.cfg in the current directory names
//      (its first line, BbsHomePath, + "renegade.dat");
//   5. otherwise the first generation (saying so when loftwick.cfg names a drive that is
//      not mapped).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "bbsdata/host_generation.h"
#include "view/record_kind.h"

namespace loftwick {

class FileSystem;

struct GenerationChoice {
  HostGeneration generation = HostGeneration::kA;
  std::string told_by;  // how it was told: "named by --generation", ...
};

struct GenerationHints {
  std::optional<HostGeneration> option;     // --generation
  std::optional<std::string> host_setting;  // LOFTWICK_HOST, when set
};

// renegade.dat as loftwick.cfg in the current directory names it (its first line,
// BbsHomePath, + "renegade.dat"), read for reading only: its size and its first bytes, as
// many as the largest record's (none when they cannot be read). nullopt when loftwick.cfg
// cannot be read, or renegade.dat opened and sized.
struct ConfiguredRenegadeDat {
  std::string path;
  int64_t size = 0;
  std::string head;
};
std::optional<ConfiguredRenegadeDat> ReadConfiguredRenegadeDat(FileSystem& fs);

// `kind` is the file's kind in the first generation's terms, `file_size` its length.
// nullopt, with `*error` set, when LOFTWICK_HOST names no generation.
std::optional<GenerationChoice> ChooseGeneration(const GenerationHints& hints, FileSystem& fs,
                                                 RecordKind kind, int64_t file_size,
                                                 std::string* error);

}  // namespace loftwick
