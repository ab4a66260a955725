// What the duplicate check knows of the area's .dir file: the FileName field of every
// record, the compact FileName of each with the number of the first record that carries
// it, and the bytes of the last record. It gives every entry exactly the result of a scan
// of all records from record 0 at that moment, and leaves the work record as that scan
// leaves it, whatever the running BBS wrote meanwhile.
//
// It trusts what it holds only while the file's stamp (size, modification and change
// times, identity, the kernel's notices of changes) is the one taken when it last read
// the file, or right after this run's own last append, and that stamp proved that any
// later change would show in it (see FileStamp::later_changes_show: a change within the
// same step of coarse time stamps leaves no trace but a notice, where the kernel keeps
// them). Any other stamp means the file is read again from record 0: the
// FileName fields are compared with those held, and the index is built anew from the
// first one that differs. A run that nobody else writes beside thus reads the file once;
// every change by another program costs one more read of it. While the kernel's notices
// stand behind the stamp, a name found costs no read at all: the record that carries it,
// which only the work record wants, is read when the work record is next wanted whole
// (CheckLeavingWork, SettleWork).
//
// What remains unseen: a record another program rewrites in place in the moment between
// the look before this run's own append (the one right after the long description was
// stored, where there was one) and the look right after it (a few microseconds), since
// the stamp then changes for the append anyway.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string_view>
#include <vector>

#include "bbsdata/records.h"
#include "platform/file_system.h"
#include "upload/duplicate_check.h"
#include "upload/first_record_table.h"

namespace loftwick {

// The later generations' .dir records are of other sizes (`record_size`), with the same
// 12-character FileName at offset 0; their records are built on zero bytes, so for them the
// scan keeps no work record and `work` is left as it is. Whoever makes the index says which.
class DirIndex : public DuplicateCheck {
 public:
  // The first generation's records, with the work record kept.
  DirIndex() : DirIndex(FileEntryRecord::kSize, true) {}
  // Work records are the first generation's records: only records of their size can be
  // kept in one.
  DirIndex(size_t record_size, bool keeps_work)
      : record_size_(record_size),
        keeps_work_(keeps_work && record_size == FileEntryRecord::kSize) {}
  DirIndex(const DirIndex&) = delete;
  DirIndex& operator=(const DirIndex&) = delete;

  // Looks for `found_name` among the compact FileNames of the records of `dir`, byte for
  // byte. `work` comes out as the record-by-record scan leaves its work record: the first
  // record that carries the name, else the last record of the file (what a failed read
  // left there when a read failed), and untouched when the file holds no record; the first
  // may be left to SettleWork (see DuplicateCheck::SettleWork). Only a failure to take the
  // record count is returned; the caller ends the program on it.
  IoStatus Check(File& dir, std::string_view found_name, FileEntryRecord* work,
                 ListedCheck* result) override;
  IoStatus CheckLeavingWork(File& dir, std::string_view found_name, FileEntryRecord* work,
                            ListedCheck* result) override;

  // `record` was written to `dir` as record `number`, the file's stamp being `before` just
  // before the write. When nothing else changed the file since the last check, the record
  // is taken in at once; otherwise the next check reads the file again.
  void NoteAppended(File& dir, int64_t number, std::string_view record,
                    const FileStamp* before) override;
  // The same with the stamp the append took right after its write, in place of a look of
  // its own.
  void NoteAppended(File& dir, int64_t number, std::string_view record, const FileStamp* before,
                    const FileStamp* after) override;

  bool LastCheckSawOtherWrites() const override { return saw_other_writes_; }
  bool LastCheckSawNothingMoveTheFile() const override {
    return !saw_other_writes_ && stamp_.watched;
  }
  void ReadAgainAtNextCheck() override { trusted_ = false; }
  // A name found while the kernel's notices stand behind the look costs no read: the
  // record that carries it is read into the work record only when the next check finds
  // the file changed, or here.
  void SettleWork(File& dir) override;
  // Asks for the slot of the name in upper case in the table of first records.
  void Expect(std::string_view listed_name) override;
  void RestoreWork(const FileEntryRecord& held_before, FileEntryRecord* work) const override;

  // Records known, from record 0 on.
  int64_t known_records() const { return static_cast<int64_t>(names_.size()); }

  // A compact FileName (at most the field's 12 bytes), made without a string of its own.
  struct CompactName {
    std::array<char, FileEntryRecord::kFileNameWidth> bytes{};
    uint8_t size = 0;
    bool made = true;  // in a block read: made before the block was learnt
    std::string_view view() const { return {bytes.data(), size}; }
  };

 private:
  using NameField = std::array<uint8_t, FileEntryRecord::kFileNameWidth + 1>;

  void Forget();
  // Check, with `may_leave`: CheckLeavingWork.
  IoStatus CheckAs(File& dir, std::string_view found_name, FileEntryRecord* work,
                   ListedCheck* result, bool may_leave);
  // Reads record `number`, into `work` when the scan keeps one; false when it cannot.
  bool ReadInto(File& dir, int64_t number, FileEntryRecord* work) const;
  bool Trusts(const FileStamp& now) const { return trusted_ && now.SameState(stamp_); }
  bool TakesIn(int64_t number, const FileStamp* before) const;
  void Learn(const uint8_t* record, const CompactName& compact);
  // Makes block_names_ for the `whole` records of `block`, record `first` the first.
  void NameBlock(const uint8_t* block, size_t whole, int64_t first);
  void KeepFirst(size_t count);
  // Reads records 0 to `count` - 1 and brings the index in line with them; false when a
  // read failed or the file was cut meanwhile. `last_` then holds the last record read.
  bool ReadAgain(File& dir, int64_t count, bool* read_any);
  // With `defer`, a found name's record is left to SettleWork rather than read.
  ListedCheck Look(File& dir, std::string_view found_name, bool complete, bool read_any,
                   FileEntryRecord* work, bool defer);
  void LeaveToRead(int64_t number, File& dir, FileEntryRecord* work);
  // Reads the record left to be read into the work record it was found for; true when one
  // was read.
  bool ReadWhatWasLeft(File& dir);

  // stamp_ was taken when the records held were exactly the file's, and proved that any
  // later change shows in the stamp.
  bool trusted_ = false;
  FileStamp stamp_;
  bool saw_other_writes_ = true;
  // The FileName field of records 0 to known - 1; a deque, which grows by blocks where a
  // vector would copy the 1.3 MB of 100,000 names into room for twice as many.
  std::deque<NameField> names_;
  FirstRecordTable first_record_;         // by compact FileName
  std::vector<CompactName> block_names_;  // of the block being learnt
  FileEntryRecord last_;                  // the last record read, when the scan keeps a work record
  // The record a check found the name in and left to be read, and the work record it is
  // for; -1: none.
  int64_t left_record_ = -1;
  FileEntryRecord* left_for_ = nullptr;
  // The last check began by reading the record left: what the work record held then.
  bool read_left_at_start_ = false;
  FileEntryRecord work_at_start_;
  const size_t record_size_;
  const bool keeps_work_;
};

}  // namespace loftwick
