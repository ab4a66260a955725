// What an upload does differently for each host generation, chosen here and nowhere else:
// the form its records are built by, the store its long descriptions go to, what its
// records can hold, and whether work records carry over from record to record.
//
//   A  146-byte records built over the work record, long descriptions in extended.dat built
//      over its own; both carry on to the next run. Files below 4 GB; no record limit.
//   B  148-byte records and extended.dat records built on zero bytes. Files below 4 GB;
//      32,767 records.
//   C  124-byte records built on zero bytes, long descriptions in the area's .EXT. Files
//      below 2 GB; 32,767 records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "bbsdata/host_generation.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "upload/file_entry_form.h"
#include "upload/long_description_store.h"
#include "upload/size_figures.h"
#include "upload/upload_limits.h"
#include "upload/work_records.h"

namespace loftwick {

// Who the new records name as their uploader, and how they count file points.
struct UploaderFacts {
  FilePointRules points;
  int16_t number = 0;
  std::string name;  // the uploader's users.dat name, as it stands
};

class GenerationParts {
 public:
  explicit GenerationParts(HostGeneration generation) : generation_(generation) {}

  // The bytes of one record of the generation's .dir files.
  size_t RecordSize() const;
  // True for the generation whose records are built over work records (the first).
  bool KeepsWorkRecords() const { return generation_ == HostGeneration::kA; }
  UploadLimits Limits() const;

  // The form of the new records, built over `work.entry` when work records are kept.
  std::unique_ptr<FileEntryForm> Form(UploaderFacts uploader, const WorkRecords& work) const;
  // The store of long descriptions at `path` (the generation's, see LongDescriptionPathOf),
  // built over `work.extended` when work records are kept.
  std::unique_ptr<LongDescriptionStore> Store(FileSystem& fs, Clock& clock, std::string path,
                                              const WorkRecords& work) const;
  // The work records for the next run once `form` and `store`, made here, have done: what
  // they leave when work records are kept, else `before`.
  WorkRecords WorkRecordsAfter(FileEntryForm& form, const LongDescriptionStore& store,
                               const WorkRecords& before) const;

 private:
  const HostGeneration generation_;
};

}  // namespace loftwick
