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
#include <string>
#include <vector>

#include "actlog/activity_log.h"
#include "control/area_picker.h"
#include "control/command_line.h"
#include "control/config.h"
#include "control/driver.h"
#include "control/failure_report.h"
#include "full_scan.h"
#include "platform/clock_posix.h"
#include "platform/file_system_posix.h"
#include "platform/process_console.h"
#include "reopening_walk.h"
#include "shared/number_rules.h"
#include "shared/screens.h"
#include "upload/run_context.h"
#include "upload/upload_run.h"

namespace loftwick {
namespace {

// The one unattended cycle; the exit code of its end.
int RunUnattended(const std::vector<std::string>& args, RunContext& ctx, Platform& platform) {
  std::string problem;
  if (!ReadCommandLine(args, ctx, &problem) || !ctx.unattended_mode) {
    std::cerr << "usage: loftwick_literal LIST AREA FIELDS (AREA above 0)\n";
    return 2;
  }
  BeginScreen(platform.console);
  if (!ReadConfigFile(ctx, platform, &problem)) {
    std::cerr << "loftwick_literal: " << problem << "\n";
    return 1;
  }
  ReadBbsConfig(ctx, platform);
  BeginScreen(platform.console);  // the cycle's first screen
  platform.console.SetCursor(1, 12);
  ctx.list_path = ctx.parameter1;
  ctx.fields_before_description =
      static_cast<int16_t>(NumberInRange(ctx.parameter3, kInt16Low, kInt16High));
  if (ctx.fields_before_description <= 0) return 1;
  PickArea(ctx, platform);
  ReopeningWalk walk;
  if (!walk.Open(platform.fs, ctx.list_path)) {
    MessageScreen(platform.console, ctx.list_path + " DOES NOT exist!!!");
    return 0;
  }
  FullScanCheck scan;
  UploadRun(ctx, platform, walk, scan);
  ShowCompletion(ctx, platform.console);
  ctx.activity_log->WriteSummaryLine();
  ctx.activity_log->Close();
  walk.Close();
  return 0;
}

int Run(const std::vector<std::string>& args) {
  std::vector<std::string> problems;
  PosixFileSystem fs(DriveMapFromEnvironment(&problems));
  SystemClock clock;
  auto ctx = std::make_unique<RunContext>();
  if (const char* pause = std::getenv("LOFTWICK_PAUSE_MS")) {
    ctx->pause_milliseconds = static_cast<int>(NumberInRange(pause, 0, 60000));
  }
  ProcessConsole process_console;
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
