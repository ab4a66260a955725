// The duplicate check exactly as the host's design lays it out: for every entry, the
// records of the .dir file from record 0 on, each with its own positioning and read into
// the work record, until one carries the found name in its compact form. The benchmark's
// literal port runs it in place of the program's index of the .dir file.
#pragma once

#include <string_view>

#include "bbsdata/records.h"
#include "platform/file_system.h"
#include "upload/duplicate_check.h"

namespace loftwick {

// Scans records 0 to `record_count` - 1 of `dir`. `work` holds the last record read: the
// one that carries the name, or the file's last record, or what it held before when a
// read failed or there was no record. Record numbers are not limited to 16 bits.
ListedCheck FullScan(File& dir, int64_t record_count, std::string_view found_name,
                     FileEntryRecord* work);

// The duplicate check as the host's design has it: the record count, then every record
// read from record 0 for every entry; nothing is remembered between entries.
class FullScanCheck : public DuplicateCheck {
 public:
  IoStatus Check(File& dir, std::string_view found_name, FileEntryRecord* work,
                 ListedCheck* result) override;
  void NoteAppended(File&, int64_t, std::string_view, const FileStamp*) override {}
};

}  // namespace loftwick
