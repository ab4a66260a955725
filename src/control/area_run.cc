/*
 * Uploads the entries of an EntrySource into one chosen area and reports what came of it. The
 * host's generation decides the form of a file's record, the store for its long description and
 * the area's limits; RunUploadIntoArea joins these with a description source, the duplicate check
 * and the recorder into one AreaUpload, which UploadRun then drives. The upload takes over the
 * area's dir and the store, so what is needed of them afterwards is copied or pointed at first.
 * After the run, its losses and read-back events become notices, and a first-generation run hands
 * its work records back through ctx.work.
 */
#include "control/area_run.h"

#include <memory>
#include <string>
#include <vector>

#include "archive/archive_description.h"
#include "bbsdata/host_area.h"
#include "control/archive_description_source.h"
#include "control/area_picker.h"
#include "control/followed_area_files.h"
#include "control/notices.h"
#include "control/run_context.h"
#include "control/run_recorder.h"
#include "control/startup_settings.h"
#include "control/upload_screen.h"
#include "platform/platform.h"
#include "shared/screens.h"
#include "upload/area_upload.h"
#include "upload/description.h"
#include "upload/ext_file.h"
#include "upload/extended_dat.h"
#include "upload/file_entry_form.h"
#include "upload/uploader.h"

namespace loftwick {
namespace {

// One line for standard error naming the files whose long description the store could not
// take: their records keep the one description line and point at no extended record.
void AddLostDescriptionsNotice(const std::vector<std::string>& lost, const std::string& store,
                               Notices& notices) {
  // A run that lost no description adds no notice here.
  if (lost.empty()) return;
  // For a store S and the lost files A.ZIP and B.ZIP this makes the single line "S could not take
  // 2 long descriptions (their records keep the one description line): A.ZIP B.ZIP".
  std::string line = store + " could not take " + std::to_string(lost.size()) +
                     (lost.size() == 1 ? " long description" : " long descriptions") +
                     " (their records keep the one description line):";
  for (const std::string& name : lost) line += " " + name;
  notices.Add(line);
}

// The line for standard error that tells what the read-back did about one of this run's
// records another program covered, naming the file, the record and what was done.
std::string KeptAgainText(const WatchEvent& event, const std::string& dir,
                          const std::string& store) {
  const std::string record = "record " + std::to_string(event.from) + " of " + dir;
  const std::string text_covered =
      "another program's write covered its long description in " + store;
  // event.from is in `record` for every kind; event.to is read only for the two kinds that
  // appended again, and event.pointer only for kStoredAgain.
  switch (event.kind) {
    case WatchEvent::Kind::kAppendedAgain:
      return "another program's write covered " + record + "; appended again as record " +
             std::to_string(event.to);
    case WatchEvent::Kind::kTorn:
      return record +
             " covered a partial record, and another program's write then landed in it: "
             "appended again as record " +
             std::to_string(event.to) + "; " + record +
             " keeps the name with the other program's data (take it out through the BBS)";
    case WatchEvent::Kind::kStoredAgain:
      return text_covered + "; stored again at " + std::to_string(event.pointer) + ", where " +
             record + " points now";
    case WatchEvent::Kind::kTextLost:
      return text_covered + ", and it could not be stored again: " + record + " points at none";
    case WatchEvent::Kind::kGone:
      return record +
             " no longer holds it, and no record carries its name: taken out through the "
             "BBS, or covered by another program's write; not appended again";
    case WatchEvent::Kind::kNotKept:
      return "another program's writes covered " + record +
             " each time it was appended: the file is not in the area";
  }
  // Reached only by a kind that matches no case above. With no default case, a compiler can warn
  // when a new kind is added without its text.
  return record;
}

// Adds one notice per event, in the order of the events, each led by the name of the file it
// concerns.
void AddKeptAgainNotices(const std::vector<WatchEvent>& events, const std::string& dir,
                         const std::string& store, Notices& notices) {
  for (const WatchEvent& event : events) {
    notices.Add(event.found_name + ": " + KeptAgainText(event, dir, store));
  }
}

}  // namespace

namespace {

// The third generation's .dir files hold at most 32,767 records, as do the second's (its
// scans count in 16-bit signed numbers); the first generation's are not limited.
constexpr int64_t kLaterGenerationRecordLimit = 32767;

// The first generation gets neither limit here, so the defaults of AreaUploadSettings stand; the
// second gets the record limit, the third both limits.
AreaUploadSettings UploadSettingsFor(HostGeneration generation, const AreaChoice& area) {
  AreaUploadSettings settings{area.area.path, area.plain_area_name};
  if (generation == HostGeneration::kC) {
    // 2,147,483,648 bytes. The shift is made in uint64_t because that value does not fit a 32-bit
    // int.
    settings.size_limit = uint64_t{1} << 31;
    settings.size_limit_text = "2 GB";
  }
  if (generation != HostGeneration::kA) settings.record_limit = kLaterGenerationRecordLimit;
  return settings;
}

// The first generation takes its file point rules from bbs_config and starts from the work record
// `work`; the later ones take them from settings.host and are given no work record.
std::unique_ptr<FileEntryForm> FormFor(const StartupSettings& settings, Platform& platform,
                                       const FileEntryRecord& work) {
  std::string uploader = ReadUploaderName(platform.fs, settings.generation, settings.data_path,
                                          settings.uploader_number);
  if (settings.generation == HostGeneration::kA) {
    return std::make_unique<GenerationAEntryForm>(
        FilePointRules{settings.bbs_config.UseFilePoints(), settings.bbs_config.KbPerFilePoint(),
                       settings.min_file_points},
        static_cast<uint16_t>(settings.uploader_number), std::move(uploader), work);
  }
  return std::make_unique<LaterGenerationEntryForm>(
      settings.generation,
      FilePointRules{settings.host.use_file_points, settings.host.kb_per_file_point,
                     settings.min_file_points},
      settings.uploader_number, std::move(uploader));
}

}  // namespace

RunTally RunUploadIntoArea(RunContext& ctx, AreaChoice& area, ActivityLog& log, Platform& platform,
                           EntrySource& entries, DuplicateCheck& duplicates, ReportedRun& run) {
  const StartupSettings& settings = ctx.settings;
  // A second-generation host that logs to the printer only writes no sysop.log.
  if (settings.host.writes_log) log.Open(platform.fs, platform.clock.Now());
  // ctx.work.entry is what the previous run left, if it was a first-generation one; it is replaced
  // only at the end of this run.
  const std::unique_ptr<FileEntryForm> form = FormFor(settings, platform, ctx.work.entry);
  BeginScreen(platform.console);

  const std::string area_path = area.area.path;
  UploadScreen screen(platform.console, platform.clock,
                      {settings.pause_milliseconds, settings.progress_row,
                       settings.space_drops_waits, ctx.cycle.entry_total},
                      {ctx.cycle.list_path, area_path, area.plain_area_name, settings.dry_run});
  RunRecorder recorder(screen, run, settings.generation, settings.record_fields_kept);
  const int fields = ctx.cycle.fields_before_description;
  // The sources, the reader, the form and the recorder are declared before `upload`, which works
  // with them: locals are destroyed in reverse order, so they outlast it.
  ListingDescription listing_descriptions(fields);
  ArchiveDescriptionReader archive_reader(platform.fs);
  ArchiveDescriptionSource archive_descriptions(fields, settings.archive_descriptions,
                                                listing_descriptions, archive_reader,
                                                ArchiveLineLimitsFor(settings.generation));
  const bool from_archives = settings.archive_descriptions != ArchiveDescriptions::kNever;
  // The cast gives both branches the common base type; two different derived classes would not
  // convert to each other. With kNever the archive source exists but is never asked.
  DescriptionSource& descriptions =
      from_archives ? static_cast<DescriptionSource&>(archive_descriptions) : listing_descriptions;
  const std::string store_path =
      LongDescriptionPathOf(settings.generation, settings.data_path, area.area);
  // Exactly one store is made for each generation, and the upload then owns it.
  std::unique_ptr<LongDescriptionStore> store;
  ExtendedDat* extended_dat = nullptr;  // the first generation's, whose work record carries on
  switch (settings.generation) {
    case HostGeneration::kA: {
      auto extended =
          std::make_unique<ExtendedDat>(platform.fs, platform.clock, store_path, ctx.work.extended);
      // Kept as a plain pointer because ownership moves on to `store` and then to `upload`. It is
      // valid only while `upload` lives, which covers its use after the run.
      extended_dat = extended.get();
      store = std::move(extended);
      break;
    }
    case HostGeneration::kB:
      // This store works on an extended record file too, but extended_dat stays null, so no work
      // record is carried on from it.
      store = ExtendedDat::OnZeroBytes(platform.fs, platform.clock, store_path);
      break;
    case HostGeneration::kC:
      store = std::make_unique<ExtFile>(platform.fs, platform.clock, store_path);
      break;
  }
  FollowedAreaFiles followed(settings, area.dir->path(), platform, ctx.notices);
  // Copied now, since area.dir is moved into the upload just below and the notices after the run
  // still name the path.
  const std::string dir_path = area.dir->path();
  // UploadSettingsFor reads only area.area.path and the plain name, so it does not matter whether
  // area.dir is moved before or after that call.
  AreaUpload upload(
      UploadSettingsFor(settings.generation, area),
      {std::move(area.dir), std::move(store), log, *form, descriptions, duplicates, recorder},
      platform.fs, platform.clock);
  // Set before UploadRun so that a reopening during the run reaches the followed files.
  upload.SetReopenListener(followed);
  ReadBackFindings read_back;
  // UploadRun fills read_back through the pointer, so its events, like the list of lost
  // descriptions, are read only after it returns.
  RunTally tally = UploadRun(entries, upload, ctx.progress, &read_back);
  AddLostDescriptionsNotice(upload.long_descriptions_lost(), store_path, ctx.notices);
  AddKeptAgainNotices(read_back.events, dir_path, store_path, ctx.notices);
  // extended_dat is set only for the first generation, the same case in which FormFor made the
  // form whose WorkRecord is read here. Storing both records lets the next run carry on where this
  // one stopped.
  if (extended_dat) ctx.work = {*form->WorkRecord(), extended_dat->work_record()};
  // Without archive descriptions, tally.archives stays as UploadRun returned it.
  if (from_archives) {
    tally.archives = {archive_descriptions.taken(), archive_descriptions.format_not_read()};
  }
  return tally;
}

}  // namespace loftwick
