// The host's generations and how the program tells which one it is writing for.
//
//   A  the first generation: renegade.dat 9471 bytes, .dir records of 146, extended.dat
//   B  Renegade Y2Ka2: renegade.dat 9473, users.dat 512, .DIR records of 148, extended.dat
//   C  Renegade 1.20 to 1.40: renegade.dat 11392, 11422, 11471 or 11473, users.dat 562,
//      fbases.dat 221, .DIR records of 124, long descriptions in a per-area .EXT
//
// The size of renegade.dat tells the generation: every build pads the file to exactly its
// own record size at each start, so a host that has run leaves one of these sizes and no
// other. Its two path fields must then look as that host writes them; in the first
// generation's own file they need only end before the next field. LOFTWICK_HOST names the
// generation for a build of another size; the path checks still apply then, and a shorter
// file is read as if padded with zeros, as the host pads it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "bbsdata/host_check.h"

namespace loftwick {

enum class HostGeneration { kA, kB, kC };

// "A", "B" or "C".
std::string_view GenerationLetter(HostGeneration generation);

// The generation named by exactly "A", "B" or "C"; nullopt for anything else.
std::optional<HostGeneration> GenerationFromLetter(std::string_view letter);

// The bytes of renegade.dat's record for the generation.
int64_t ConfigRecordSize(HostGeneration generation);

// The generation whose renegade.dat has exactly `size` bytes; nullopt for an unknown size.
std::optional<HostGeneration> GenerationOfConfigSize(int64_t size);

// "9471 (A), 9473 (B), 11392, 11422, 11471 and 11473 (C) bytes".
std::string KnownConfigSizes();

// renegade.dat as the run reads it.
struct HostConfig {
  HostGeneration generation = HostGeneration::kA;
  bool forced = false;    // named by LOFTWICK_HOST
  int64_t file_size = 0;  // the file's real length
  std::string record;     // record 0, cut or padded with zeros to the generation's size
};

struct ConfigDetection {
  HostCheck check;
  HostConfig config;  // meaningful when the check passed
};

// Tells the generation of the renegade.dat at `path`, `file_size` bytes long, whose first
// bytes are `head` (at least the largest record's bytes, or the whole file); `forced` is
// the generation LOFTWICK_HOST names, if any. `directory_exists` answers for the soft check
// that DataPath names a directory.
ConfigDetection DetectGeneration(std::string_view path, int64_t file_size, std::string_view head,
                                 std::optional<HostGeneration> forced,
                                 const std::function<bool(const std::string&)>& directory_exists);

// What the run takes from renegade.dat, in the same terms for every generation.
struct HostSettings {
  std::string data_path;
  std::string logs_path;
  uint8_t strip_log_colours = 0;
  uint8_t use_file_points = 0;
  uint8_t kb_per_file_point = 0;
  bool writes_log = true;   // false: the second generation's log goes to the printer only
  bool stamps_log = false;  // the third generation's time stamps on every log line
};

HostSettings SettingsOf(const HostConfig& config);

}  // namespace loftwick
