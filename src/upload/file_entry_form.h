// How a new file record is laid out for the host: what goes into which field of the
// work record. The entry upload gathers what the record says; the form writes it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "bbsdata/host_generation.h"
#include "bbsdata/records.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "upload/long_description_store.h"
#include "upload/size_figures.h"

namespace loftwick {

// What a new file record says.
struct EntryFacts {
  FoundFile found;               // the name as the directory search reports it, and the size
  DateTime now;                  // when the entry was taken
  std::string_view description;  // the text's owner outlives the record's build
  LongDescriptionRef long_description;
};

// The field of a file record that says where its long description stands: its offset in
// the record and its bytes for one place.
struct PointerField {
  size_t offset = 0;
  std::string bytes;
};

class FileEntryForm {
 public:
  virtual ~FileEntryForm() = default;
  // The whole bytes of the new record for `entry`, in the generation's layout. They stay
  // until the next Build: the form keeps them, so that no string is made for each record.
  virtual std::string_view Build(const EntryFacts& entry) = 0;
  // The work record new records are built over, which the duplicate check leaves as its
  // scan leaves it; null for a form that builds every record on zero bytes.
  virtual FileEntryRecord* WorkRecord() { return nullptr; }
  // The bytes of one record of the .dir file.
  virtual size_t RecordSize() const { return FileEntryRecord::kSize; }
  // The pointer field for a long description stored at `place` (ExtendedIndex; the later
  // generations' own fields).
  virtual PointerField LongDescriptionPointer(const LongDescriptionRef& place) const;
};

// The 146-byte record: the padded name, blocks and last block bytes, MM/DD/YY and its day
// number, file points, the uploader. It is built in the work record, carried from entry to
// entry (and, by whoever makes the form, from run to run).
class GenerationAEntryForm : public FileEntryForm {
 public:
  // `work` is the work record as the previous run left it.
  GenerationAEntryForm(FilePointRules points, uint16_t uploader_number, std::string uploader_name,
                       const FileEntryRecord& work = FileEntryRecord{})
      : points_(points),
        uploader_number_(uploader_number),
        uploader_name_(std::move(uploader_name)),
        work_(work) {}
  // Sets every field of the work record from `entry` and gives its bytes. The bytes no
  // field covers keep what the work record held: those of the record the duplicate check
  // read last.
  std::string_view Build(const EntryFacts& entry) override;
  FileEntryRecord* WorkRecord() override { return &work_; }
  const FileEntryRecord& work_record() const { return work_; }

 private:
  // The upload date's text and day number of the day the last record was built on: the
  // entries of a run made on one day take them from here.
  struct UploadDay {
    int year = 0;
    int month = 0;
    int day = 0;
    std::string text;
    int16_t number = 0;
  };
  const UploadDay& UploadDayOf(const DateTime& now);

  const FilePointRules points_;
  const uint16_t uploader_number_;
  const std::string uploader_name_;  // UserName of the uploader's users.dat record
  FileEntryRecord work_;
  UploadDay upload_day_;
  // The bytes of the record built last: the work record goes on changing with the
  // duplicate check's reads, while the record built stays as it was built.
  std::string built_;
};

// The records of the later generations (host_entry.h): the second generation's 148
// bytes or the third's 124, each built on zero bytes.
class LaterGenerationEntryForm : public FileEntryForm {
 public:
  LaterGenerationEntryForm(HostGeneration generation, FilePointRules points,
                           int16_t uploader_number, std::string uploader_name)
      : generation_(generation),
        points_(points),
        uploader_number_(uploader_number),
        uploader_name_(std::move(uploader_name)) {}
  std::string_view Build(const EntryFacts& entry) override;
  size_t RecordSize() const override;
  PointerField LongDescriptionPointer(const LongDescriptionRef& place) const override;

 private:
  const HostGeneration generation_;
  const FilePointRules points_;
  const int16_t uploader_number_;
  const std::string uploader_name_;
  std::string built_;  // the bytes of the record built last
};

}  // namespace loftwick
