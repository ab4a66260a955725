/*
 * Every choice here turns on the one generation value given at construction. An upload gets its
 * entry form and its long description store from here, lets both do their work, and then passes
 * them back so that the work records for the next run can be taken from them. The work records
 * handed in are read only for the first generation; the other two start without them.
 */
#include "upload/generation_parts.h"

#include "bbsdata/host_area.h"
#include "upload/ext_file.h"
#include "upload/extended_dat.h"

namespace loftwick {
namespace {

// The third generation's .dir files hold at most 32,767 records, as do the second's (its
// scans count in 16-bit signed numbers); the first generation's are not limited.
constexpr int64_t kLaterGenerationRecordLimit = 32767;

}  // namespace

size_t GenerationParts::RecordSize() const {
  return DirRecordSize(generation_);
}

// The size limit is the first size refused, since IsTooLargeFor compares with >=: for the third
// generation 2147483647 passes and 2147483648 does not.
UploadLimits GenerationParts::Limits() const {
  switch (generation_) {
    case HostGeneration::kA:
      return UploadLimits{};
    case HostGeneration::kB:
      // Only the record limit is named, so the size limit keeps the default that the first
      // generation has too.
      return UploadLimits{.record_limit = kLaterGenerationRecordLimit};
    case HostGeneration::kC:
      break;
  }
  // A signed 32-bit FileSize.
  return UploadLimits{uint64_t{1} << 31, "2 GB", kLaterGenerationRecordLimit};
}

std::unique_ptr<FileEntryForm> GenerationParts::Form(UploaderFacts uploader,
                                                     const WorkRecords& work) const {
  if (KeepsWorkRecords()) {
    return std::make_unique<GenerationAEntryForm>(uploader.points,
                                                  static_cast<uint16_t>(uploader.number),
                                                  std::move(uploader.name), work.entry);
  }
  // One form class serves both later generations, so it has to be told which of the two record
  // layouts to build.
  return std::make_unique<LaterGenerationEntryForm>(generation_, uploader.points, uploader.number,
                                                    std::move(uploader.name));
}

std::unique_ptr<LongDescriptionStore> GenerationParts::Store(FileSystem& fs, Clock& clock,
                                                             std::string path,
                                                             const WorkRecords& work) const {
  switch (generation_) {
    case HostGeneration::kA:
      return std::make_unique<ExtendedDat>(fs, clock, std::move(path), work.extended);
    case HostGeneration::kB:
      return ExtendedDat::OnZeroBytes(fs, clock, std::move(path));
    case HostGeneration::kC:
      break;
  }
  return std::make_unique<ExtFile>(fs, clock, std::move(path));
}

WorkRecords GenerationParts::WorkRecordsAfter(FileEntryForm& form,
                                              const LongDescriptionStore& store,
                                              const WorkRecords& before) const {
  const FileEntryRecord* entry = form.WorkRecord();
  const ExtendedDescRecord* extended = store.WorkRecord();
  // The two records are replaced together or not at all: if either side has none to give, the
  // earlier pair stands, and an entry is never paired with an extended record of another run.
  if (!KeepsWorkRecords() || entry == nullptr || extended == nullptr) return before;
  return {*entry, *extended};
}

}  // namespace loftwick
