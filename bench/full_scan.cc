/*
 * Looks a name up by linear search: Check counts the records afresh on each call, and FullScan
 * stops at the first match or failed read.
 */
#include "full_scan.h"

#include "bbsdata/record_file.h"
#include "upload/file_names.h"

namespace loftwick {

ListedCheck FullScan(File& dir, int64_t record_count, std::string_view found_name,
                     FileEntryRecord* work) {
  FileEntryRecord unwanted;  // for a caller that wants no work record
  if (work == nullptr) work = &unwanted;
  for (int64_t number = 0; number < record_count; ++number) {
    if (!ReadRecord(dir, number, work).ok()) return ListedCheck::kUnreadable;
    // The found name must already be compact; only the stored one is converted here.
    if (CompactFileName(work->FileName()) == found_name) return ListedCheck::kListed;
  }
  return ListedCheck::kNotListed;
}

IoStatus FullScanCheck::Check(File& dir, std::string_view found_name, FileEntryRecord* work,
                              ListedCheck* result) {
  int64_t count = 0;
  IoStatus status = CountRecords(dir, FileEntryRecord::kSize, &count);
  if (!status.ok()) return status;
  *result = FullScan(dir, count, found_name, work);
  // Ok even when a record could not be read: that shows only as kUnreadable in `result`.
  return IoStatus::Ok();
}

}  // namespace loftwick
