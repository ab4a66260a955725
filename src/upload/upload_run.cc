#include "upload/upload_run.h"

#include <memory>
#include <string>

#include "actlog/activity_log.h"
#include "bbsdata/record_file.h"
#include "platform/read_all.h"
#include "shared/screens.h"
#include "upload/description.h"
#include "upload/dir_index.h"
#include "upload/entry_upload.h"
#include "upload/failure_places.h"
#include "upload/listing_walk.h"

namespace loftwick {
namespace {

void ShowMissingListing(RunContext& ctx, Platform& platform) {
  MessageScreen(platform.console, ctx.list_path + " DOES NOT exist!!!");
  if (!ctx.unattended_mode) platform.console.WaitKey();
  ctx.listing_missing = true;
  ctx.listing_open = false;
}

// The UserName of users.dat record UploaderNumber; every failure ends the program.
std::string ReadUploaderName(const RunContext& ctx, Platform& platform) {
  const std::string path = ctx.data_path + "users.dat";
  std::unique_ptr<File> file;
  Require(platform.fs.Open(path, OpenMode::kRecordShared, &file), upload_place::kUsersOpen, path,
          "open");
  UserRecord user;
  Require(ReadRecord(*file, ctx.uploader_number, &user), upload_place::kUsersRead, path, "read");
  Require(file->Close(), upload_place::kUsersClose, path, "close");
  return user.UserName();
}

// What the run wrote is on disk before the .dir file is closed: first extended.dat, then
// the .dir file whose records point into it.
void CloseDirFile(RunContext& ctx, Platform& platform, const UploadSession& session) {
  if (session.extended_written) SyncExtendedDat(ctx, platform);
  Require(ctx.dir_file->Sync(), upload_place::kDirSync, ctx.dir_path, "sync");
  Require(ctx.dir_file->Close(), upload_place::kDirClose, ctx.dir_path, "close");
  ctx.dir_file.reset();
}

}  // namespace

void OpenListingFile(RunContext& ctx, Platform& platform) {
  std::unique_ptr<File> file;
  if (!platform.fs.Open(ctx.list_path, OpenMode::kReadOnly, &file).ok()) {
    ShowMissingListing(ctx, platform);
    return;
  }
  std::string text;
  Require(ReadAll(*file, &text), upload_place::kListingRead, ctx.list_path, "read");
  Require(file->Close(), upload_place::kListingClose, ctx.list_path, "close");
  ctx.listing_text = std::move(text);
  ctx.line_count = CountListingLines(ctx.listing_text);
  ctx.listing_open = true;
}

void UploadRun(RunContext& ctx, Platform& platform) {
  ListingWalk walk(ctx.listing_text, ctx.line_count);
  DirIndex index;
  UploadRun(ctx, platform, walk, index);
}

void UploadRun(RunContext& ctx, Platform& platform, EntrySource& entries,
               DuplicateCheck& duplicates) {
  ctx.activity_log =
      std::make_unique<ActivityLog>(ActivityLogSettings{ctx.logs_path, ctx.strip_log_colours});
  ctx.activity_log->Open(platform.fs, platform.clock.Now());
  UploadSession session(duplicates);
  session.uploader_name = ReadUploaderName(ctx, platform);
  ctx.files_added = 0;
  BeginScreen(platform.console);
  do {
    std::string entry_line = entries.ReadNextEntry();
    if (!entry_line.empty()) UploadEntry(ctx, platform, session, entry_line);
    if (ctx.progress) ctx.progress->EntryDone(ctx);
  } while (!entries.AtEnd());
  CloseDirFile(ctx, platform, session);
}

void CloseListingFile(RunContext& ctx) {
  ctx.listing_text.clear();
  ctx.listing_text.shrink_to_fit();
  ctx.listing_open = false;
}

}  // namespace loftwick
