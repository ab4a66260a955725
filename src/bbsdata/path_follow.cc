#include "bbsdata/path_follow.h"

namespace loftwick {
namespace {

// The stamp of what `path` names, looked at again while it names no file, for as long as
// a restore may take.
IoStatus StampAfterRestore(FileSystem& fs, Clock& clock, const std::string& path,
                           ReopenListener& listener, FileStamp* stamp) {
  IoStatus status = fs.StampOf(path, stamp);
  for (int waited = 0; status.code == kDosFileNotFound && waited < kRestoreWaitMs;
       waited += kRestoreLookMs) {
    listener.BetweenLooks();
    clock.Pause(kRestoreLookMs);
    status = fs.StampOf(path, stamp);
  }
  return status;
}

}  // namespace

ReopenListener& QuietReopenListener() {
  static ReopenListener quiet;
  return quiet;
}

IoStatus FollowPath(FileSystem& fs, Clock& clock, const std::string& path, ReopenListener& listener,
                    std::unique_ptr<File>* file, uint64_t* open_identity, bool* reopened) {
  *reopened = false;
  if (*open_identity == 0) {
    FileStamp open_stamp;
    if (!(*file)->Stamp(&open_stamp).ok()) return IoStatus::Ok();
    *open_identity = open_stamp.identity;
  }
  FileStamp named;
  IoStatus status = StampAfterRestore(fs, clock, path, listener, &named);
  const bool missing = status.code == kDosFileNotFound;
  // A path that cannot be looked at (a directory of it gone, no permission) says nothing
  // of the open file: it is kept.
  if (!status.ok() && !missing) return IoStatus::Ok();
  if (status.ok() && named.identity == *open_identity) return IoStatus::Ok();

  std::unique_ptr<File> opened;
  status = fs.Open(path, OpenMode::kAppendedRecords, &opened);
  const bool created = status.code == kDosFileNotFound;
  if (created) status = fs.Create(path, &opened);
  if (!status.ok()) return status;
  // What this run wrote to the old file is kept there as well as it can be: it may still
  // be named by another path (the sysop's X.BAK).
  (void)(*file)->Sync();
  (void)(*file)->Close();
  *file = std::move(opened);
  *reopened = true;
  FileStamp now;
  *open_identity = (*file)->Stamp(&now).ok() ? now.identity : 0;
  listener.Reopened(path, *open_identity != 0 ? *open_identity : named.identity, created);
  return IoStatus::Ok();
}

}  // namespace loftwick
