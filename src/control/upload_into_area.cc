/*
 * Carries out one upload run into one chosen area and gathers what is to be told about it.
 * UploadIntoArea builds the parts that depend on the host's generation, joins them with the
 * screen, the recorder and the source of descriptions in an AreaUpload, and lets UploadRun feed
 * the entries through it. Afterwards the lost descriptions and the read-back's findings become
 * notices, and the work records go back into the context for the next run. The area's directory
 * and the store are moved into the upload, so what is needed of them later is taken before that.
 */
#include "control/upload_into_area.h"

#include <memory>
#include <string>
#include <vector>

#include "archive/archive_description.h"
#include "bbsdata/host_area.h"
#include "control/area_picker.h"
#include "control/followed_area_files.h"
#include "control/run_context.h"
#include "control/startup_settings.h"
#include "control/upload_screen.h"
#include "output/notices.h"
#include "output/upload_run_recorder.h"
#include "platform/platform.h"
#include "shared/screens.h"
#include "upload/archive_description_source.h"
#include "upload/area_upload.h"
#include "upload/description.h"
#include "upload/file_entry_form.h"
#include "upload/generation_parts.h"
#include "upload/uploader.h"

namespace loftwick {
namespace {

// One line for standard error naming the files whose long description the store could not
// take: their records keep the one description line and point at no extended record.
void AddLostDescriptionsNotice(const std::vector<std::string>& lost, const std::string& store,
                               Notices& notices) {
  // No notice at all when nothing was lost. Otherwise one line serves all the files: two lost
  // names give "2 long descriptions" and both names after the colon.
  if (lost.empty()) return;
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
  // event.from is the record that was covered; event.to is read only where the file was appended
  // again, and event.pointer only where its text was stored again.
  const std::string record = "record " + std::to_string(event.from) + " of " + dir;
  const std::string text_covered =
      "another program's write covered its long description in " + store;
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
  // Reached only by a kind without a case above; the notice then names just the record.
  return record;
}

void AddKeptAgainNotices(const std::vector<WatchEvent>& events, const std::string& dir,
                         const std::string& store, Notices& notices) {
  // One notice for each event, in the order of the events, so a file with two events is named
  // twice.
  for (const WatchEvent& event : events) {
    notices.Add(event.found_name + ": " + KeptAgainText(event, dir, store));
  }
}

}  // namespace

namespace {

// The uploader the new records name, and how they count file points.
UploaderFacts UploaderOf(const StartupSettings& settings, Platform& platform) {
  // The name is looked up in the host's data files on each call, by the same number the records
  // are to carry. The minimum of file points is from loftwick.cfg, the other two rules from the
  // host's own settings.
  return {FilePointRules{settings.host.use_file_points, settings.host.kb_per_file_point,
                         settings.min_file_points},
          settings.uploader_number,
          ReadUploaderName(platform.fs, settings.generation, settings.data_path,
                           settings.uploader_number)};
}

// Where the run's descriptions come from: the listing's lines, or, with descriptions from
// the archives, the archive first.
class RunDescriptions {
 public:
  RunDescriptions(const StartupSettings& settings, int fields, FileSystem& fs)
      : listing_(fields),
        reader_(fs),
        archives_(fields, settings.archive_descriptions, listing_, reader_,
                  ArchiveLineLimitsFor(settings.generation)),
        from_archives_(settings.archive_descriptions != ArchiveDescriptions::kNever) {}

  DescriptionSource& source() {
    // The two sources are different classes, so the cast gives both branches the common base type
    // and the result stays a reference to the member.
    return from_archives_ ? static_cast<DescriptionSource&>(archives_) : listing_;
  }
  // The archives' figures, when they were asked.
  void AddFigures(UploadTally* tally) const {
    // Without --diz the tally's archive figures are left as they were.
    if (from_archives_) tally->archives = {archives_.taken(), archives_.format_not_read()};
  }

 private:
  // archives_ is constructed from listing_ and reader_, and members are initialised in the order
  // they are declared, so these two must stay above it.
  ListingDescription listing_;
  ArchiveDescriptionReader reader_;
  ArchiveDescriptionSource archives_;
  const bool from_archives_;
};

}  // namespace

// Takes over area.dir: the caller must not use it after the call. The returned tally is not added
// to ctx.tally here; ctx.work and ctx.notices are changed in place.
UploadTally UploadIntoArea(RunContext& ctx, AreaChoice& area, ActivityLog& log, Platform& platform,
                           EntrySource& entries, DuplicateCheck& duplicates,
                           ReportedUploadRun& run) {
  const StartupSettings& settings = ctx.settings;
  const GenerationParts generation(settings.generation);
  // A second-generation host that logs to the printer only writes no sysop.log.
  if (settings.host.writes_log) log.Open(platform.fs, platform.clock.Now());
  const std::unique_ptr<FileEntryForm> form =
      generation.Form(UploaderOf(settings, platform), ctx.work);
  BeginScreen(platform.console);
  UploadScreen screen(
      platform.console, platform.clock,
      {settings.pause_milliseconds, settings.progress_row, settings.space_drops_waits,
       ctx.cycle.entry_total},
      {ctx.cycle.list_path, area.area.path, area.plain_area_name, settings.dry_run});
  UploadRunRecorder recorder(screen, run, settings.generation, settings.record_fields_kept);
  RunDescriptions descriptions(settings, ctx.cycle.fields_before_description, platform.fs);
  const std::string store_path =
      LongDescriptionPathOf(settings.generation, settings.data_path, area.area);
  std::unique_ptr<LongDescriptionStore> store =
      generation.Store(platform.fs, platform.clock, store_path, ctx.work);
  // The pointer is moved into the upload below, but the store object stays where it is, so this
  // reference still reaches it after the run, when the work records are taken.
  const LongDescriptionStore& store_used = *store;
  FollowedAreaFiles followed(ctx.cycle.request, area.dir->path(), platform, ctx.notices);
  // Copied now because area.dir is empty of use once moved, and the notices after the run still
  // name the directory.
  const std::string dir_path = area.dir->path();
  // The form, the descriptions and the recorder are declared earlier than the upload, so they are
  // destroyed after it. Keep that order if locals are moved about.
  AreaUpload upload({area.area.path, area.plain_area_name, generation.Limits()},
                    {std::move(area.dir), std::move(store), log, *form, descriptions.source(),
                     duplicates, recorder},
                    platform.fs, platform.clock);
  // Set before the run starts, so that a reopening during it is heard.
  upload.SetReopenListener(followed);
  ReadBackFindings read_back;
  UploadTally tally = UploadRun(entries, upload, ctx.progress, &read_back);
  AddLostDescriptionsNotice(upload.long_descriptions_lost(), store_path, ctx.notices);
  AddKeptAgainNotices(read_back.events, dir_path, store_path, ctx.notices);
  // Must come after the run, as form and store then hold what it left in them, and while the
  // upload that took the store still exists. The next run's form and store are built from these
  // records.
  ctx.work = generation.WorkRecordsAfter(*form, store_used, ctx.work);
  // The archive figures are complete only once the run has asked for its descriptions.
  descriptions.AddFigures(&tally);
  return tally;
}

}  // namespace loftwick
