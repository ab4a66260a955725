#include "control/driver.h"

#include <optional>
#include <string>

#include "actlog/activity_log.h"
#include "bbsdata/record_file.h"
#include "control/area_picker.h"
#include "control/command_line.h"
#include "control/config.h"
#include "control/failure_places.h"
#include "control/listing_prompt.h"
#include "shared/number_rules.h"
#include "shared/screens.h"
#include "upload/upload_run.h"

namespace loftwick {
namespace {

constexpr char kNoFieldsMessage[] =
    "There is always at least \"1\" Field before the Description!!!";

// An orderly end carries its exit code; nullopt means the cycle goes on.
using End = std::optional<int>;

// Ends the program over a number it must not use.
int RefuseNumber(Platform& platform, const std::string& problem) {
  MessageScreen(platform.console, problem);
  return kOutOfRangeExitCode;
}

// Cycle steps 2 and 3: ListPath and FieldsBeforeDescription from the command line or from
// the prompts.
End TakeListingAndFields(RunContext& ctx, Platform& platform) {
  if (ctx.parameter1.empty()) return RunListingPrompt(ctx, platform);
  ctx.list_path = ctx.parameter1;
  bool in_range = true;
  ctx.fields_before_description =
      static_cast<int16_t>(NumberInRange(ctx.parameter3, kInt16Low, kInt16High, &in_range));
  if (!in_range) {
    return RefuseNumber(
        platform, OutOfRangeText("FieldsBeforeDescription", ctx.parameter3, kInt16Low, kInt16High));
  }
  return std::nullopt;
}

void CloseDirFile(RunContext& ctx) {
  if (!ctx.dir_file) return;
  IoStatus status = ctx.dir_file->Close();
  ctx.dir_file.reset();
  Require(status, control_place::kDirCloseOnMissingListing, ctx.dir_path, "close");
}

// One cycle; nullopt when the next cycle follows.
End RunCycle(RunContext& ctx, Platform& platform) {
  Console& console = platform.console;
  ctx.listing_missing = false;
  BeginScreen(console);
  console.SetCursor(1, 12);
  if (End end = TakeListingAndFields(ctx, platform)) return end;
  if (ctx.fields_before_description <= 0) {
    MessageScreen(console, kNoFieldsMessage);
    return 0;
  }
  if (PickArea(ctx, platform) == PickResult::kBackToStart) return std::nullopt;
  OpenListingFile(ctx, platform);
  if (ctx.listing_missing) {
    if (ctx.unattended_mode) return 0;
    CloseDirFile(ctx);
    return std::nullopt;
  }
  UploadRun(ctx, platform);
  ++ctx.tally.upload_runs;
  ctx.tally.files_added += ctx.files_added;
  ShowCompletion(ctx, console);
  ctx.activity_log->WriteSummaryLine();
  ctx.activity_log->Close();
  CloseListingFile(ctx);
  if (ctx.unattended_mode) return 0;
  console.WaitKey();
  return std::nullopt;
}

}  // namespace

void ShowCompletion(const RunContext& ctx, Console& console) {
  console.SetColour(kLightGrey);
  console.SetCursor(1, 10);
  console.Write("CD Uploading is Complete," + std::string(44, ' '));
  console.LineEnd();
  console.SetCursor(1, 12);
  console.Write("A total of ");
  console.WriteNumber(ctx.files_added);
  console.Write(" files were Uploaded to " + ctx.plain_area_name + "..." + std::string(28, ' '));
  console.LineEnd();
}

int RunProgram(const std::vector<std::string>& args, RunContext& ctx, Platform& platform) {
  std::string problem;
  if (!ReadCommandLine(args, ctx, &problem)) return RefuseNumber(platform, problem);
  BeginScreen(platform.console);
  if (!ReadConfigFile(ctx, platform, &problem)) return RefuseNumber(platform, problem);
  ReadBbsConfig(ctx, platform);
  for (;;) {
    if (End end = RunCycle(ctx, platform)) return *end;
  }
}

}  // namespace loftwick
