// The record files a run keeps open (the .dir file, the long-description store) are
// followed by their path. The sysop, a backup script or the BBS's own maintenance may put
// another file in the place of one (`cp X.DIR X.TMP && mv X.TMP X.DIR`, a delete and the
// restore of a backup) while the run goes on; whatever was then written through the old
// handle would land in a file the BBS no longer reads. So before each use the file the
// path names is compared with the open one by identity (device and inode), and when they
// differ the path is opened again, as at the start of the run.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/clock.h"
#include "platform/file_system.h"

namespace loftwick {

// Told of each file opened again, and asked between the looks at a path that names no file.
class ReopenListener {
 public:
  virtual ~ReopenListener() = default;
  // Between two looks at a path that names no file for now: a stop asked for ends the
  // wait here.
  virtual void BetweenLooks() {}
  // `path` named another file than the one open, which is open in its place now, with
  // this identity; `created`: no file was there at all, and an empty one was made.
  virtual void Reopened(const std::string& path, uint64_t identity, bool created) {
    (void)path;
    (void)identity;
    (void)created;
  }
};

// A listener that does nothing, for runs that need not be told.
ReopenListener& QuietReopenListener();

// A file that is deleted to be restored from a backup is missing for a moment: the path is
// looked at again every kRestoreLookMs for up to kRestoreWaitMs before a new empty file is
// made in its place (as the start of a run makes a missing one), so that the records of
// the run go into the restored file rather than into one the restore then covers.
inline constexpr int kRestoreLookMs = 100;
inline constexpr int kRestoreWaitMs = 3000;

// Makes `*file`, opened by `path` for appending records, the file `path` names now. When
// it names the open file (or cannot be looked at: the open file is kept), nothing changes;
// when it names another one, that is opened (OpenOrCreateRecordFile: the same rules as at
// the start), the old one is put on disk and closed, `*reopened` is set and `listener` is
// told. A failure to open the new one is returned, and the old one stays open.
// `*open_identity` is the open file's identity, which stays what it is whatever becomes of
// the path: 0 until it is known, when it is taken from the file once. One look at the path
// is then all a call costs while nothing was replaced.
IoStatus FollowPath(FileSystem& fs, Clock& clock, const std::string& path, ReopenListener& listener,
                    std::unique_ptr<File>* file, uint64_t* open_identity, bool* reopened);

}  // namespace loftwick
