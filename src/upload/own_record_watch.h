// The watch of the records this run appended to the area's .dir file, and of their long
// descriptions, against another program that covers them.
//
// A program under DOSBox or DOSEMU appends the DOS way: it takes the file's size, then
// writes its record there. When this run appends in between, that write lands on this
// run's record, and the record is gone without a trace. No lock prevents it (the BBS
// takes none), so each record is read back: the record and its text as written, where
// they were written.
//
//   - Before an entry is decided, the records that have been there a second get their
//     look (in one read, a batch at a time), and each record gets a first look as soon as
//     the duplicate check saw the file changed by someone else since this run's own last
//     append (a cover is such a change, right after the append it covers; a quiet file
//     costs nothing). Time stamps prove nothing within a step of a coarse clock, nor for a
//     write between this run's append and its look right after it: the look at a second's
//     age is what makes sure, the stamps only make the finding early.
//   - At the end of the run every record is read back once more, in large reads: after
//     the newest has been there a second when another program was seen writing (a record
//     found not as written, or records beyond this run's own).
//
// A record that no longer is as written may have been covered, or changed by the BBS in
// place (a download counted) or moved (a sort, a pack). So it is appended again only when
// no record of the file carries its name any more: its bytes, unchanged, at the end as any
// record is appended, and it is watched anew, a few times at most. Once a record was found
// as written at a second's age, what happens to it later is taken for the BBS's doing (the
// sysop may take it out): the end's look then tells of a record gone, and leaves it. A long
// description no longer as written is stored again at the end, and the record is made to point
// there: the one change this run makes to a record in place, to its own record of this run, to its
// pointer field alone, and only while that record still carries its name and the pointer to the
// covered text. The record is then watched anew, as a copy appended again is: the new text
// gets its second and its looks, for the BBS may cover it as it covered the first.
//
// What is kept of a record is its place and what it was written from, not its bytes for
// every record of the last second: each record appended anew is kept as what it changed of
// the record appended before it (DeltaChain), its long description likewise, so that a
// fast run keeps no more per record than a slow one, and a covered record is appended
// again, or a covered text stored again, byte for byte as first written.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bbsdata/dir_file.h"
#include "platform/clock.h"
#include "upload/delta_chain.h"
#include "upload/duplicate_check.h"
#include "upload/file_entry_form.h"
#include "upload/long_description_store.h"
#include "upload/text_window.h"
#include "upload/upload_report.h"

namespace loftwick {

// What the watch did about one record.
struct WatchEvent {
  enum class Kind {
    kAppendedAgain,  // the record was covered: appended again, `from` -> `to`
    kStoredAgain,    // its long description was covered: stored again, the record `to`
                     // points at `pointer` now
    kTextLost,       // its covered long description could not be stored again: record `to`
                     // points at none
    kTorn,           // it covered a partial record whose writer then wrote the rest into
                     // it: appended again, `from` -> `to`; `from` keeps its name with
                     // the other program's later fields
    kNotKept,        // covered each time it was appended: it is not in the file
    kGone,           // as written when a second old, and at the end no record carries its
                     // name: taken out through the BBS, or covered by a write that took
                     // the size more than a second before; not appended again
  };
  Kind kind = Kind::kAppendedAgain;
  std::string found_name;
  int64_t from = -1;
  int64_t to = -1;
  int32_t pointer = -1;
};

// What the read-back of a run's records found and did, once the run is finished.
struct ReadBackFindings {
  std::vector<WatchEvent> events;  // in the order they happened
  int64_t appended_again = 0;      // records appended again, torn ones included
  int64_t stored_again = 0;        // long descriptions stored again
  int64_t not_kept = 0;            // records covered each time they were appended
};

// The files the watch looks at, as the upload holds them at the moment.
struct WatchedFiles {
  DirFile& dir;
  LongDescriptionStore& store;
  DuplicateCheck& duplicates;
};

// Whether an append whose file stood as `before` just before the write covered a partial
// record at the end (a write of another program cut short, or not finished yet).
bool CoversPartialRecord(const std::optional<FileStamp>& before, size_t record_size);

class OwnRecordWatch {
 public:
  // A record is looked at once it has been there this long, and at the end of the run.
  static constexpr int64_t kSettledMs = 1000;
  // The records of this much time are looked at together, in one read.
  static constexpr int64_t kBatchMs = 250;
  // A record covered this many times after it was appended again is given up.
  static constexpr int kMostAppendsAgain = 8;

  OwnRecordWatch(const FileEntryForm& form, Clock& clock, UploadReport& report)
      : form_(form), clock_(clock), report_(report) {}

  // This run appended `bytes` as record `number` for `found_name`, with its long
  // description as `text` (no bytes: none); `covered_partial`: over a partial record that
  // had stood still at the end of the file. A file no other program can write to (a dry
  // run's) is not watched.
  void Appended(WatchedFiles files, int64_t number, std::string_view found_name,
                std::string_view bytes, const StoredText& text, bool covered_partial);

  // Before an entry is decided: the looks that are due, all recent records when the
  // duplicate check saw someone else write. True when a record was appended again (the
  // duplicate check must then look again).
  bool LookBeforeEntry(WatchedFiles files);
  // At the end of the run, before the files are put on disk: every record of the run.
  void LookAtTheEnd(WatchedFiles files);
  // The .dir file was replaced (another file stands at its path, opened in its place):
  // what was found of the records in the file before tells nothing of this one, so every
  // record of the run is watched again, all of them at the next look. One the new file
  // lacks (a backup older than the run restored) is then appended again.
  void DirReplaced();

  ReadBackFindings Findings() const;
  // The bytes the watch holds for the records of the run and their long descriptions.
  size_t BytesKept() const;
  // The lowest and highest numbers of this run's records as they stand now; false when
  // none was appended again (the numbers of the appends then hold).
  bool CurrentRange(int64_t* first, int64_t* last) const;

 private:
  enum class State : uint8_t {
    kWatched,  // looked at before each entry until settled, and at the end
    kSettled,  // was as written when a second old; looked at again at the end
    kLeft,     // another record of the file carries its name: the BBS keeps it
    kMoved,    // appended again, or its text stored again: a later entry of records_
               // stands for it
    kNotKept,
  };
  // The bytes of a record's pointer field (at most those of the third generation's
  // TextPointer and TextSize); none: the field as written.
  struct FieldBytes {
    std::array<char, 8> bytes{};
    uint8_t size = 0;
    static FieldBytes Of(std::string_view field);
    std::string_view view() const { return {bytes.data(), size}; }
    bool empty() const { return size == 0; }
  };
  // What a record appended anew was written from: its name, its bytes (written_bytes_ at
  // the same index) and its long description's bytes (texts_).
  struct Written {
    uint32_t name_start = 0;  // in names_
    uint16_t name_size = 0;
    uint32_t text = kNoText;
  };
  // What few records come to differ in from what they were written as, kept beside them.
  struct Changes {
    std::string adopted;  // its bytes as the BBS changed them in place; empty: as written
    FieldBytes pointer;   // the pointer field it carries now, when not the one written
    // The pointer field it carried before its text was stored again; empty: never.
    FieldBytes covered_pointer;
  };
  static constexpr uint32_t kNoText = UINT32_MAX;
  static constexpr uint32_t kUnchanged = UINT32_MAX;
  struct OwnRecord {
    int64_t number = 0;
    int64_t appended_ms = 0;
    int64_t text_offset = -1;       // where its long description stands; -1: none watched
    uint32_t written = 0;           // written_[written]
    uint32_t changes = kUnchanged;  // changes_[changes]
    uint8_t appends_again = 0;
    // Written over a partial record another program had left standing: that program may
    // still write the rest of its record into this one.
    bool covered_partial = false;
    State state = State::kWatched;
  };

  // The record's bytes as it was written, with the pointer it carries now.
  std::string BytesOf(const OwnRecord& record) const;
  // Whether `bytes` are the record's as BytesOf gives them.
  bool Holds(const OwnRecord& record, std::string_view bytes) const;
  std::string_view NameOf(const OwnRecord& record) const;
  bool HasText(const OwnRecord& record) const;
  std::string TextOf(const OwnRecord& record) const;
  void Adopt(OwnRecord& record, std::string_view bytes);
  // What the record came to differ in; none while it is as written.
  const Changes* ChangesOf(const OwnRecord& record) const;
  Changes& ChangesFor(OwnRecord& record);
  // A copy of the record that is watched on its own: its changes its own too.
  OwnRecord CopyOf(const OwnRecord& record);
  bool Open(State state) const { return state == State::kWatched || state == State::kSettled; }
  // Looks at the records of `which` in one pass over the file; those a second old that
  // are as written are settled. True when one was appended again.
  bool LookAt(WatchedFiles files, const std::vector<size_t>& which);
  // Reads the records of `which`; `changed` gets those no longer as written. False when a
  // read failed.
  bool ReadWhatChanged(WatchedFiles files, const std::vector<size_t>& which,
                       std::map<size_t, std::optional<std::string>>* changed);
  // One record that is not as written, as the file holds it now (none: past the end):
  // ReadWhatChanged found it so, and LookAt took those as written. True when appended
  // again.
  bool LookAtOne(WatchedFiles files, size_t index, const std::optional<std::string_view>& now);
  void Settle(OwnRecord& record);
  void LookAtSettled(WatchedFiles files, OwnRecord& record,
                     const std::optional<std::string_view>& now);
  void NoteOtherAppends(WatchedFiles files);
  // Its long description stored again if it was covered; with `repoint`, the record on
  // file is made to point there. True when the text was stored again.
  bool LookAtText(WatchedFiles files, OwnRecord& record, bool repoint);
  // Whether the store holds the record's long description as written, or cannot be read.
  bool TextAsWritten(WatchedFiles files, const OwnRecord& record);
  // Its text stored again, record `index` is watched anew by a later entry.
  void WatchAnew(size_t index);
  void RepointInPlace(WatchedFiles files, const OwnRecord& record, std::string_view old_pointer);
  // Appends the record again, told as `kind`.
  bool AppendAgain(WatchedFiles files, size_t index, WatchEvent::Kind kind);
  std::string PointerIn(std::string_view record_bytes) const;
  int64_t Count(WatchEvent::Kind kind) const;
  int64_t AppendedAgain() const {
    return Count(WatchEvent::Kind::kAppendedAgain) + Count(WatchEvent::Kind::kTorn);
  }

  const FileEntryForm& form_;
  Clock& clock_;
  UploadReport& report_;
  // In the order appended; a deque, which grows without moving what it holds.
  std::deque<OwnRecord> records_;
  std::vector<Written> written_;
  DeltaChain written_bytes_;
  DeltaChain texts_;
  std::string names_;
  std::vector<Changes> changes_;
  size_t first_watched_ = 0;   // records before it are settled, left, moved or given up
  size_t first_unlooked_ = 0;  // records from it on have had no look yet
  bool others_wrote_ = false;
  bool look_at_all_ = false;  // at the next look, whatever their age: the file was replaced
  std::vector<WatchEvent> events_;
  // The texts of one look, read many at a time.
  TextWindow text_window_;
  std::string held_text_;  // a text as the store holds it, read for a look
};

}  // namespace loftwick
