// loftwick_literal: the benchmark's literal port. It is the program itself, its start-up,
// cycle, area choice, records, descriptions, log lines and screens, with two pieces as
// the host's design lays them out: the listing walked by reopening it for every entry,
// and each found file checked against the .dir file by reading every record from record
// 0. Its output files must equal the program's; its run time is the figure a
// straightforward port would give.
//
// Usage: as loftwick's three parameters, with LOFTWICK_DRIVES and LOFTWICK_PAUSE_MS.
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "bench_places.h"
#include "control/driver.h"
#include "control/run_context.h"
#include "control/walk_and_check_factory.h"
#include "full_scan.h"
#include "output/failure_report.h"
#include "platform/clock_posix.h"
#include "platform/file_system_posix.h"
#include "platform/platform.h"
#include "platform/process_console.h"
#include "reopening_walk.h"
#include "shared/number_rules.h"

namespace loftwick {
namespace {

class LiteralWalkAndCheck : public WalkAndCheckFactory {
 public:
  std::unique_ptr<EntrySource> Entries(ListingFile& listing, FileSystem& fs) override {
    auto walk = std::make_unique<ReopeningWalk>();
    if (!walk->Open(fs, listing.path())) {
      Require(IoStatus::Error(kDosFileNotFound, "the listing went away"),
              bench_place::kListingReopen, listing.path(), "open");
    }
    return walk;
  }
  // The literal port knows the first generation's records only.
  std::unique_ptr<DuplicateCheck> Duplicates(size_t, bool) override {
    return std::make_unique<FullScanCheck>();
  }
};

int Run(const std::vector<std::string>& args) {
  std::vector<std::string> problems;
  PosixFileSystem fs(DriveMapFromEnvironment(&problems));
  SystemClock clock;
  auto ctx = std::make_unique<RunContext>();
  if (const char* pause = std::getenv("LOFTWICK_PAUSE_MS")) {
    ctx->settings.pause_milliseconds = static_cast<int>(NumberInRange(pause, 0, 60000));
  }
  LiteralWalkAndCheck pieces;
  ProcessConsole process_console(clock);
  Platform platform{process_console.console(), fs, clock};
  int code = 0;
  std::string report;
  try {
    code = RunCycles(args, *ctx, platform, pieces);
    platform.console.Finish();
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
