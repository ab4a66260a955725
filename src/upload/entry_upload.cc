#include "upload/entry_upload.h"

#include "actlog/activity_log.h"
#include "bbsdata/record_file.h"
#include "shared/screens.h"
#include "upload/calendar.h"
#include "upload/description.h"
#include "upload/failure_places.h"
#include "upload/file_names.h"
#include "upload/size_figures.h"

namespace loftwick {
namespace {

constexpr int kDecisionRow = 12;
constexpr int kFoundRow = 10;
// Covers row 12 and the first 11 columns of row 13.
constexpr size_t kDecisionRowBlanks = 91;
constexpr size_t kFoundLineTrailingBlanks = 57;

void WriteIn(Console& console, uint8_t colour, std::string_view text) {
  console.SetColour(colour);
  console.Write(text);
}

void BlankDecisionRow(Console& console) {
  console.SetCursor(1, kDecisionRow);
  console.Write(std::string(kDecisionRowBlanks, ' '));
  console.SetCursor(1, kDecisionRow);
}

// The decision stays readable for a moment before the next entry covers it. With no
// pause it is shown whenever the screen is next put out, as every other text is.
void HoldDecision(RunContext& ctx, Platform& platform) {
  if (ctx.pause_milliseconds > 0) platform.console.Flush();
  platform.clock.Pause(ctx.pause_milliseconds);
}

void ShowFoundLine(const RunContext& ctx, Console& console, std::string_view entry_name) {
  console.SetCursor(1, kFoundRow);
  WriteIn(console, kLightBlue, "Found ");
  WriteIn(console, kLightRed, entry_name);
  WriteIn(console, kLightBlue, " in ");
  WriteIn(console, kYellow, ctx.list_path + std::string(kFoundLineTrailingBlanks, ' '));
  console.SetCursor(1, kFoundRow);
}

// A listed name stands for one file in AreaPath: a wildcard or a path in it (which could
// reach another directory) names none.
bool NamesAnAreaFile(std::string_view entry_name) {
  return entry_name.find_first_of("*?/\\:") == std::string_view::npos;
}

// Shows the found line and searches AreaPath for the listed name; false when the search
// finds no ordinary file of that name.
bool CheckEntryFile(RunContext& ctx, Platform& platform, std::string_view entry_name,
                    FoundFile* found) {
  Console& console = platform.console;
  ShowFoundLine(ctx, console, entry_name);
  const std::string area_path = ctx.area.AreaPath();
  if (NamesAnAreaFile(entry_name) &&
      platform.fs.FindFile(area_path + std::string(entry_name), found).ok()) {
    return true;
  }
  BlankDecisionRow(console);
  WriteIn(console, kLightRed, entry_name);
  WriteIn(console, kLightBlue, " does not exist in ");
  WriteIn(console, kYellow, area_path);
  ++ctx.tally.files_missing;
  HoldDecision(ctx, platform);
  return false;
}

// True when the entry must not be added: a record carries the found name (the line says
// so), or a record could not be read (no line).
bool IsAlreadyListed(RunContext& ctx, Platform& platform, UploadSession& session,
                     std::string_view entry_name, std::string_view found_name) {
  ListedCheck result = ListedCheck::kNotListed;
  Require(session.duplicates.Check(*ctx.dir_file, found_name, &ctx.entry_work, &result),
          upload_place::kDirCountForScan, ctx.dir_path, "size");
  if (result == ListedCheck::kNotListed) return false;
  if (result == ListedCheck::kUnreadable) return true;
  Console& console = platform.console;
  BlankDecisionRow(console);
  WriteIn(console, kLightRed, entry_name);
  WriteIn(console, kLightBlue, " already exists in ");
  WriteIn(console, kYellow, ctx.area.AreaPath() + " File Listing");
  ++ctx.tally.already_listed;
  HoldDecision(ctx, platform);
  return true;
}

void ShowUploadingLine(const RunContext& ctx, Console& console, std::string_view found_name) {
  BlankDecisionRow(console);
  WriteIn(console, kLightBlue, "Uploading ");
  WriteIn(console, kLightRed, found_name);
  WriteIn(console, kLightBlue, " to ");
  WriteIn(console, kYellow, ctx.plain_area_name);
}

// Sets every field of the new record but its description. The bytes no field covers keep
// what the work record held: those of the record the duplicate check read last.
void FillFileEntryRecord(RunContext& ctx, Platform& platform, const UploadSession& session,
                         const FoundFile& found) {
  FileEntryRecord& record = ctx.entry_work;
  record.SetBlocks(BlocksOf(found.size));
  record.SetLastBlockBytes(LastBlockBytesOf(found.size));
  record.SetFileName(PaddedFileName(found.name));
  ShowUploadingLine(ctx, platform.console, found.name);
  if (ctx.activity_log) {  // in the log before the records are written
    ctx.activity_log->WriteUploadLine(found.name, found.size, ctx.plain_area_name);
  }
  ++ctx.files_added;
  const std::string date = TodayDateText(platform.clock.Now());
  record.SetUploadDate(date);
  record.SetUploadDayNumber(DayNumber(date));
  const FilePointRules rules{ctx.bbs_config.UseFilePoints(), ctx.bbs_config.KbPerFilePoint(),
                             ctx.min_file_points};
  record.SetFilePoints(FilePointsFor(found.size, rules));
  record.SetDownloads(0);
  record.SetUploaderNumber(static_cast<uint16_t>(ctx.uploader_number));
  record.SetUploaderName(session.uploader_name);
  record.SetExtendedIndex(-1);
  record.SetStatusFlags(0);
  record.SetDescription("");
}

void AppendFileEntryRecord(RunContext& ctx, UploadSession& session) {
  int64_t number = 0;
  Require(AppendRecord(*ctx.dir_file, ctx.entry_work, &number), upload_place::kDirAppend,
          ctx.dir_path, "write");
  session.duplicates.NoteAppended(*ctx.dir_file, number, ctx.entry_work);
}

}  // namespace

std::string EntryNameOf(std::string_view entry_line) {
  // The name is ended by a blank: a line without one names no file (the host's rule; the
  // search then finds nothing and the entry is reported missing with an empty name).
  size_t blank = entry_line.find(' ');
  if (blank == std::string_view::npos) return {};
  return std::string(entry_line.substr(0, blank));
}

void UploadEntry(RunContext& ctx, Platform& platform, UploadSession& session,
                 std::string_view entry_line) {
  ++ctx.tally.entries_read;
  const std::string entry_name = EntryNameOf(entry_line);
  FoundFile found;
  if (!CheckEntryFile(ctx, platform, entry_name, &found)) return;
  if (IsAlreadyListed(ctx, platform, session, entry_name, found.name)) return;
  FillFileEntryRecord(ctx, platform, session, found);
  if (BuildDescription(ctx, platform, entry_line)) session.extended_written = true;
  AppendFileEntryRecord(ctx, session);
}

}  // namespace loftwick
