// The driver's own state: the settings taken at start-up (read-only once it is over), the
// inputs of the current cycle, the work records carried from run to run, and the tally of
// the upload runs so far.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bbsdata/host_check.h"
#include "bbsdata/host_generation.h"
#include "bbsdata/records.h"
#include "control/notices.h"
#include "control/program_options.h"
#include "control/run_report.h"
#include "platform/file_system.h"
#include "upload/duplicate_check.h"
#include "upload/entry_source.h"
#include "upload/listing_file.h"
#include "upload/upload_run.h"

namespace loftwick {

inline constexpr int kDefaultPauseMilliseconds = 500;

struct StartupSettings {
  // The command line.
  std::string parameter1;  // ListPath when not empty
  std::string parameter3;  // FieldsBeforeDescription, taken again in every cycle
  int16_t command_line_area_number = 0;
  bool unattended_mode = false;

  // loftwick.cfg.
  std::string bbs_home_path;
  uint8_t min_file_points = 0;
  int16_t uploader_number = 0;

  // renegade.dat, record 0, and what is taken from it. The generation is told from the
  // file (host_generation.h); bbs_config holds the record in the first generation's terms.
  HostGeneration generation = HostGeneration::kA;
  bool generation_told = false;  // renegade.dat was read and its generation taken
  HostSettings host;
  BbsConfigRecord bbs_config;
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
};

// What a cycle gathers before its upload run.
struct CycleInputs {
  std::string list_path;
  int16_t fields_before_description = 0;
  std::optional<ListingFile> listing;  // read once, by the prompt or after the area choice
  // The look at the chosen area's files refused them: nothing of the cycle was written.
  std::optional<HostRefusal> area_refused;
};

// The two work records: every new record is built over what the previous one left, from
// run to run, as the host's own program does.
struct WorkRecords {
  FileEntryRecord entry;
  ExtendedDescRecord extended;
};

// What an upload run walks its listing and checks its names with. The program's own are
// the one-pass walk over the listing read once and the index of the .dir file.
class RunPieces {
 public:
  virtual ~RunPieces() = default;
  virtual std::unique_ptr<EntrySource> Entries(ListingFile& listing, FileSystem& fs) = 0;
  // A duplicate check for .dir records of `record_size` bytes (the host generation's).
  virtual std::unique_ptr<DuplicateCheck> Duplicates(size_t record_size) = 0;
};

struct RunContext {
  StartupSettings settings;
  CycleInputs cycle;
  WorkRecords work;
  RunTally tally;                 // summed over the upload runs
  Notices notices;                // for standard error, at the end
  std::vector<ReportedRun> runs;  // what each upload run did, for the report
  std::vector<PlannedArea> plan;  // --cd: the areas under ROOT
  int area_under_way = 0;         // --cd: the area whose cycle runs now, 0 between
  // --cd: the first area whose host files were refused, as the report's failure names it.
  std::optional<ReportedFailure> area_refusal;
  // Lines for standard error at the end: what the looks at the host's files found, and
  // the files too large for the host's records.
  std::vector<std::string> host_messages;
  ProgressListener* progress = nullptr;  // none when null
  RunPieces* pieces = nullptr;           // the program's own when null
};

}  // namespace loftwick
