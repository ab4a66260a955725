// loftwick_literal: the benchmark's literal port. It does what `loftwick LIST AREA FIELDS`
// does in unattended mode, with the program's own start-up, area choice, records,
// descriptions, log lines and screens, but walks the listing by reopening it for every
// entry and checks each found file against the .dir file by reading every record from
// record 0, as the host's design lays both out. Its output files must equal the
// program's; its run time is the figure a straightforward port would give.
//
// Usage (unattended only): loftwick_literal LIST AREA FIELDS, with LOFTWICK_DRIVES and
// LOFTWICK_PAUSE_MS as for loftwick.
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "actlog/activity_log.h"
#include "control/area_picker.h"
#include "control/area_run.h"
#include "control/command_line.h"
#include "control/config.h"
#include "control/driver.h"
#include "control/failure_report.h"
#include "control/listing_prompt.h"
#include "control/run_context.h"
#include "full_scan.h"
#include "platform/clock_posix.h"
#include "platform/file_system_posix.h"
#include "platform/process_console.h"
#include "reopening_walk.h"
#include "shared/number_rules.h"
#include "shared/screens.h"
#include "upload/upload_run.h"

namespace loftwick {
namespace {

// The one unattended cycle; the exit code of its end.
int RunUnattended(const std::vector<std::string>& args, RunContext& ctx, Platform& platform) {
  std::string problem;
  StartupSettings& settings = ctx.settings;
  if (!ReadCommandLine(args, settings, &problem) || !settings.unattended_mode) {
    std::cerr << "usage: loftwick_literal LIST AREA FIELDS (AREA above 0)\n";
    return 2;
  }
  BeginScreen(platform.console);
  if (!ReadConfigFile(settings, platform, &problem)) {
    std::cerr << "loftwick_literal: " << problem << "\n";
    return 1;
  }
  ReadBbsConfig(settings, platform);
  BeginScreen(platform.console);  // the cycle's first screen
  platform.console.SetCursor(1, 12);
  ctx.cycle.list_path = settings.parameter1;
  ctx.cycle.fields_before_description =
      static_cast<int16_t>(NumberInRange(settings.parameter3, kInt16Low, kInt16High));
  if (ctx.cycle.fields_before_description <= 0) return 1;
  std::optional<AreaChoice> area;
  PickArea(settings, platform, &area);
  ReopeningWalk walk;
  if (!walk.Open(platform.fs, ctx.cycle.list_path)) {
    ShowMissingListing(platform.console, ctx.cycle.list_path);
    return 0;
  }
  ActivityLog log({settings.logs_path, settings.strip_log_colours});
  FullScanCheck scan;
  const RunTally run = RunUploadIntoArea(ctx, *area, log, platform, walk, scan);
  ShowCompletion(run.files_added, area->plain_area_name, platform.console);
  log.WriteSummaryLine();
  log.Close();
  walk.Close();
  return 0;
}

int Run(const std::vector<std::string>& args) {
  std::vector<std::string> problems;
  PosixFileSystem fs(DriveMapFromEnvironment(&problems));
  SystemClock clock;
  auto ctx = std::make_unique<RunContext>();
  if (const char* pause = std::getenv("LOFTWICK_PAUSE_MS")) {
    ctx->settings.pause_milliseconds = static_cast<int>(NumberInRange(pause, 0, 60000));
  }
  ProcessConsole process_console(clock);
  Platform platform{process_console.console(), fs, clock};
  int code = 0;
  std::string report;
  try {
    code = RunUnattended(args, *ctx, platform);
  } catch (const IoFailureStop& stop) {
    code = stop.code;
    report = RuntimeErrorText(stop) + FailureDetailText(stop, fs.NativePath(stop.path));
  } catch (const KeyboardBreak& stop) {
    code = stop.exit_code;
  }
  process_console.Finish();
  std::cout << report << std::flush;
  return code;
}

}  // namespace
}  // namespace loftwick

int main(int argc, char** argv) {
  return loftwick::Run(std::vector<std::string>(argv + 1, argv + argc));
}
