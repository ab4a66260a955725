// How an upload run finds out whether the area's .dir file already holds a name.
#pragma once

#include <cstdint>
#include <string_view>

#include "bbsdata/records.h"
#include "platform/file_system.h"

namespace loftwick {

enum class ListedCheck {
  kNotListed,   // no record carries the name
  kListed,      // a record carries it
  kUnreadable,  // a record the scan reaches could not be read: the entry is not added
};

class DuplicateCheck {
 public:
  virtual ~DuplicateCheck() = default;
  // Looks for `found_name` among the compact FileNames of the records of `dir`, leaving in
  // `work` what a scan of every record from record 0 leaves in its work record, when the
  // check keeps work records (the first generation's; `work` may be null for the others,
  // and for a caller that wants no work record).
  // Only a failure to take the record count is returned; the caller ends the program on it.
  virtual IoStatus Check(File& dir, std::string_view found_name, FileEntryRecord* work,
                         ListedCheck* result) = 0;
  // False only when the last Check found the file exactly as this run's own last append,
  // or the check before, left it, and that look proved that any change would show: no
  // other program wrote to it in between. True whenever that cannot be told.
  virtual bool LastCheckSawOtherWrites() const { return true; }
  // True only when the last Check saw no other writes and the kernel's notices stand
  // behind that look (FileStamp::watched): nothing, not even a rename over the file or
  // its removal, touched the file since this run's own last look at it.
  virtual bool LastCheckSawNothingMoveTheFile() const { return false; }
  // As Check, except that the record whose name it found may be left to be read into
  // `work` later, while the kernel's notices prove that the file stays as the check saw
  // it: the next check reads it first when it finds the file changed, and SettleWork reads
  // it at once. So `work` must stay valid until then (the upload's own work record), and
  // is whole only after SettleWork; call it before the work record is used other than by
  // a check. This default leaves nothing.
  virtual IoStatus CheckLeavingWork(File& dir, std::string_view found_name, FileEntryRecord* work,
                                    ListedCheck* result) {
    return Check(dir, found_name, work, result);
  }
  virtual void SettleWork(File& dir) { (void)dir; }
  // An entry listed as `listed_name` is to be checked once its file was searched for,
  // which then gives the found name (the same in upper case, for a DOS name): a check that
  // keeps its names may start bringing what it will read into the cache.
  virtual void Expect(std::string_view listed_name) { (void)listed_name; }
  // Puts into `work` the work record as the last check found it: where another file was
  // opened in the place of the one checked, the check is made again from there.
  // `held_before` is what `work` held before that Check.
  virtual void RestoreWork(const FileEntryRecord& held_before, FileEntryRecord* work) const {
    *work = held_before;
  }
  // A record was found changed although the file's stamp did not tell (another program
  // wrote between this run's append and its look right after it): the next Check reads the
  // file again.
  virtual void ReadAgainAtNextCheck() {}
  // `record`, its whole bytes, was written to `dir` as record `number`; `before` is the
  // file's stamp as it stood just before the write (null when it could not be taken).
  virtual void NoteAppended(File& dir, int64_t number, std::string_view record,
                            const FileStamp* before) = 0;
  // The same, with `after`, the file's stamp taken right after the write (null when it
  // could not be taken): the check need not look at the file again.
  virtual void NoteAppended(File& dir, int64_t number, std::string_view record,
                            const FileStamp* before, const FileStamp* after) {
    (void)after;
    NoteAppended(dir, number, record, before);
  }
};

}  // namespace loftwick
