// The settings taken at start-up: the command line, loftwick.cfg, renegade.dat and this
// machine's environment. Read-only once the start-up is over.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "bbsdata/host_generation.h"
#include "bbsdata/records.h"
#include "control/cycle_request.h"
#include "control/program_options.h"

namespace loftwick {

inline constexpr int kDefaultPauseMilliseconds = 500;

struct StartupSettings {
  // The command line: what it asks of every cycle of a single run.
  CycleRequest command_line;

  // loftwick.cfg.
  std::string bbs_home_path;
  uint8_t min_file_points = 0;
  int16_t uploader_number = 0;

  // renegade.dat, record 0, and what is taken from it. The generation is told from the
  // file (host_generation.h).
  HostGeneration generation = HostGeneration::kA;
  bool generation_told = false;  // renegade.dat was read and its generation taken
  HostSettings host;
  std::string data_path;
  std::string logs_path;
  uint8_t strip_log_colours = 0;

  // This machine: LOFTWICK_PAUSE_MS, and the directory the program was started in (where
  // loftwick.cfg is looked for), for the messages that name it.
  int pause_milliseconds = kDefaultPauseMilliseconds;
  std::string current_directory;
  std::optional<std::string> host_setting;  // LOFTWICK_HOST, when it is set

  // The options: descriptions from the archives (--diz), and the area's directory scanned
  // instead of a listing read (--scan; the one parameter is then the area number).
  ArchiveDescriptions archive_descriptions = ArchiveDescriptions::kNever;
  bool scan = false;

  // --dry-run: the screens say what would be done (the file system writes nothing).
  bool dry_run = false;
  // The run report (--report) or the dry run's closing list shows the fields of every
  // record appended; without them only the records' numbers and names are kept.
  bool record_fields_kept = false;

  // --report: the path of the report's file, which must be none of the run's files.
  std::optional<std::string> report_path;

  // The screens are drawn on a terminal, not into a transcript: the upload run shows its
  // progress row. Keys are typed on that terminal: Space drops the run's pauses left.
  bool progress_row = false;
  bool space_drops_waits = false;
};

}  // namespace loftwick
