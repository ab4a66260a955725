/*
 * Turns the facts of one upload into the bytes of a .dir record. GenerationAEntryForm sets fields
 * over the work record it carries along, while LaterGenerationEntryForm passes the facts to the
 * builder for its generation. Both copy the result into built_ and return a view of it, so a view
 * must be used before the next Build. The pointer methods give just the bytes that tie a record to
 * its long description, without building the record.
 */
#include "upload/file_entry_form.h"

#include "upload/calendar.h"
#include "upload/file_names.h"
#include "upload/host_entry.h"

namespace loftwick {
namespace {

// A field of `width` bytes at `offset` of a record, cut out of a record that sets it.
template <typename Record, typename Set>
PointerField FieldOf(size_t offset, size_t width, Set set) {
  // The record type's own setter encodes the value in a scratch record, so this template needs no
  // knowledge of the byte layout. The range from offset to offset + width must lie within the
  // record.
  Record record;
  set(record);
  return {offset, std::string(reinterpret_cast<const char*>(record.data()) + offset, width)};
}

}  // namespace

PointerField FileEntryForm::LongDescriptionPointer(const LongDescriptionRef& place) const {
  return FieldOf<FileEntryRecord>(FileEntryRecord::kExtendedIndex, 4,
                                  [&](FileEntryRecord& r) { r.SetExtendedIndex(place.pointer); });
}

PointerField LaterGenerationEntryForm::LongDescriptionPointer(
    const LongDescriptionRef& place) const {
  if (generation_ == HostGeneration::kC) {
    // TextPointer and TextSize stand side by side: both in one write.
    using Record = host_c::FileEntryRecord;
    // The width runs from the first byte of TextPointer to the end of the two-byte TextSize, which
    // must therefore stand after it.
    return FieldOf<Record>(Record::kTextPointer, Record::kTextSize + 2 - Record::kTextPointer,
                           [&](Record& r) {
                             r.SetTextPointer(place.pointer);
                             r.SetTextSize(place.text_size);
                           });
  }
  using Record = host_b::FileEntryRecord;
  return FieldOf<Record>(Record::kExtendedPointer, 4,
                         [&](Record& r) { r.SetExtendedPointer(place.pointer); });
}

const GenerationAEntryForm::UploadDay& GenerationAEntryForm::UploadDayOf(const DateTime& now) {
  UploadDay& last = upload_day_;
  // The zero date a form starts with matches no real day, so the first call fills the cache. Any
  // difference counts, not just a later day: a clock set back from 1 March to 28 February also
  // renews it.
  if (now.year != last.year || now.month != last.month || now.day != last.day) {
    last = UploadDay{now.year, now.month, now.day, TodayDateText(now), 0};
    // Worked out from the text just stored, so the two fields cannot disagree: "03/01/95" gives
    // 3711.
    last.number = DayNumber(last.text);
  }
  return last;
}

std::string_view GenerationAEntryForm::Build(const EntryFacts& entry) {
  FileEntryRecord* work = &work_;
  const auto size = static_cast<uint32_t>(entry.found.size);
  work->SetBlocks(BlocksOf(size));
  work->SetLastBlockBytes(LastBlockBytesOf(size));
  work->SetFileName(PaddedFileName(entry.found.name));
  const UploadDay& day = UploadDayOf(entry.now);
  work->SetUploadDate(day.text);
  work->SetUploadDayNumber(day.number);
  work->SetFilePoints(FilePointsFor(size, points_));
  work->SetDownloads(0);
  work->SetUploaderNumber(uploader_number_);
  work->SetUploaderName(uploader_name_);
  work->SetExtendedIndex(entry.long_description.pointer);
  work->SetStatusFlags(0);
  work->SetDescription(entry.description);
  built_.assign(work->view());
  return built_;
}

std::string_view LaterGenerationEntryForm::Build(const EntryFacts& entry) {
  // Only the calendar day of entry.now is passed on; the time of day is dropped.
  const NewFileEntry facts{entry.found.name,
                           entry.found.size,
                           std::string(entry.description),
                           uploader_number_,
                           uploader_name_,
                           CalendarDate{entry.now.year, entry.now.month, entry.now.day},
                           points_};
  if (generation_ == HostGeneration::kC) {
    const auto record = BuildEntryC(
        facts, ExtTextPlace{entry.long_description.pointer, entry.long_description.text_size});
    // assign returns built_ itself, so the view refers to the member and outlives the local
    // record.
    return built_.assign(record.view());
  }
  const auto record = BuildEntryB(facts, entry.long_description.pointer);
  return built_.assign(record.view());
}

size_t LaterGenerationEntryForm::RecordSize() const {
  return generation_ == HostGeneration::kC ? host_c::FileEntryRecord::kSize
                                           : host_b::FileEntryRecord::kSize;
}

}  // namespace loftwick
