#include "control/area_run.h"

#include <memory>
#include <string>
#include <vector>

#include "archive/archive_description.h"
#include "control/archive_description_source.h"
#include "control/notices.h"
#include "control/run_recorder.h"
#include "control/upload_screen.h"
#include "shared/screens.h"
#include "upload/area_upload.h"
#include "upload/description.h"
#include "upload/extended_dat.h"
#include "upload/file_entry_form.h"
#include "upload/uploader.h"

namespace loftwick {
namespace {

// One line for standard error naming the files whose long description the store could not
// take: their records keep the one description line and point at no extended record.
void AddLostDescriptionsNotice(const std::vector<std::string>& lost, const std::string& store,
                               Notices& notices) {
  if (lost.empty()) return;
  std::string line = store + " could not take " + std::to_string(lost.size()) +
                     (lost.size() == 1 ? " long description" : " long descriptions") +
                     " (their records keep the one description line):";
  for (const std::string& name : lost) line += " " + name;
  notices.Add(line);
}

}  // namespace

RunTally RunUploadIntoArea(RunContext& ctx, AreaChoice& area, ActivityLog& log, Platform& platform,
                           EntrySource& entries, DuplicateCheck& duplicates, ReportedRun& run) {
  const StartupSettings& settings = ctx.settings;
  log.Open(platform.fs, platform.clock.Now());
  const GenerationAEntryForm form(
      FilePointRules{settings.bbs_config.UseFilePoints(), settings.bbs_config.KbPerFilePoint(),
                     settings.min_file_points},
      static_cast<uint16_t>(settings.uploader_number),
      ReadUploaderName(platform.fs, settings.data_path, settings.uploader_number));
  BeginScreen(platform.console);

  const std::string area_path = area.area.path;
  UploadScreen screen(platform.console, platform.clock, settings.pause_milliseconds,
                      {ctx.cycle.list_path, area_path, area.plain_area_name, settings.dry_run});
  RunRecorder recorder(screen, run);
  const int fields = ctx.cycle.fields_before_description;
  ListingDescription listing_descriptions(fields);
  ArchiveDescriptionReader archive_reader(platform.fs);
  ArchiveDescriptionSource archive_descriptions(fields, settings.archive_descriptions,
                                                listing_descriptions, archive_reader);
  const bool from_archives = settings.archive_descriptions != ArchiveDescriptions::kNever;
  DescriptionSource& descriptions =
      from_archives ? static_cast<DescriptionSource&>(archive_descriptions) : listing_descriptions;
  auto extended = std::make_unique<ExtendedDat>(
      platform.fs, platform.clock, settings.data_path + "extended.dat", ctx.work.extended);
  ExtendedDat& extended_dat = *extended;
  AreaUpload upload(
      {area_path, area.plain_area_name},
      {std::move(area.dir), std::move(extended), log, form, descriptions, duplicates, recorder},
      platform.fs, platform.clock, ctx.work.entry);
  RunTally tally = UploadRun(entries, upload, ctx.progress);
  AddLostDescriptionsNotice(upload.long_descriptions_lost(), settings.data_path + "extended.dat",
                            ctx.notices);
  ctx.work = {upload.work_record(), extended_dat.work_record()};
  if (from_archives) {
    tally.archives = {archive_descriptions.taken(), archive_descriptions.format_not_read()};
  }
  return tally;
}

}  // namespace loftwick
