#include "control/driver.h"

#include <optional>
#include <string>

#include "actlog/activity_log.h"
#include "bbsdata/host_area.h"
#include "control/area_lock_wait.h"
#include "control/area_picker.h"
#include "control/command_line.h"
#include "control/completion_screen.h"
#include "control/config.h"
#include "control/cycle_request.h"
#include "control/failure_places.h"
#include "control/fields_before_description.h"
#include "control/found_fields.h"
#include "control/listing_entries.h"
#include "control/listing_prompt.h"
#include "control/program_options.h"
#include "control/run_context.h"
#include "control/stage.h"
#include "control/startup_settings.h"
#include "control/unquoted_dos_path.h"
#include "control/upload_into_area.h"
#include "control/walk_and_check_factory.h"
#include "control/whole_disc_plan.h"
#include "output/report_target.h"
#include "output/run_report.h"
#include "output/whole_disc_summary.h"
#include "platform/platform.h"
#include "shared/colour_codes.h"
#include "shared/number_rules.h"
#include "shared/screens.h"
#include "upload/directory_scan.h"
#include "upload/failure_places.h"
#include "upload/generation_parts.h"

namespace loftwick {
namespace {

constexpr char kNoFieldsMessage[] =
    "There is always at least \"1\" Field before the Description!!!";

// A field count of 0 or less from the command line ends the run before anything is read:
// standard error says so, as the exit code does not (a crontab line that lost its count).
std::string NoFieldsNotice(const std::string& fields_parameter) {
  const std::string given = fields_parameter.empty()
                                ? std::string("is missing from the command line")
                                : "on the command line is " + fields_parameter + ", not 1 or more";
  return "the field count " + given +
         ": nothing was entered; give the number of fields before the description, the file "
         "name included (2 for FILENAME.ZIP 01/12/94 The description), or auto";
}

// Ends the program over a number it must not use: the screen says why, and standard error
// says it again for whoever reads the run's output (cron mails standard error only).
int RefuseNumber(Platform& platform, Notices& notices, const std::string& problem) {
  MessageScreen(platform.console, problem);
  notices.Add(problem);
  return kOutOfRangeExitCode;
}

// ListPath and FieldsBeforeDescription from the cycle's request or from the prompts.
Next TakeListingAndFields(RunContext& ctx, Platform& platform) {
  const CycleRequest& request = ctx.cycle.request;
  if (request.listing_parameter.empty()) return RunListingPrompt(ctx.cycle, platform, ctx.notices);
  ctx.cycle.list_path = request.listing_parameter;
  const FieldsReading fields = ReadFieldsBeforeDescription(request.fields_parameter);
  ctx.cycle.fields_before_description = fields.count;
  ctx.cycle.find_fields = fields.form == FieldsReading::Form::kAuto;
  if (fields.form == FieldsReading::Form::kOutOfRange) {
    return Next::EndProgram(
        RefuseNumber(platform, ctx.notices,
                     OutOfRangeText("FieldsBeforeDescription", request.fields_parameter, kInt16Low,
                                    kInt16High)));
  }
  return Next::GoOn();
}

// The cycle's listing, read once: the file, or why it could not be opened.
void ReadCycleListing(RunContext& ctx, Platform& platform) {
  IoStatus open_failure;
  Console& console = platform.console;
  ctx.cycle.listing = ListingFile::Read(platform.fs, ctx.cycle.list_path,
                                        {upload_place::kListingRead, upload_place::kListingClose},
                                        &open_failure, [&console] { console.CheckBreak(); });
  if (!ctx.cycle.listing) ctx.cycle.listing_open_failure = open_failure;
}

// The run an untold field count ends: its area, its listing and why nothing was written.
void RecordUntoldFields(RunContext& ctx, int16_t area_number, const HostArea& area) {
  ReportedUploadRun& run = ctx.runs.emplace_back();
  run.area_number = area_number;
  run.area_name = StripColourCodes(area.name);
  run.area_path = area.path;
  run.listing = ctx.cycle.list_path;
  run.fields_found = ctx.cycle.fields_found;
  run.refused = ctx.cycle.fields_found->said;
  run.refused_file = ctx.cycle.list_path;
  run.exit_code = kFieldsUntoldExitCode;
  run.finished = true;
}

// FIELDS "auto": the count is found once the area is taken, before its .dir file is opened
// or created, and said on the screen (the transcript's line) and on standard error. A
// listing that cannot be opened is left to the listing stage, which shows it missing from
// this open's failure: it is not opened again, so no run goes on without its count.
Next FindFieldsForArea(RunContext& ctx, int16_t area_number, const HostArea& area,
                       Platform& platform) {
  CycleInputs& cycle = ctx.cycle;
  Console& console = platform.console;
  if (!cycle.listing && !cycle.listing_open_failure) ReadCycleListing(ctx, platform);
  if (!cycle.listing) return Next::GoOn();
  const FieldCountFinding finding = FindListingFields(*cycle.listing, platform.fs, area.path);
  const std::string said = finding.count ? FieldsFoundText(cycle.list_path, finding)
                                         : FieldsUntoldText(cycle.list_path, finding);
  cycle.fields_found = ReportedFieldsFinding{finding.count, finding.agreeing, finding.judged, said};
  ctx.notices.Add(said);
  if (!finding.count) {
    // The screen says it short; standard error carries the counts and their sample lines.
    MessageScreen(console, cycle.list_path +
                               ": the listing does not tell the fields before the "
                               "description; nothing was written.");
    RecordUntoldFields(ctx, area_number, area);
    return Next::EndProgram(kFieldsUntoldExitCode);
  }
  cycle.fields_before_description = static_cast<int16_t>(*finding.count);
  console.SetCursor(1, 12);
  console.SetColour(kLightGrey);
  console.WriteLine(said);
  return Next::GoOn();
}

// The listing named on the command line, read once the area is taken. When it cannot be
// opened: the missing-listing screen; unattended, the program ends; otherwise, after a
// key, the area's .dir file is closed and the next cycle begins.
Next ReadListingAfterArea(RunContext& ctx, AreaChoice& area, Platform& platform) {
  if (!ctx.cycle.listing && !ctx.cycle.listing_open_failure) ReadCycleListing(ctx, platform);
  if (ctx.cycle.listing) return Next::GoOn();
  ReportMissingListing(ctx.cycle.list_path, *ctx.cycle.listing_open_failure, platform, ctx.notices);
  if (LooksLikeUnquotedDosPath(ctx.cycle.list_path)) {
    ctx.notices.Add(UnquotedDosPathHint("the listing", ctx.cycle.list_path));
  }
  if (ctx.cycle.request.unattended_mode) return Next::EndProgram(0);
  platform.console.WaitKey();
  Require(area.dir->Close(), control_place::kDirCloseOnMissingListing, area.dir->path(), "close");
  return Next::NextCycle();
}

// A scan stands in for the listing: the area's directory, which the screens name where
// they name the listing. A directory that cannot be listed is shown and treated as a
// missing listing.
Next ScanAfterArea(RunContext& ctx, AreaChoice& area, Platform& platform, DuplicateCheck& index,
                   std::unique_ptr<DirectoryScan>* scan) {
  ctx.cycle.list_path = area.area.path;
  const std::vector<std::string> area_files = {
      area.dir->path(),
      LongDescriptionPathOf(ctx.settings.generation, ctx.settings.data_path, area.area)};
  *scan = std::make_unique<DirectoryScan>(platform.fs, ctx.cycle.list_path, area.dir->file(), index,
                                          area_files);
  if ((*scan)->listed().ok()) return Next::GoOn();
  ShowMissingListing(platform.console, ctx.cycle.list_path);
  if (ctx.cycle.request.unattended_mode) return Next::EndProgram(0);
  platform.console.WaitKey();
  Require(area.dir->Close(), control_place::kDirCloseOnMissingListing, area.dir->path(), "close");
  return Next::NextCycle();
}

// A scan leaves out, without a screen line, the names DOS cannot use and the files the .dir
// file already holds: the first are counted as such, the others as read and already
// listed, as a listing's entries of them would be (their names kept where the records'
// fields are, `names_kept`).
void CountLeftOutByScan(const DirectoryScan& scan, bool names_kept, UploadTally& run,
                        ReportedUploadRun& reported) {
  run.names_not_dos = scan.names_not_dos();
  const std::vector<std::string>& listed = scan.left_out_as_listed();
  run.entries_read += static_cast<int64_t>(listed.size());
  run.already_listed += static_cast<int64_t>(listed.size());
  for (const std::string& name : listed) reported.already_listed.Add(name, names_kept);
}

// The report must replace none of the files every cycle uses: loftwick.cfg, the host's
// files, sysop.log and the listing (the area's own files are compared once it is taken).
void RefuseReportOverHostFiles(const StartupSettings& settings, const std::string& list_path,
                               Platform& platform) {
  std::vector<std::string> files = {kConfigFileName, settings.bbs_home_path + kBbsConfigFileName,
                                    settings.data_path + AreasFileName(settings.generation),
                                    settings.data_path + UsersFileName(settings.generation),
                                    settings.logs_path + "sysop.log"};
  if (!list_path.empty()) files.push_back(list_path);
  RefuseReportOverRunFiles(*settings.report_path, platform.fs, files, "");
}

// Before the first area of a whole disc: the report must replace none of the files the
// areas have in common, and none of the areas' listings, directories, .dir files and
// long-description stores, so that a refusal comes before anything is written. `areas`
// are fbases.dat's, in area order, the plan's among them.
void RefuseReportOverPlannedAreas(const StartupSettings& settings,
                                  const std::vector<PlannedArea>& plan,
                                  const std::vector<AreaOnRecord>& areas, Platform& platform) {
  RefuseReportOverHostFiles(settings, "", platform);
  for (const PlannedArea& area : plan) {
    if (!area.listing) continue;
    const AreaOnRecord& own = areas[static_cast<size_t>(area.area_number - 1)];
    RefuseReportOverRunFiles(*settings.report_path, platform.fs,
                             {*area.listing, own.dir_file, own.long_description_store},
                             area.area_path);
  }
}

// What the report knows of a run once its area is taken.
ReportedUploadRun ReportedUploadRunOf(const CycleInputs& cycle, const AreaChoice& area) {
  ReportedUploadRun run;
  run.area_number = area.area_number;
  run.area_name = area.plain_area_name;
  run.area_path = area.area.path;
  run.dir_file = area.dir->path();
  run.listing = cycle.list_path;
  run.fields_before_description = cycle.fields_before_description;
  run.fields_found = cycle.fields_found;
  return run;
}

// What the run did, into its report and the program's tally; the files too large for the
// host's records are named once more at the end, on standard error, for whoever reads the
// run's output.
void NoteRunDone(const UploadTally& run, const UploadLimits& limits, ReportedUploadRun& reported,
                 RunContext& ctx) {
  reported.entries_read = run.entries_read;
  reported.not_file_lines = run.not_file_lines;
  if (run.archives) {
    reported.descriptions_from_archives = run.archives->descriptions_taken;
    reported.archives_not_read = run.archives->format_not_read;
  }
  reported.names_not_8_3 = run.names_not_dos.value_or(0);
  reported.finished = true;
  ctx.tally += run;
  for (const std::string& name : run.too_large_files) {
    ctx.host_messages.push_back(name + " is " + limits.size_limit_text + " or larger: not entered");
  }
}

// The end of a cycle after its upload run: the completion screen, sysop.log's summary line,
// the area given back, and the key wait unless unattended.
Next EndCycle(RunContext& ctx, Platform& platform, const UploadTally& run,
              const std::string& area_name, ActivityLog& log) {
  Console& console = platform.console;
  ShowCompletion({run.files_added, run.files_missing, run.already_listed, run.not_file_lines},
                 {area_name, ctx.settings.dry_run, !ctx.cycle.request.unattended_mode}, console);
  log.WriteSummaryLine();
  log.Close();
  if (log.texts_lost() > 0) {
    ctx.notices.Add("sysop.log could not take " + std::to_string(log.texts_lost()) +
                    " lines of this run (a full disk or a file-size limit); the records "
                    "were written all the same");
  }
  if (ctx.cycle.listing) ctx.cycle.listing->Close();
  // Another LOFTWICK may take the area while this one waits for a key.
  if (platform.area_lock != nullptr) platform.area_lock->Release();
  if (ctx.cycle.request.unattended_mode) return Next::EndProgram(0);
  console.WaitKey();
  return Next::NextCycle();
}

// The cycle's listing and its fields before the description: requested, asked for, or a
// scan's own.
Next TakeCycleInputs(RunContext& ctx, const CycleRequest& request, Platform& platform) {
  Console& console = platform.console;
  ctx.cycle = CycleInputs{};
  ctx.cycle.request = request;
  BeginScreen(console);
  console.SetCursor(1, 12);
  if (ctx.settings.scan) {
    ctx.cycle.fields_before_description = kScanFieldsBeforeDescription;
  } else if (Next next = TakeListingAndFields(ctx, platform); !next.go_on()) {
    return next;
  }
  if (ctx.cycle.fields_before_description <= 0 && !ctx.cycle.find_fields) {
    MessageScreen(console, kNoFieldsMessage);
    if (!ctx.settings.scan && !request.listing_parameter.empty()) {
      ctx.notices.Add(NoFieldsNotice(request.fields_parameter));
    }
    return Next::EndProgram(0);
  }
  return Next::GoOn();
}

// The cycle's area, from the command line or the picker. With FIELDS auto the count is
// found once the area is taken, before its .dir file is opened or made.
Next PickCycleArea(RunContext& ctx, Platform& platform, std::optional<AreaChoice>* area) {
  AreaTakenGate find_fields;
  if (ctx.cycle.find_fields) {
    find_fields = [&ctx, &platform](int16_t area_number, const HostArea& taken) {
      return FindFieldsForArea(ctx, area_number, taken, platform);
    };
  }
  return PickArea(ctx.settings, ctx.cycle.request, platform, area, &ctx.host_messages,
                  &ctx.cycle.area_refused, find_fields);
}

Next RunOneCycle(RunContext& ctx, Platform& platform, const CycleRequest& request,
                 WalkAndCheckFactory& pieces) {
  const bool scan = ctx.settings.scan;
  if (Next next = TakeCycleInputs(ctx, request, platform); !next.go_on()) return next;
  if (ctx.settings.report_path) {
    RefuseReportOverHostFiles(ctx.settings, ctx.cycle.list_path, platform);
  }
  std::optional<AreaChoice> area;
  if (Next next = PickCycleArea(ctx, platform, &area); !next.go_on()) return next;
  const int64_t started_ms = platform.clock.SteadyMilliseconds();
  const GenerationParts generation(ctx.settings.generation);
  const std::unique_ptr<DuplicateCheck> duplicates =
      pieces.Duplicates(generation.RecordSize(), generation.KeepsWorkRecords());
  std::unique_ptr<DirectoryScan> directory;
  if (Next next = scan ? ScanAfterArea(ctx, *area, platform, *duplicates, &directory)
                       : ReadListingAfterArea(ctx, *area, platform);
      !next.go_on()) {
    ReportedUploadRun& reported = ctx.runs.emplace_back(ReportedUploadRunOf(ctx.cycle, *area));
    reported.listing_state = ListingState::kMissing;
    reported.finished = true;
    return next;
  }
  if (Next next = TakeAreaLock(ctx.cycle.request, *area, platform, platform.area_lock, ctx.notices);
      !next.go_on()) {
    return next;
  }

  const StartupSettings& settings = ctx.settings;
  ActivityLog log({settings.logs_path, settings.strip_log_colours,
                   settings.host.stamps_log ? &platform.clock : nullptr});
  ReportedUploadRun& reported = ctx.runs.emplace_back(ReportedUploadRunOf(ctx.cycle, *area));
  // "Entry n of N" on a terminal: the listing is walked once more, before the run.
  if (!scan && settings.progress_row) {
    ctx.cycle.entry_total = CountListingEntries(*ctx.cycle.listing);
  }
  const std::unique_ptr<EntrySource> listed =
      scan ? nullptr : pieces.Entries(*ctx.cycle.listing, platform.fs);
  EntrySource& entries = scan ? static_cast<EntrySource&>(*directory) : *listed;
  UploadTally run = UploadIntoArea(ctx, *area, log, platform, entries, *duplicates, reported);
  if (scan) CountLeftOutByScan(*directory, settings.record_fields_kept, run, reported);
  reported.elapsed_ms = platform.clock.SteadyMilliseconds() - started_ms;
  NoteRunDone(run, generation.Limits(), reported, ctx);
  return EndCycle(ctx, platform, run, area->plain_area_name, log);
}

}  // namespace

int RunCycles(const std::vector<std::string>& args, RunContext& ctx, Platform& platform,
              WalkAndCheckFactory& pieces) {
  std::string problem;
  StartupSettings& settings = ctx.settings;
  if (!ReadCommandLine(args, settings, &problem)) {
    return RefuseNumber(platform, ctx.notices, problem);
  }
  BeginScreen(platform.console);
  if (!ReadConfigFile(settings, platform, ctx.notices, &problem)) {
    return RefuseNumber(platform, ctx.notices, problem);
  }
  platform.fs.SetBbsTree(settings.bbs_home_path);
  HostCheck host = ReadBbsConfig(settings, platform);
  for (std::string& warning : host.warnings) ctx.host_messages.push_back(std::move(warning));
  if (host.refusal) return RefuseHost(platform.console, *host.refusal, &ctx.host_messages);
  for (;;) {
    const Next next = RunOneCycle(ctx, platform, settings.command_line, pieces);
    if (next.kind == Next::Kind::kEndProgram) return next.exit_code;
  }
}

int RunCycles(const std::vector<std::string>& args, RunContext& ctx, Platform& platform) {
  OwnWalkAndCheck own;
  return RunCycles(args, ctx, platform, own);
}

namespace {

// The start-up of a single run, without its command line.
Next StartUp(RunContext& ctx, Platform& platform) {
  std::string problem;
  BeginScreen(platform.console);
  if (!ReadConfigFile(ctx.settings, platform, ctx.notices, &problem)) {
    return Next::EndProgram(RefuseNumber(platform, ctx.notices, problem));
  }
  platform.fs.SetBbsTree(ctx.settings.bbs_home_path);
  HostCheck host = ReadBbsConfig(ctx.settings, platform);
  for (std::string& warning : host.warnings) ctx.host_messages.push_back(std::move(warning));
  if (host.refusal) {
    return Next::EndProgram(RefuseHost(platform.console, *host.refusal, &ctx.host_messages));
  }
  return Next::GoOn();
}

void ShowPlan(const std::string& root, const std::vector<PlannedArea>& plan, Console& console) {
  BeginScreen(console);
  console.SetCursor(1, 3);
  console.SetColour(kLightGrey);
  for (const std::string& line : WholeDiscPlanLines(root, plan)) {
    console.Write(line);
    console.LineEnd();
  }
}

// What a single run of the area would take from its command line.
CycleRequest RequestForArea(const PlannedArea& area, const std::string& fields) {
  return {*area.listing, fields, static_cast<int16_t>(area.area_number), true};
}

// An area whose host files were refused is that area's result: its run names the
// refusal, the first refusal is the report's failure, and the disc goes on.
void RecordRefusedArea(const PlannedArea& area, const HostRefusal& refusal, RunContext& ctx,
                       FileSystem& fs) {
  ReportedUploadRun& run = ctx.runs.emplace_back();
  run.area_number = area.area_number;
  run.area_name = area.area_name;
  run.area_path = area.area_path;
  run.listing = area.listing.value_or("");
  run.listing_state = ListingState::kNotRead;
  run.fields_before_description = ctx.cycle.fields_before_description;
  run.refused = refusal.Line();
  run.refused_file = refusal.file;
  run.exit_code = kHostRefusedExitCode;
  run.finished = true;
  if (!ctx.area_refusal) {
    ctx.area_refusal = ReportedFailure{kHostRefusedExitCode,
                                       refusal.Line(),
                                       "check",
                                       refusal.file,
                                       fs.NativePath(refusal.file),
                                       "",
                                       area.area_number};
  }
}

// How a whole disc ends: a refused area first, then an area whose listing did not tell
// its field count, then an area without its listing.
int WholeDiscExitCode(const RunContext& ctx, bool every_listing_read) {
  if (ctx.area_refusal) return kAreaRefusedExitCode;
  for (const ReportedUploadRun& run : ctx.runs) {
    if (run.exit_code == kFieldsUntoldExitCode) return kFieldsUntoldExitCode;
  }
  return every_listing_read ? 0 : kNoListingExitCode;
}

}  // namespace

int RunWholeDisc(const WholeDisc& disc, const std::vector<std::string>& listing_names,
                 RunContext& ctx, Platform& platform, Platform& runs_platform) {
  if (Next next = StartUp(ctx, platform); !next.go_on()) return next.exit_code;
  const std::vector<AreaOnRecord> areas = ReadAreaList(ctx.settings, platform.fs);
  std::vector<std::string> plan_notes;
  ctx.plan = PlanWholeDisc(disc.root, listing_names, areas, platform.fs, &plan_notes);
  for (const std::string& note : plan_notes) ctx.notices.Add(note);
  // A scan reads each area's directory in place of a listing: none is passed over for
  // want of one, and the plan names the directory.
  if (ctx.settings.scan) {
    for (PlannedArea& area : ctx.plan) area.listing = area.area_path;
  }
  ShowPlan(disc.root, ctx.plan, platform.console);
  if (ctx.plan.empty()) {
    ctx.notices.Add("no file area's directory is " + disc.root + " or lies below it (" +
                    std::to_string(areas.size()) + " areas in " +
                    AreasFileName(ctx.settings.generation) + "): nothing was entered");
    if (LooksLikeUnquotedDosPath(disc.root)) {
      ctx.notices.Add(UnquotedDosPathHint("--cd ROOT", disc.root));
    }
    return kNoAreaExitCode;
  }
  if (ctx.settings.report_path) {
    RefuseReportOverPlannedAreas(ctx.settings, ctx.plan, areas, platform);
  }
  bool every_listing_read = true;
  OwnWalkAndCheck pieces;
  for (const PlannedArea& area : ctx.plan) {
    if (!area.listing) {
      every_listing_read = false;
      continue;
    }
    // Each area starts from empty work records, as a single run does: what one area's
    // last record left must not reach the next area's bytes.
    ctx.work = WorkRecords{};
    BeginScreen(runs_platform.console);  // as a single run's start-up shows it
    ctx.area_under_way = area.area_number;
    const Next next = RunOneCycle(ctx, runs_platform, RequestForArea(area, disc.fields), pieces);
    ctx.area_under_way = 0;
    if (ctx.cycle.area_refused) {
      RecordRefusedArea(area, *ctx.cycle.area_refused, ctx, runs_platform.fs);
      continue;
    }
    // A field count that a single run refuses ends the whole disc as it ends that run.
    if (ctx.runs.empty() || ctx.runs.back().area_number != area.area_number) {
      return next.exit_code;
    }
    if (ctx.runs.back().listing_state == ListingState::kMissing) every_listing_read = false;
  }
  return WholeDiscExitCode(ctx, every_listing_read);
}

}  // namespace loftwick
