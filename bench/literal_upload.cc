/*
 * Walks a listing and, for each entry line with text, either passes the file over or adds a record
 * for it to the .dir file. LiteralUploadRun opens the log, reads the uploader's name once and
 * drives the loop; LiteralUploadEntry finds the file, scans for a duplicate, fills the record and
 * appends it. The scan reads into ctx.entry_work, the same record that is then filled, so the
 * check has to come before the filling. ctx.dir_file must be open at the start and is closed and
 * reset at the end.
 */
#include "literal_upload.h"

#include <memory>
#include <string>

#include "actlog/activity_log.h"
#include "bbsdata/record_file.h"
#include "bench_places.h"
#include "control/screens.h"
#include "full_scan.h"
#include "upload/calendar.h"
#include "upload/description.h"
#include "upload/entry_upload.h"
#include "upload/file_names.h"
#include "upload/size_figures.h"

namespace loftwick {
namespace {

// The screen lines of an entry, as the program shows them.
constexpr int kFoundRow = 10;
constexpr int kDecisionRow = 12;
constexpr size_t kDecisionRowBlanks = 91;
constexpr size_t kFoundLineTrailingBlanks = 57;

void WriteIn(Console& console, uint8_t colour, std::string_view text) {
  console.SetColour(colour);
  console.Write(text);
}

void BlankDecisionRow(Console& console) {
  console.SetCursor(1, kDecisionRow);
  console.Write(std::string(kDecisionRowBlanks, ' '));
  // Writing the blanks moved the cursor, so it goes back to column 1 for the text that follows.
  console.SetCursor(1, kDecisionRow);
}

void ShowDecision(Console& console, std::string_view name, std::string_view middle,
                  std::string_view place) {
  BlankDecisionRow(console);
  WriteIn(console, kLightRed, name);
  WriteIn(console, kLightBlue, middle);
  WriteIn(console, kYellow, place);
}

void HoldDecision(const RunContext& ctx, Platform& platform) {
  // Flushed before the pause, so that the decision can be read while the run waits.
  platform.console.Flush();
  platform.clock.Pause(ctx.pause_milliseconds);
}

void ShowFoundLine(const RunContext& ctx, Console& console, std::string_view entry_name) {
  console.SetCursor(1, kFoundRow);
  WriteIn(console, kLightBlue, "Found ");
  WriteIn(console, kLightRed, entry_name);
  WriteIn(console, kLightBlue, " in ");
  // This row is not blanked first, so the trailing blanks cover what a longer line of the entry
  // before left behind.
  WriteIn(console, kYellow, ctx.list_path + std::string(kFoundLineTrailingBlanks, ' '));
  console.SetCursor(1, kFoundRow);
}

void ShowUploadingLine(const RunContext& ctx, Console& console, std::string_view found_name) {
  BlankDecisionRow(console);
  WriteIn(console, kLightBlue, "Uploading ");
  WriteIn(console, kLightRed, found_name);
  WriteIn(console, kLightBlue, " to ");
  WriteIn(console, kYellow, ctx.plain_area_name);
}

// True when a record carries the name (the line says so) or a record cannot be read.
bool IsAlreadyListed(RunContext& ctx, Platform& platform, std::string_view entry_name,
                     std::string_view found_name) {
  int64_t count = 0;
  Require(CountRecords(*ctx.dir_file, FileEntryRecord::kSize, &count), bench_place::kDirCount,
          ctx.dir_path, "size");
  if (count == 0) return false;
  ListedCheck result = FullScan(*ctx.dir_file, count, found_name, &ctx.entry_work);
  if (result == ListedCheck::kNotListed) return false;
  if (result == ListedCheck::kListed) {
    ShowDecision(platform.console, entry_name, " already exists in ",
                 ctx.area.AreaPath() + " File Listing");
    HoldDecision(ctx, platform);
  }
  // An unreadable record also ends here, but with no line on the screen: the entry is passed over
  // because a duplicate cannot be ruled out.
  return true;
}

void FillFileEntryRecord(RunContext& ctx, Platform& platform, std::string_view uploader_name,
                         const FoundFile& found) {
  // After a scan this still holds the last record read, so whatever is not set below keeps that
  // record's bytes.
  FileEntryRecord& record = ctx.entry_work;
  record.SetBlocks(BlocksOf(found.size));
  record.SetLastBlockBytes(LastBlockBytesOf(found.size));
  record.SetFileName(PaddedFileName(found.name));
  ShowUploadingLine(ctx, platform.console, found.name);
  WriteUploadLine(ctx, found.name, found.size);
  ++ctx.files_added;
  const std::string date = TodayDateText(platform.clock.Now());
  record.SetUploadDate(date);
  // Taken from the same date text as the upload date, so the two agree even when midnight passes
  // during the entry.
  record.SetUploadDayNumber(DayNumber(date));
  const FilePointRules rules{ctx.bbs_config.UseFilePoints(), ctx.bbs_config.KbPerFilePoint(),
                             ctx.min_file_points};
  record.SetFilePoints(FilePointsFor(found.size, rules));
  record.SetDownloads(0);
  record.SetUploaderNumber(static_cast<uint16_t>(ctx.uploader_number));
  record.SetUploaderName(std::string(uploader_name));
  record.SetExtendedIndex(-1);
  record.SetStatusFlags(0);
  record.SetDescription("");
}

std::string ReadUploaderName(const RunContext& ctx, Platform& platform) {
  const std::string path = ctx.data_path + "users.dat";
  std::unique_ptr<File> file;
  Require(platform.fs.Open(path, OpenMode::kRecordShared, &file), bench_place::kUsersOpen, path,
          "open");
  UserRecord user;
  // The uploader's number serves directly as the record number, with no offset.
  Require(ReadRecord(*file, ctx.uploader_number, &user), bench_place::kUsersRead, path, "read");
  Require(file->Close(), bench_place::kUsersClose, path, "close");
  return user.UserName();
}

}  // namespace

void LiteralUploadEntry(RunContext& ctx, Platform& platform, std::string_view uploader_name,
                        std::string_view entry_line) {
  const std::string entry_name = EntryNameOf(entry_line);
  ShowFoundLine(ctx, platform.console, entry_name);
  FoundFile found;
  // Any failure of FindFile takes this branch, not only a missing file.
  if (!platform.fs.FindFile(ctx.area.AreaPath() + entry_name, &found).ok()) {
    ShowDecision(platform.console, entry_name, " does not exist in ", ctx.area.AreaPath());
    HoldDecision(ctx, platform);
    return;
  }
  // The listing's spelling is only shown on the screen; the records are compared with the name the
  // file system reported.
  if (IsAlreadyListed(ctx, platform, entry_name, found.name)) return;
  FillFileEntryRecord(ctx, platform, uploader_name, found);
  BuildDescription(ctx, platform, entry_line);
  int64_t number = 0;
  Require(AppendRecord(*ctx.dir_file, ctx.entry_work, &number), bench_place::kDirAppend,
          ctx.dir_path, "write");
}

void LiteralUploadRun(RunContext& ctx, Platform& platform, ReopeningWalk& walk) {
  OpenActivityLog(ctx, platform);
  const std::string uploader_name = ReadUploaderName(ctx, platform);
  ctx.files_added = 0;
  BeginScreen(platform.console);
  do {
    std::string entry_line = walk.ReadNextEntry();
    // The body runs before AtEnd is first asked, so even the first read may yield no text, and
    // that is skipped here.
    if (!entry_line.empty()) LiteralUploadEntry(ctx, platform, uploader_name, entry_line);
  } while (!walk.AtEnd());
  // Sync and close share one failure place; the last argument tells them apart in the report.
  Require(ctx.dir_file->Sync(), bench_place::kDirClose, ctx.dir_path, "sync");
  Require(ctx.dir_file->Close(), bench_place::kDirClose, ctx.dir_path, "close");
  ctx.dir_file.reset();
}

}  // namespace loftwick
