// The read-back of a run's own records beside a program that appends the DOS way (the
// size taken, then a write there): each generation's records and long descriptions that
// such a write covered are kept, and what the BBS changed, moved or listed itself is left
// as it is.
#include "upload/own_record_watch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "bbsdata/record_from_bytes.h"
#include "bbsdata/records_b.h"
#include "bbsdata/records_c.h"
#include "support/upload_test_tree.h"
#include "upload/area_upload.h"
#include "upload/dir_index.h"
#include "upload/ext_file.h"
#include "upload/extended_dat.h"

namespace loftwick {
namespace {

using namespace testing_tree;

const std::string kExtPath = kDataPath + "GAMES.EXT";
const std::string kLongText = std::string(45, 'a') + " more words";

// A record of the BBS's: the name field (its length and 12 characters) and zeros.
std::string TheirRecord(size_t size, const std::string& padded_name = "THEIRS  .ZIP") {
  std::string bytes(size, '\0');
  bytes[0] = static_cast<char>(padded_name.size());
  bytes.replace(1, padded_name.size(), padded_name);
  return bytes;
}

std::vector<std::string> NamesIn(const std::string& dir, size_t size) {
  std::vector<std::string> names;
  for (size_t at = 0; at + size <= dir.size(); at += size) {
    names.push_back(dir.substr(at + 1, static_cast<uint8_t>(dir[at])));
  }
  return names;
}

// The records of the report: what it was told of the records kept again.
class KeptReport : public UploadReport {
 public:
  void Found(std::string_view) override {}
  void Missing(std::string_view) override {}
  void AlreadyListed(std::string_view name) override { listed.emplace_back(name); }
  void Uploading(std::string_view) override {}
  void TooLarge(std::string_view, std::string_view) override {}
  void AreaFull(std::string_view, int64_t) override {}
  void KeptAgain(const RecordKeptAgain& kept) override {
    this->kept.push_back(std::string(kept.found_name) + " " + std::to_string(kept.old_number) +
                         "->" + std::to_string(kept.number) +
                         (kept.long_description_moved
                              ? " text " + std::to_string(kept.long_description.pointer)
                              : ""));
  }
  std::vector<std::string> listed;
  std::vector<std::string> kept;
};

// The duplicate check of a file system whose stamps missed another program's write (a
// coarse clock, a network file system): only the look at a second's age finds a cover.
class StampsMissTheWrite : public DuplicateCheck {
 public:
  explicit StampsMissTheWrite(DuplicateCheck& inner) : inner_(inner) {}
  IoStatus Check(File& dir, std::string_view name, FileEntryRecord* work,
                 ListedCheck* result) override {
    return inner_.Check(dir, name, work, result);
  }
  bool LastCheckSawOtherWrites() const override { return false; }
  void ReadAgainAtNextCheck() override { inner_.ReadAgainAtNextCheck(); }
  void NoteAppended(File& dir, int64_t number, std::string_view record,
                    const FileStamp* before) override {
    inner_.NoteAppended(dir, number, record, before);
  }

 private:
  DuplicateCheck& inner_;
};

// An upload into GAMES on a board of one generation, its files shared with a BBS that
// appends the DOS way, its write landing where it took the size before this run's append:
// armed (`dir_covers`, `text_covers`), right after this run's write, before the run looks
// at the file's stamp again; or, with CoverLastRecord, after that look.
struct WatchTree : UploadTree {
  explicit WatchTree(HostGeneration generation, bool stamps_show_writes = true)
      : generation(generation) {
    disk.ShareWithOthers();
    log.Open(fs, clock.Now());
    if (generation == HostGeneration::kA) {
      form =
          std::make_unique<GenerationAEntryForm>(FilePointRules{}, kUploaderNumber, kUploaderName);
    } else {
      form = std::make_unique<LaterGenerationEntryForm>(generation, FilePointRules{},
                                                        kUploaderNumber, kUploaderName);
    }
    index = std::make_unique<DirIndex>(form->RecordSize(), form->WorkRecord() != nullptr);
    hiding = std::make_unique<StampsMissTheWrite>(*index);
    std::unique_ptr<LongDescriptionStore> store;
    if (generation == HostGeneration::kA) {
      store = std::make_unique<ExtendedDat>(fs, clock, kExtendedPath, ExtendedDescRecord{});
    } else if (generation == HostGeneration::kB) {
      store = ExtendedDat::OnZeroBytes(fs, clock, kExtendedPath);
    } else {
      store = std::make_unique<ExtFile>(fs, clock, kExtPath);
    }
    std::unique_ptr<DirFile> dir;
    EXPECT_TRUE(DirFile::Open(fs, clock, kDirPath, &dir).ok());
    DuplicateCheck& duplicates =
        stamps_show_writes ? static_cast<DuplicateCheck&>(*index) : *hiding;
    upload = std::make_unique<AreaUpload>(AreaUploadSettings{kAreaPath, "Games"},
                                          AreaUploadParts{std::move(dir), std::move(store), log,
                                                          *form, descriptions, duplicates, report},
                                          fs, clock);
    disk.SetWriteHook([this](const std::string& path, int64_t offset, size_t size) {
      Cover(path, offset, size);
    });
  }

  size_t RecordSize() const { return form->RecordSize(); }
  size_t DownloadsOffset() const {
    return generation == HostGeneration::kC ? host_c::FileEntryRecord::kDownloads
                                            : FileEntryRecord::kDownloads;
  }
  std::string StorePath() const {
    return generation == HostGeneration::kC ? kExtPath : kExtendedPath;
  }

  // The BBS's write lands where this run's just did.
  void Cover(const std::string& path, int64_t offset, size_t size) {
    if (path == kDirPath && size == RecordSize() && dir_covers > 0) {
      --dir_covers;
      covered_bytes.push_back(disk.Contents(kDirPath).substr(offset, size));
      disk.WriteAt(kDirPath, offset, TheirRecord(size));
    } else if (path == StorePath() && text_covers > 0) {
      --text_covers;
      std::string theirs(size, 'T');
      theirs[0] = static_cast<char>(std::min<size_t>(size - 1, 50));
      disk.WriteAt(path, offset, theirs);
      text_covered_at = offset;
    }
  }

  void CoverLastRecord() {
    const size_t at = Dir().size() - RecordSize();
    disk.WriteAt(kDirPath, static_cast<int64_t>(at), TheirRecord(RecordSize()));
  }

  EntryOutcome Enter(const std::string& name, const std::string& text = "a file") {
    AddAreaFile(name, 100);
    return upload->Enter(name + " 01/01/95 " + text);
  }
  std::vector<std::string> Names() const { return NamesIn(Dir(), RecordSize()); }
  std::string Record(int64_t number) const {
    return Dir().substr(static_cast<size_t>(number) * RecordSize(), RecordSize());
  }
  // Where record `number` points for its long description: the extended record, or the
  // .EXT's 1-based offset.
  int32_t PointerOf(int64_t number) const {
    const std::string record = Record(number);
    switch (generation) {
      case HostGeneration::kA:
        return RecordFrom<FileEntryRecord>(record).ExtendedIndex();
      case HostGeneration::kB:
        return RecordFrom<host_b::FileEntryRecord>(record).ExtendedPointer();
      case HostGeneration::kC:
        return RecordFrom<host_c::FileEntryRecord>(record).TextPointer();
    }
    return -1;
  }
  // The bytes of the long description record `number` points at.
  std::string TextOf(int64_t number) const {
    const std::string store = disk.Contents(StorePath());
    const int32_t pointer = PointerOf(number);
    if (generation != HostGeneration::kC) return store.substr(pointer * 459u, 459);
    const auto size = RecordFrom<host_c::FileEntryRecord>(Record(number)).TextSize();
    return store.substr(static_cast<size_t>(pointer - 1), static_cast<size_t>(size));
  }
  int DirReads() const { return ReadsOf(kDirPath); }
  int ReadsOf(const std::string& path) const {
    int reads = 0;
    for (const std::string& call : disk.log()) reads += call.rfind("read " + path, 0) == 0;
    return reads;
  }

  const HostGeneration generation;
  ActivityLog log{ActivityLogSettings{kLogsPath, 0}};
  std::unique_ptr<FileEntryForm> form;
  ListingDescription descriptions{2};
  std::unique_ptr<DirIndex> index;
  std::unique_ptr<StampsMissTheWrite> hiding;
  KeptReport report;
  std::unique_ptr<AreaUpload> upload;
  ReadBackFindings read_back;  // what the upload's Finish told
  int dir_covers = 0;
  int text_covers = 0;
  std::vector<std::string> covered_bytes;
  int64_t text_covered_at = -1;
};

class EveryGeneration : public ::testing::TestWithParam<HostGeneration> {};

INSTANTIATE_TEST_SUITE_P(Hosts, EveryGeneration,
                         ::testing::Values(HostGeneration::kA, HostGeneration::kB,
                                           HostGeneration::kC),
                         [](const auto& info) { return std::string(1, "ABC"[int(info.param)]); });

TEST_P(EveryGeneration, ACoveredRecordIsAppendedAgainBeforeTheNextEntry) {
  WatchTree tree(GetParam());
  ASSERT_EQ(tree.Enter("A.ZIP"), EntryOutcome::kAdded);
  const std::string as_written = tree.Record(0);
  tree.CoverLastRecord();
  ASSERT_EQ(tree.Enter("B.ZIP"), EntryOutcome::kAdded);
  EXPECT_EQ(tree.report.kept, std::vector<std::string>{"A.ZIP 0->1"});
  tree.read_back = tree.upload->Finish();
  EXPECT_EQ(tree.Names(),
            (std::vector<std::string>{"THEIRS  .ZIP", "A       .ZIP", "B       .ZIP"}));
  // The saved bytes, unchanged (the first generation's over its work record included).
  EXPECT_EQ(tree.Record(1), as_written);
  EXPECT_EQ(tree.read_back.appended_again, 1);
  EXPECT_EQ(tree.upload->first_record_added(), 1);
  EXPECT_EQ(tree.upload->last_record_added(), 2);
  // Another program writes: the copy gets its second before the end's look.
  EXPECT_EQ(tree.clock.pauses(), std::vector<int>{1000});
}

TEST_P(EveryGeneration, ACoverBeforeTheLookAtTheStampIsFoundAtTheEnd) {
  WatchTree tree(GetParam());
  tree.dir_covers = 1;
  ASSERT_EQ(tree.Enter("A.ZIP"), EntryOutcome::kAdded);
  ASSERT_EQ(tree.Names(), std::vector<std::string>{"THEIRS  .ZIP"});
  ASSERT_EQ(tree.Enter("B.ZIP"), EntryOutcome::kAdded);
  tree.read_back = tree.upload->Finish();
  EXPECT_EQ(tree.Names(),
            (std::vector<std::string>{"THEIRS  .ZIP", "B       .ZIP", "A       .ZIP"}));
  EXPECT_EQ(tree.Record(2), tree.covered_bytes.at(0));
  EXPECT_EQ(tree.report.kept, std::vector<std::string>{"A.ZIP 0->2"});
  EXPECT_EQ(tree.upload->first_record_added(), 1);
  EXPECT_EQ(tree.upload->last_record_added(), 2);
}

TEST_P(EveryGeneration, AFileListedTwiceAfterItsRecordWasCoveredIsSeenAsListed) {
  WatchTree tree(GetParam());
  ASSERT_EQ(tree.Enter("A.ZIP"), EntryOutcome::kAdded);
  tree.CoverLastRecord();
  EXPECT_EQ(tree.Enter("A.ZIP"), EntryOutcome::kAlreadyListed);
  tree.read_back = tree.upload->Finish();
  EXPECT_EQ(tree.Names(), (std::vector<std::string>{"THEIRS  .ZIP", "A       .ZIP"}));
  EXPECT_EQ(tree.report.listed, std::vector<std::string>{"A.ZIP"});
}

TEST_P(EveryGeneration, ACoverAfterTheLastEntryIsFoundAtTheEndAndTheNewCopyGetsItsSecond) {
  WatchTree tree(GetParam());
  tree.Enter("A.ZIP");
  tree.dir_covers = 1;
  tree.Enter("B.ZIP");
  tree.read_back = tree.upload->Finish();
  EXPECT_EQ(tree.Names(),
            (std::vector<std::string>{"A       .ZIP", "THEIRS  .ZIP", "B       .ZIP"}));
  EXPECT_EQ(tree.report.kept, std::vector<std::string>{"B.ZIP 1->2"});
  // Another program writes: its writes that took the size before the copy may still come.
  EXPECT_EQ(tree.clock.pauses(), std::vector<int>{1000});
  EXPECT_EQ(tree.upload->first_record_added(), 0);
  EXPECT_EQ(tree.upload->last_record_added(), 2);
}

TEST_P(EveryGeneration, ACoveredLongDescriptionIsStoredAgainAndTheRecordPointsThere) {
  WatchTree tree(GetParam());
  tree.text_covers = 1;
  tree.Enter("A.ZIP", kLongText);
  const int32_t covered = tree.PointerOf(0);
  const std::string theirs = tree.TextOf(0);
  // The BBS's own record points at its text, where this run's was.
  tree.disk.AppendBytes(kDirPath, TheirRecord(tree.RecordSize()));
  tree.Enter("B.ZIP", kLongText);
  tree.read_back = tree.upload->Finish();
  ASSERT_EQ(tree.Names(),
            (std::vector<std::string>{"A       .ZIP", "THEIRS  .ZIP", "B       .ZIP"}));
  EXPECT_NE(tree.PointerOf(0), covered);
  EXPECT_EQ(tree.TextOf(0), tree.TextOf(2));  // A's text, as B's is written
  EXPECT_NE(tree.TextOf(0), theirs);
  EXPECT_EQ(tree.read_back.stored_again, 1);
  EXPECT_EQ(tree.read_back.appended_again, 0);
  ASSERT_EQ(tree.report.kept.size(), 1u);
  EXPECT_EQ(tree.report.kept[0], "A.ZIP 0->0 text " + std::to_string(tree.PointerOf(0)));
}

TEST_P(EveryGeneration, ARecordAndItsTextBothCoveredAreAppendedAgainPointingAtTheNewText) {
  WatchTree tree(GetParam());
  tree.text_covers = 1;
  tree.Enter("A.ZIP", kLongText);
  tree.CoverLastRecord();
  tree.Enter("B.ZIP", kLongText);
  tree.read_back = tree.upload->Finish();
  ASSERT_EQ(tree.Names(),
            (std::vector<std::string>{"THEIRS  .ZIP", "A       .ZIP", "B       .ZIP"}));
  EXPECT_EQ(tree.TextOf(1), tree.TextOf(2));
}

// Records and texts found covered long after they were written, among many written
// after them, are written again as they were first written.
TEST_P(EveryGeneration, RecordsAndTextsCoveredAmongManyAreWrittenAgainAsFirstWritten) {
  WatchTree tree(GetParam(), /*stamps_show_writes=*/false);
  const int kRecords = 300;
  for (int i = 0; i < kRecords; ++i) {
    const std::string text = kLongText + std::string(static_cast<size_t>(i % 37), 'w') + " end";
    ASSERT_EQ(tree.Enter("F" + std::to_string(i) + ".ZIP", text), EntryOutcome::kAdded);
  }
  const std::vector<int64_t> covered = {0, 63, 64, 150, 299};
  std::vector<std::string> records;
  for (int64_t number : covered) {
    records.push_back(tree.Record(number));
    tree.disk.WriteAt(kDirPath, number * static_cast<int64_t>(tree.RecordSize()),
                      TheirRecord(tree.RecordSize()));
  }
  const int64_t text_covered = 200;
  const std::string text = tree.TextOf(text_covered);
  const int32_t pointer = tree.PointerOf(text_covered);
  const int64_t text_at = tree.generation == HostGeneration::kC ? pointer - 1 : pointer * 459;
  tree.disk.WriteAt(tree.StorePath(), text_at, std::string(text.size(), 'T'));
  tree.read_back = tree.upload->Finish();
  EXPECT_EQ(tree.read_back.appended_again, static_cast<int64_t>(covered.size()));
  EXPECT_EQ(tree.read_back.stored_again, 1);
  for (size_t i = 0; i < covered.size(); ++i) {
    EXPECT_EQ(tree.Record(kRecords + static_cast<int64_t>(i)), records[i]) << covered[i];
  }
  EXPECT_EQ(tree.TextOf(text_covered), text);
}

// What the read-back keeps of each record does not hang on how fast the records come: a
// run that appends them all within a second keeps what one that lets each settle keeps:
// its place and what it changed of the record before, not the 146 + 459 bytes of the first
// generation's record and text.
TEST_P(EveryGeneration, WhatTheReadBackKeepsPerRecordIsTheSameForAFastRunAndASlowOne) {
  const int kRecords = 400;
  std::vector<size_t> kept;
  for (const int ms_per_entry : {0, 1, 100}) {
    WatchTree tree(GetParam());
    for (int i = 0; i < kRecords; ++i) {
      tree.clock.SetSteadyMilliseconds(int64_t{i} * ms_per_entry);
      const std::string text = kLongText + std::string(static_cast<size_t>(i % 37), 'w');
      ASSERT_EQ(tree.Enter("F" + std::to_string(i) + ".ZIP", text), EntryOutcome::kAdded);
    }
    kept.push_back(tree.upload->read_back().BytesKept());
    tree.read_back = tree.upload->Finish();
    EXPECT_TRUE(tree.read_back.events.empty());
  }
  EXPECT_EQ(kept[0], kept[1]);
  EXPECT_EQ(kept[0], kept[2]);
  EXPECT_LE(kept[0], size_t{kRecords} * 128);
}

TEST_P(EveryGeneration, WhatTheBbsChangesInPlaceOrMovesIsLeftAsItIs) {
  struct Case {
    const char* what;
    void (*change)(WatchTree&);
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"a download counted in A's record",
       [](WatchTree& t) {
         t.disk.WriteAt(kDirPath, static_cast<int64_t>(t.RecordSize() + t.DownloadsOffset()),
                        std::string("\x01\x00", 2));
       },
       {"OLD     .ZIP", "A       .ZIP", "B       .ZIP"}},
      {"the file packed: OLD's record taken out, A's moved up",
       [](WatchTree& t) { t.disk.AddFile(kDirPath, t.Dir().substr(t.RecordSize())); },
       {"A       .ZIP", "B       .ZIP"}},
      {"the file sorted: A's record first",
       [](WatchTree& t) {
         const std::string a = t.Record(1);
         t.disk.AddFile(kDirPath, a + TheirRecord(t.RecordSize(), "OLD     .ZIP"));
       },
       {"A       .ZIP", "OLD     .ZIP", "B       .ZIP"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WatchTree tree(GetParam());
    tree.disk.AddFile(kDirPath, TheirRecord(tree.RecordSize(), "OLD     .ZIP"));
    tree.Enter("A.ZIP");
    c.change(tree);
    tree.Enter("B.ZIP");
    tree.read_back = tree.upload->Finish();
    EXPECT_EQ(tree.Names(), c.names);
    EXPECT_TRUE(tree.report.kept.empty());
  }
}

// The BBS writes its record in two pieces; its first stands still past the settling time,
// so this run's record covers it as a write cut short, and then the second piece lands
// inside this run's record. The torn record keeps this run's name; the record is appended
// again whole. A record that covered no partial record and is changed the same way is the
// BBS's change in place, left as it is.
TEST_P(EveryGeneration, ARecordTornByTheRestOfACoveredPartialRecordIsAppendedAgain) {
  for (const bool partial_first : {true, false}) {
    SCOPED_TRACE(partial_first ? "over a partial record" : "at the end of whole records");
    WatchTree tree(GetParam());
    const size_t size = tree.RecordSize();
    const std::string theirs = TheirRecord(size, "OLD     .ZIP");
    const size_t piece = size / 2;
    tree.disk.AddFile(kDirPath, partial_first ? theirs.substr(0, piece) : std::string());
    ASSERT_EQ(tree.Enter("A.ZIP"), EntryOutcome::kAdded);
    const std::string as_written = tree.Record(0);
    tree.disk.WriteAt(kDirPath, static_cast<int64_t>(piece), theirs.substr(piece));
    ASSERT_EQ(tree.Enter("B.ZIP"), EntryOutcome::kAdded);
    tree.read_back = tree.upload->Finish();
    if (partial_first) {
      EXPECT_EQ(tree.Names(),
                (std::vector<std::string>{"A       .ZIP", "A       .ZIP", "B       .ZIP"}));
      EXPECT_EQ(tree.Record(1), as_written);
      EXPECT_EQ(tree.report.kept, std::vector<std::string>{"A.ZIP 0->1"});
      ASSERT_EQ(tree.read_back.events.size(), 1u);
      EXPECT_EQ(tree.read_back.events[0].kind, WatchEvent::Kind::kTorn);
      EXPECT_EQ(tree.read_back.appended_again, 1);
    } else {
      EXPECT_EQ(tree.Names(), (std::vector<std::string>{"A       .ZIP", "B       .ZIP"}));
      EXPECT_TRUE(tree.report.kept.empty());
    }
  }
}

// A look at the file while the BBS's write over this run's record is under way gets the
// record's first bytes as this run wrote them and the rest as the BBS's: this run's name
// with the BBS's sizes, date and pointer. That is no change of the BBS's in place: read
// again, the record is the BBS's whole, and this run's is appended again as written,
// pointing at its own text. The look comes before the next entry (the BBS wrote another
// record too) or when the record is a second old.
TEST_P(EveryGeneration, ARecordReadWhileTheBbsCoversItIsReadAgainBeforeItIsJudged) {
  for (const bool at_once : {true, false}) {
    SCOPED_TRACE(at_once ? "looked at before the next entry" : "looked at a second old");
    WatchTree tree(GetParam());
    const size_t size = tree.RecordSize();
    ASSERT_EQ(tree.Enter("A.ZIP", kLongText), EntryOutcome::kAdded);
    const std::string as_written = tree.Record(0);
    const int32_t own_pointer = tree.PointerOf(0);
    const std::string own_text = tree.TextOf(0);
    // The BBS's record points at a text of its own.
    std::string theirs = TheirRecord(size);
    const PointerField pointer = tree.form->LongDescriptionPointer({7, false, 10});
    theirs.replace(pointer.offset, pointer.bytes.size(), pointer.bytes);
    // The duplicate check that saw the BBS's other record reads the file from record 0
    // first; the read-back's read is the one beside the BBS's write.
    int reads_before = at_once ? 1 : 0;
    int tears = 1;
    tree.disk.SetReadHook([&](const std::string& path, int64_t offset, std::string* got) {
      if (path != kDirPath || offset != 0 || got->size() < size || tears == 0) return;
      if (reads_before-- > 0) return;
      --tears;
      tree.disk.WriteAt(kDirPath, 0, theirs);
      // The name field (its length and 12 characters) as it was, the rest as written.
      got->replace(13, size - 13, theirs.substr(13));
    });
    if (at_once) {
      tree.disk.AppendBytes(kDirPath, TheirRecord(size, "OTHER   .ZIP"));
    } else {
      tree.clock.SetSteadyMilliseconds(1300);
    }
    ASSERT_EQ(tree.Enter("B.ZIP", kLongText), EntryOutcome::kAdded);
    tree.read_back = tree.upload->Finish();
    EXPECT_EQ(tears, 0);
    std::vector<std::string> expected{"THEIRS  .ZIP", "A       .ZIP", "B       .ZIP"};
    if (at_once) expected.insert(expected.begin() + 1, "OTHER   .ZIP");
    const std::vector<std::string> names = tree.Names();
    EXPECT_EQ(names, expected);
    const auto copy = std::find(names.begin(), names.end(), "A       .ZIP") - names.begin();
    ASSERT_LT(copy, static_cast<std::ptrdiff_t>(names.size())) << "A.ZIP lost";
    EXPECT_EQ(tree.Record(copy), as_written);
    ASSERT_EQ(tree.PointerOf(copy), own_pointer) << "A.ZIP points at the BBS's text";
    EXPECT_EQ(tree.TextOf(copy), own_text);
    EXPECT_EQ(tree.report.kept, std::vector<std::string>{"A.ZIP 0->" + std::to_string(copy)});
  }
}

// The BBS covers A's text stored again too (it took the store's size just before), where
// the look that stored it is the last before A would settle: at the end, or at A's second.
// A, pointing at the new text, is watched anew: the end looks at it after its second and
// stores it once more, so A points at its own text, as B does.
TEST_P(EveryGeneration, ATextStoredAgainThatTheBbsCoversTooIsStoredOnceMore) {
  for (const bool at_the_end : {true, false}) {
    SCOPED_TRACE(at_the_end ? "found at the end" : "found at A's second");
    WatchTree tree(GetParam());
    tree.Enter("B.ZIP", kLongText);
    tree.text_covers = 2;  // A's text, and the first time it is stored again
    tree.Enter("A.ZIP", kLongText);
    if (!at_the_end) {
      tree.clock.SetSteadyMilliseconds(1300);
      tree.Enter("C.ZIP");
      EXPECT_EQ(tree.text_covers, 0);
    }
    tree.read_back = tree.upload->Finish();
    EXPECT_EQ(tree.TextOf(1), tree.TextOf(0));  // A's text, as B's is written
    EXPECT_EQ(tree.read_back.stored_again, 2);
    EXPECT_EQ(tree.read_back.appended_again, 0);
    EXPECT_EQ(tree.clock.pauses(), (std::vector<int>{1000, 1000}));
  }
}

TEST(OwnRecordWatch, ACoverTheStampsMissedIsFoundOnceTheRecordIsASecondOld) {
  WatchTree tree(HostGeneration::kA, /*stamps_show_writes=*/false);
  tree.Enter("A.ZIP");
  tree.CoverLastRecord();
  tree.clock.SetSteadyMilliseconds(600);
  tree.Enter("B.ZIP");  // A is not looked at yet
  tree.clock.SetSteadyMilliseconds(1200);
  tree.Enter("C.ZIP");  // nor now: the batch waits for its first to be 1.25 s old
  EXPECT_TRUE(tree.report.kept.empty());
  tree.clock.SetSteadyMilliseconds(1300);
  tree.disk.ClearLog();
  tree.Enter("D.ZIP");
  // A (1.3 s old) is looked at, B (0.7 s) not yet.
  EXPECT_EQ(tree.report.kept, std::vector<std::string>{"A.ZIP 0->3"});
  EXPECT_EQ(tree.Names(), (std::vector<std::string>{"THEIRS  .ZIP", "B       .ZIP", "C       .ZIP",
                                                    "A       .ZIP", "D       .ZIP"}));
  tree.read_back = tree.upload->Finish();
  EXPECT_EQ(tree.read_back.appended_again, 1);
}

TEST(OwnRecordWatch, ARecordTakenOutAfterItWasFoundAsWrittenIsToldOfAndLeftOut) {
  WatchTree tree(HostGeneration::kA);
  tree.Enter("A.ZIP");
  tree.clock.SetSteadyMilliseconds(2000);
  tree.Enter("B.ZIP");                          // A is looked at and found as written
  tree.disk.AddFile(kDirPath, tree.Record(1));  // the sysop takes A out through the BBS
  tree.read_back = tree.upload->Finish();
  EXPECT_EQ(tree.Names(), std::vector<std::string>{"B       .ZIP"});
  ASSERT_EQ(tree.read_back.events.size(), 1u);
  EXPECT_EQ(tree.read_back.events[0].kind, WatchEvent::Kind::kGone);
  EXPECT_EQ(tree.read_back.appended_again, 0);
}

TEST(OwnRecordWatch, AQuietRunReadsItsRecordsBackOnceAtTheEndWithoutWaiting) {
  WatchTree tree(HostGeneration::kA);
  for (int i = 0; i < 20; ++i) tree.Enter("F" + std::to_string(i) + ".ZIP");
  const int reads_during_the_run = tree.DirReads();
  tree.disk.ClearLog();
  tree.read_back = tree.upload->Finish();
  EXPECT_EQ(reads_during_the_run, 0);  // the duplicate check's first look found no record
  EXPECT_EQ(tree.DirReads(), 1);
  EXPECT_TRUE(tree.clock.pauses().empty());
  EXPECT_TRUE(tree.read_back.events.empty());
}

// The texts of the records looked at together are read together too, as many as one read
// takes: a text found not as written is read once more by itself before it is stored again.
TEST_P(EveryGeneration, TheTextsOfOneLookAreReadManyAtATime) {
  WatchTree tree(GetParam());
  const int kRecords = 40;
  for (int i = 0; i < kRecords; ++i) {
    ASSERT_EQ(tree.Enter("F" + std::to_string(i) + ".ZIP", kLongText), EntryOutcome::kAdded);
  }
  const std::string text = tree.TextOf(25);
  const int32_t pointer = tree.PointerOf(25);
  const int64_t text_at = tree.generation == HostGeneration::kC ? pointer - 1 : pointer * 459;
  tree.disk.WriteAt(tree.StorePath(), text_at, std::string(text.size(), 'T'));
  tree.disk.ClearLog();
  tree.read_back = tree.upload->Finish();
  EXPECT_EQ(tree.read_back.stored_again, 1);
  EXPECT_EQ(tree.TextOf(25), text);
  // One read of the texts (40 of them lie within 64 KiB), one of the covered text again;
  // the text stored again is the end's next look's.
  EXPECT_LE(tree.ReadsOf(tree.StorePath()), 4);
}

// Records another program appended during the run show it writes: a write of its that took
// the size before the run's last append may still come, and the end waits for it.
TEST(OwnRecordWatch, BesideAnotherWriterTheEndGivesTheNewestRecordItsSecond) {
  WatchTree tree(HostGeneration::kA);
  tree.Enter("A.ZIP");
  tree.disk.AppendBytes(kDirPath, TheirRecord(tree.RecordSize()));
  tree.clock.SetSteadyMilliseconds(300);
  tree.Enter("B.ZIP");
  tree.clock.SetSteadyMilliseconds(400);
  tree.read_back = tree.upload->Finish();
  EXPECT_EQ(tree.clock.pauses(), std::vector<int>{900});
  EXPECT_TRUE(tree.read_back.events.empty());
}

TEST(OwnRecordWatch, AFileNoOtherProgramWritesIsNotReadBack) {
  WatchTree tree(HostGeneration::kA);
  tree.disk.ShareWithOthers(false);
  tree.Enter("A.ZIP");
  tree.dir_covers = 1;  // cannot happen to such a file; were it to, it is not looked for
  tree.Enter("B.ZIP");
  tree.disk.ClearLog();
  tree.read_back = tree.upload->Finish();
  EXPECT_EQ(tree.DirReads(), 0);
  EXPECT_TRUE(tree.report.kept.empty());
}

TEST(OwnRecordWatch, ARecordCoveredEveryTimeIsGivenUpAfterSoManyAppends) {
  WatchTree tree(HostGeneration::kA);
  tree.dir_covers = 100;
  tree.Enter("A.ZIP");
  tree.read_back = tree.upload->Finish();
  EXPECT_EQ(tree.read_back.appended_again, OwnRecordWatch::kMostAppendsAgain);
  EXPECT_EQ(tree.read_back.not_kept, 1);
  EXPECT_EQ(tree.Names(),
            std::vector<std::string>(OwnRecordWatch::kMostAppendsAgain + 1, "THEIRS  .ZIP"));
  // Each copy got its second before it was looked at.
  EXPECT_EQ(tree.clock.pauses().size(), size_t{OwnRecordWatch::kMostAppendsAgain});
}

TEST(OwnRecordWatch, ARecordWrittenOverWithTheCoveredPointerIsPointedAnewAtTheEnd) {
  WatchTree tree(HostGeneration::kA);
  tree.text_covers = 1;
  tree.Enter("A.ZIP", kLongText);
  const std::string as_first_written = tree.Record(0);
  tree.disk.AppendBytes(kDirPath, TheirRecord(tree.RecordSize()));
  tree.Enter("B.ZIP", kLongText);
  const int32_t now = tree.PointerOf(0);
  ASSERT_NE(now, 0);
  // The BBS writes A's record back as it held it (a download counted from its copy).
  std::string counted = as_first_written;
  counted[FileEntryRecord::kDownloads] = 1;
  tree.disk.WriteAt(kDirPath, 0, counted);
  tree.read_back = tree.upload->Finish();
  EXPECT_EQ(tree.PointerOf(0), now);
  EXPECT_EQ(tree.Record(0)[FileEntryRecord::kDownloads], 1);
}

// A backup older than the run restored over the .dir file: the run's records it lacks are
// appended again, also those found as written in the file before.
TEST(OwnRecordWatch, RecordsARestoredBackupLacksAreAppendedAgain) {
  WatchTree tree(HostGeneration::kA);
  const std::string backup = tree.disk.Contents(kDirPath);
  tree.Enter("A.ZIP");
  tree.clock.SetSteadyMilliseconds(2000);
  tree.Enter("B.ZIP");  // A is looked at and found as written
  tree.disk.ReplaceFile(kDirPath, backup);
  tree.Enter("C.ZIP");
  tree.read_back = tree.upload->Finish();
  std::vector<std::string> names = tree.Names();
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"A       .ZIP", "B       .ZIP", "C       .ZIP"}));
  EXPECT_EQ(tree.read_back.appended_again, 2);
}

}  // namespace
}  // namespace loftwick
