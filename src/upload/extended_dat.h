// extended.dat, DataPath + "extended.dat": the long descriptions of every area, one
// 459-byte record (nine counted strings of 50) per file record that has them. ExtendedDat
// is its one owner for an upload run: it opens the file at the first long description
// (creating it when missing), keeps it open with the deny-none record mode, and closes it
// at the end of the run. Before each record it makes sure the path still names the file open
// (FollowPath), and opens it again when another stands there; where the kernel's notices
// prove that nothing touched the file since this run's last append to it, neither the path
// nor the length is looked at again.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "bbsdata/records.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "upload/long_description_store.h"
#include "upload/store_append_stamp.h"

namespace loftwick {

class ExtendedDat : public LongDescriptionStore {
 public:
  // `work` is the work record as the previous run left it: lines 5 to 9 and the bytes
  // after a shorter line keep what it held.
  ExtendedDat(FileSystem& fs, Clock& clock, std::string path, const ExtendedDescRecord& work)
      : fs_(fs), clock_(clock), path_(std::move(path)), work_(work) {}

  // The second generation's EXTENDED.DAT, the same file: each record is built on zero bytes
  // from the long description's lines (host_entry.h), and a description whose first line
  // is empty stores nothing (the file record points nowhere, -1).
  static std::unique_ptr<ExtendedDat> OnZeroBytes(FileSystem& fs, Clock& clock, std::string path) {
    auto store = std::make_unique<ExtendedDat>(fs, clock, std::move(path), ExtendedDescRecord{});
    store->on_zero_bytes_ = true;
    return store;
  }

  // Puts lines 1 to 4 into the work record and appends it after the last whole record
  // counted as the file stands now; the file record points at the record number it landed
  // on. A failed open or count is the IoFailureStop (an existing file that cannot be opened
  // is never replaced). A write that fails or is cut short is passed over, and the file
  // record points nowhere (-1): a slot that holds nothing, or a part of the record that the
  // next one covers, would otherwise show another file's lines once that one lands there.
  LongDescriptionRef Store(const DescriptionLines& lines) override;
  const StoredText& LastStored() const override { return last_stored_; }
  bool ReadAt(int64_t offset, size_t count, std::string* out) override;
  // The record's bytes appended again after the last whole record, as Store appends.
  LongDescriptionRef StoreAgain(StoredText* text) override;
  // Syncs and closes the file when a record was stored; failures are passed over.
  void Finish() override;

  bool LookedAfterLastStore() const override { return after_append_.taken(); }

  const ExtendedDescRecord& work_record() const { return work_; }
  const ExtendedDescRecord* WorkRecord() const override {
    return on_zero_bytes_ ? nullptr : &work_;
  }

 private:
  FileSystem& fs_;
  Clock& clock_;
  const std::string path_;
  ExtendedDescRecord work_;
  bool on_zero_bytes_ = false;
  std::unique_ptr<File> file_;
  uint64_t identity_ = 0;  // the open file's, once it was followed
  StoreAppendStamp after_append_;
  StoredText last_stored_;
};

}  // namespace loftwick
