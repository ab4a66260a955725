// What the duplicate check knows of the area's .dir file: the compact FileName of every
// record with the number of the first record that carries it, and the bytes of the last
// record. It gives every entry exactly the result of a scan of all records from record 0
// (the records the running BBS or this run appended since the last check included), in
// time that grows with the new records only.
//
// Before each check the file's stamp (size, modification time, identity) is compared with
// the one taken at the last check. A file that only grew, and still holds the last record
// seen as it was, is read from the first record not yet seen; one that shrank, was
// replaced, or changed without growing (a record rewritten in place) is read again from
// record 0. A partial record at the end is not a record. A record rewritten in place in
// the same moment as the file grows, other than the last one seen, goes unnoticed until
// the file next changes without growing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "bbsdata/records.h"
#include "platform/file_system.h"
#include "upload/duplicate_check.h"

namespace loftwick {

class DirIndex : public DuplicateCheck {
 public:
  // Looks for `found_name` among the compact FileNames of the records of `dir`, byte for
  // byte. `work` comes out as the record-by-record scan leaves its work record: the first
  // record that carries the name, else the last record of the file (what a failed read
  // left there when a read failed), and untouched when the file holds no record. Only a
  // failure to take the record count is returned; the caller ends the program on it.
  IoStatus Check(File& dir, std::string_view found_name, FileEntryRecord* work,
                 ListedCheck* result) override;

  // `record` was written to `dir` as record `number`. When it follows the records already
  // known, it is taken in at once; otherwise the next check reads it from the file.
  void NoteAppended(File& dir, int64_t number, const FileEntryRecord& record) override;

  // Records known, from record 0 on.
  int64_t known_records() const { return known_; }

 private:
  void Forget();
  bool OnlyGrewSince(const FileStamp& now, int64_t count) const;
  bool LastKnownRecordKept(File& dir, const FileStamp& now) const;
  void Learn(int64_t number, const FileEntryRecord& record);
  ListedCheck ReadNewRecords(File& dir, int64_t count, std::string_view found_name,
                             FileEntryRecord* work);

  bool stamped_ = false;  // stamp_ is the file's as of the last check
  FileStamp stamp_;
  int64_t known_ = 0;  // records 0 to known_ - 1 are in first_record_ and last_
  std::unordered_map<std::string, int64_t> first_record_;
  FileEntryRecord last_;
};

}  // namespace loftwick
