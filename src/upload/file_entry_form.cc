#include "upload/file_entry_form.h"

#include "upload/calendar.h"
#include "upload/file_names.h"

namespace loftwick {

void GenerationAEntryForm::Fill(const EntryFacts& entry, FileEntryRecord* work) const {
  const uint32_t size = entry.found.size;
  work->SetBlocks(BlocksOf(size));
  work->SetLastBlockBytes(LastBlockBytesOf(size));
  work->SetFileName(PaddedFileName(entry.found.name));
  const std::string date = TodayDateText(entry.now);
  work->SetUploadDate(date);
  work->SetUploadDayNumber(DayNumber(date));
  work->SetFilePoints(FilePointsFor(size, points_));
  work->SetDownloads(0);
  work->SetUploaderNumber(uploader_number_);
  work->SetUploaderName(uploader_name_);
  work->SetExtendedIndex(entry.long_description.pointer);
  work->SetStatusFlags(0);
  work->SetDescription(entry.description);
}

}  // namespace loftwick
