// What the entry upload tells about each entry as it goes: the engine reports, and the
// screens (program control) decide what is drawn and how long a decision stays.
#pragma once

#include <cstdint>
#include <string_view>

#include "bbsdata/records.h"
#include "upload/description.h"
#include "upload/long_description_store.h"

namespace loftwick {

// A file record the upload appended to the .dir file, as it was written: its bytes, in the
// host generation's layout.
struct AppendedRecord {
  int64_t number = 0;                   // its record number, 0 for the file's first
  std::string_view found_name;          // the name as the directory search reported it
  uint32_t size = 0;                    // the file's size in bytes
  std::string_view record;              // the record's bytes
  const DescriptionLines& lines;        // its extended lines (its description is the record's)
  LongDescriptionRef long_description;  // where the extended lines were stored, if anywhere
};

// A record of this run that another program's write covered, kept all the same: appended
// again (its number changes), or its long description stored again (the record points
// at the new place; `old_number` and `number` are then the same).
struct RecordKeptAgain {
  std::string_view found_name;
  int64_t old_number = 0;
  int64_t number = 0;
  bool long_description_moved = false;
  LongDescriptionRef long_description;  // where its text stands now, when it moved
};

class UploadReport {
 public:
  virtual ~UploadReport() = default;
  // The entry's file is looked for in the area's directory.
  virtual void Found(std::string_view entry_name) = 0;
  // No ordinary file of that name is there.
  virtual void Missing(std::string_view entry_name) = 0;
  // A record of the .dir file already carries the name.
  virtual void AlreadyListed(std::string_view entry_name) = 0;
  // The file is being added, under the name the search reported.
  virtual void Uploading(std::string_view found_name) = 0;
  // The file's record is in the .dir file. For a report of what was done; the screen
  // has nothing to show for it.
  virtual void Appended(const AppendedRecord&) {}
  // A record appended before was covered by another program and is kept again; for the
  // report too, which then tells the record where it stands now.
  virtual void KeptAgain(const RecordKeptAgain&) {}
  // The line cannot name a file (a comment, a rule): it is passed over. Nothing is shown
  // for it and nothing waits.
  virtual void NotAFileLine(std::string_view /*entry_line*/) {}
  // The file is too large for the host's records (`limit_text`: "4 GB"): it is passed over.
  virtual void TooLarge(std::string_view entry_name, std::string_view limit_text) = 0;
  // The area's .dir file holds as many records as the host's can: the file is passed over.
  virtual void AreaFull(std::string_view entry_name, int64_t record_limit) = 0;
};

}  // namespace loftwick
