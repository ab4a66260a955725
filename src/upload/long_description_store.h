// Where the text of a description that does not fit on the record's one line goes: the
// store appends it and tells where it went, for the file record to point at.
#pragma once

#include <cstdint>
#include <string>

#include "bbsdata/path_follow.h"
#include "bbsdata/records.h"
#include "upload/description.h"

namespace loftwick {

// Where a long description was stored: a record number (extended.dat), or none (-1).
// A description the store could not write whole is not pointed at: `lost` says so, and
// the file record keeps its one line.
struct LongDescriptionRef {
  int32_t pointer = -1;
  bool lost = false;
  int16_t text_size = 0;  // the bytes of the text, where the store keeps it as a stream
};

// The bytes a long description was written as, and the byte offset of the store where
// they begin: what a read-back compares with, and what is written again if another
// program covered them.
struct StoredText {
  int64_t offset = -1;
  std::string bytes;
};

class LongDescriptionStore {
 public:
  virtual ~LongDescriptionStore() = default;
  // Stores the lines after the Description of an entry that has them.
  virtual LongDescriptionRef Store(const DescriptionLines& lines) = 0;
  // What the last Store wrote; no bytes when it stored nothing or lost the text.
  // The work record the store builds its records over, carried to the next run; null for a
  // store that builds on zero bytes or keeps no records of that kind.
  virtual const ExtendedDescRecord* WorkRecord() const { return nullptr; }
  // Kept by the store until its next Store: no copy of the text is made for each entry.
  virtual const StoredText& LastStored() const { return nothing_stored_; }
  // Reads `count` bytes from byte `offset` of the store into `out` (fewer at its end);
  // false when the read failed.
  virtual bool ReadAt(int64_t offset, size_t count, std::string* out) {
    (void)offset;
    (void)count;
    out->clear();
    return false;
  }
  // Appends the bytes of a text stored before once more at the end, as Store appends:
  // `*text` then tells where they landed; the reference is where the file record points
  // now (`lost` when the write failed, and `*text` is left as it was).
  virtual LongDescriptionRef StoreAgain(StoredText* text) {
    (void)text;
    return LongDescriptionRef{-1, true, 0};
  }
  // True when the last Store ended with a look at the store's file right after its
  // append (File::AppendAndStamp): a look at the .dir file just after may take what the
  // kernel's notices told then (File::StampFromLastLook).
  virtual bool LookedAfterLastStore() const { return false; }
  // Puts what was stored on disk and closes the store; called once, at the end of the run,
  // before the .dir file whose records point into it.
  virtual void Finish() = 0;

  // Who is told when the store's file is opened again before a text is stored, because
  // another file stands at its path now (FollowPath); by default nobody.
  void SetReopenListener(ReopenListener& listener) { reopen_listener_ = &listener; }

 protected:
  ReopenListener& reopen_listener() const { return *reopen_listener_; }

 private:
  ReopenListener* reopen_listener_ = &QuietReopenListener();
  const StoredText nothing_stored_{};
};

}  // namespace loftwick
