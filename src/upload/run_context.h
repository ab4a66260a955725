// The run state the stages share: built once in main, all zero, and passed down. It
// lives as long as the program runs.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "actlog/activity_log.h"
#include "bbsdata/records.h"
#include "platform/file_system.h"

namespace loftwick {

inline constexpr int kDefaultPauseMilliseconds = 500;

// What the upload runs of this program run saw, for the transcript's closing summary.
struct RunTally {
  int64_t upload_runs = 0;
  int64_t entries_read = 0;
  int64_t files_added = 0;
  int64_t files_missing = 0;
  int64_t already_listed = 0;
};

struct RunContext;

// Told after every entry of an upload run, for a progress line.
class ProgressListener {
 public:
  virtual ~ProgressListener() = default;
  virtual void EntryDone(const RunContext& ctx) = 0;
};

struct RunContext {
  // The command line, taken once at start-up.
  std::string parameter1;  // ListPath when not empty
  std::string parameter3;  // FieldsBeforeDescription, taken again in every cycle
  int16_t command_line_area_number = 0;
  bool unattended_mode = false;

  // The inputs of the current cycle.
  std::string list_path;
  int16_t fields_before_description = 0;

  // loftwick.cfg.
  std::string bbs_home_path;
  uint8_t min_file_points = 0;
  int16_t uploader_number = 0;

  // renegade.dat, record 0, and what is taken from it.
  BbsConfigRecord bbs_config;
  std::string data_path;
  std::string logs_path;
  uint8_t strip_log_colours = 0;

  // The area stage.
  int16_t area_number = 0;
  FileAreaRecord area;
  std::string plain_area_name;
  std::string dir_path;            // DataPath + AreaFileName + ".dir"
  std::unique_ptr<File> dir_file;  // open from the area choice to the end of the run

  // The listing stage. The listing is read once, whole, when it is opened.
  bool listing_missing = false;
  bool listing_open = false;
  std::string listing_text;
  int64_t line_count = 0;
  int32_t files_added = 0;
  RunTally tally;

  // sysop.log, open from the start of an upload run to the end of its cycle.
  std::unique_ptr<ActivityLog> activity_log;

  // The two work records, reused for every entry of every run.
  FileEntryRecord entry_work;
  ExtendedDescRecord extended_work;

  // Settings of this machine.
  int pause_milliseconds = kDefaultPauseMilliseconds;  // LOFTWICK_PAUSE_MS
  ProgressListener* progress = nullptr;                // none when null
};

}  // namespace loftwick
