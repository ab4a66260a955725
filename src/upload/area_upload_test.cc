// The entry upload without a screen: what it reports for each entry, what it returns, and
// what it leaves in the area's files.
#include "upload/area_upload.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bbsdata/record_from_bytes.h"
#include "support/upload_test_tree.h"
#include "upload/dir_index.h"
#include "upload/extended_dat.h"
#include "upload/failure_places.h"
#include "upload/listing_file.h"
#include "upload/upload_run.h"

namespace loftwick {
namespace {

using namespace testing_tree;

// Every call of the report, as "found NAME", "missing NAME", ...
class RecordedReport : public UploadReport {
 public:
  void Found(std::string_view name) override { calls.push_back("found " + std::string(name)); }
  void Missing(std::string_view name) override { calls.push_back("missing " + std::string(name)); }
  void AlreadyListed(std::string_view name) override {
    calls.push_back("listed " + std::string(name));
  }
  void Uploading(std::string_view name) override {
    calls.push_back("uploading " + std::string(name));
  }
  void TooLarge(std::string_view name, std::string_view limit) override {
    calls.push_back("too large " + std::string(name) + " " + std::string(limit));
  }
  void AreaFull(std::string_view name, int64_t limit) override {
    calls.push_back("full " + std::string(name) + " " + std::to_string(limit));
  }
  void NotAFileLine(std::string_view line) override {
    calls.push_back("not a file line " + std::string(line));
  }
  std::vector<std::string> calls;
};

// An upload into the GAMES area, its log open, with a report that records.
struct EngineTree : UploadTree {
  EngineTree() {
    log.Open(fs, clock.Now());
    std::unique_ptr<DirFile> dir;
    EXPECT_TRUE(DirFile::Open(fs, clock, kDirPath, &dir).ok());
    upload = std::make_unique<AreaUpload>(
        AreaUploadSettings{kAreaPath, "Games"},
        AreaUploadParts{
            std::move(dir),
            std::make_unique<ExtendedDat>(fs, clock, kExtendedPath, ExtendedDescRecord{}), log,
            form, descriptions, index, report},
        fs, clock);
  }

  ActivityLog log{ActivityLogSettings{kLogsPath, 0}};
  GenerationAEntryForm form{FilePointRules{}, kUploaderNumber, kUploaderName};
  ListingDescription descriptions{2};
  DirIndex index;
  RecordedReport report;
  // Declared last so that it is destroyed first: it holds references to the log, form,
  // descriptions, index and report above.
  std::unique_ptr<AreaUpload> upload;
};

TEST(AreaUpload, ReportsEachDecisionAndReturnsIt) {
  EngineTree tree;
  tree.AddAreaFile("NEW.ZIP", 10);
  tree.AddAreaFile("LISTED.ZIP", 10);
  // The record pads the name to eight characters before the dot, "LISTED" and two blanks, and must
  // still match LISTED.ZIP. The .dir file is already open by now; Enter follows its path before
  // the duplicate check and so sees this record.
  tree.disk.AddFile(kDirPath, EntryRecordBytes({.file_name = "LISTED  .ZIP"}));
  EXPECT_EQ(tree.upload->Enter("GONE.ZIP 01/01/95 x"), EntryOutcome::kMissing);
  EXPECT_EQ(tree.upload->Enter("LISTED.ZIP 01/01/95 x"), EntryOutcome::kAlreadyListed);
  // Typed in lower case on purpose: "found" repeats the listed name, while "uploading" and the log
  // line carry the name the directory search gave, NEW.ZIP.
  EXPECT_EQ(tree.upload->Enter("new.zip 01/01/95 x"), EntryOutcome::kAdded);
  const std::vector<std::string> calls = {"found GONE.ZIP",   "missing GONE.ZIP",
                                          "found LISTED.ZIP", "listed LISTED.ZIP",
                                          "found new.zip",    "uploading NEW.ZIP"};
  EXPECT_EQ(tree.report.calls, calls);
  EXPECT_EQ(tree.LogAfterHeader(), "   ^3Upload \"NEW.ZIP\" to Games (0k)\r\n");
  EXPECT_TRUE(tree.clock.pauses().empty());  // the engine never waits: the screen does
}

// A listed name with a wildcard, a separator or a drive colon names no file of the area:
// it is missing, and nothing is searched for it, even where a file it could match is
// there.
TEST(AreaUpload, ANameThatCouldReachAnotherFileIsMissingUnsearched) {
  EngineTree tree;
  tree.AddAreaFile("A.ZIP", 1);
  for (const char* name : {"A*.ZIP", "?.ZIP", "SUB\\A.ZIP", "SUB/A.ZIP", "C:A.ZIP", "..\\A.ZIP"}) {
    const size_t calls_before = tree.disk.log().size();
    EXPECT_EQ(tree.upload->Enter(std::string(name) + " 01/01/95 x"), EntryOutcome::kMissing)
        << name;
    EXPECT_EQ(tree.disk.log().size(), calls_before) << name;
  }
  EXPECT_EQ(tree.upload->Enter("A.ZIP 01/01/95 x"), EntryOutcome::kAdded);
}

// A comment or a rule is passed over before anything is looked for: no search of the
// area's directory, no read of the .dir file, nothing in sysop.log.
TEST(AreaUpload, ALineThatCannotNameAFileIsPassedOverUnlooked) {
  EngineTree tree;
  tree.AddAreaFile("A.ZIP", 1);
  tree.disk.AddFile(kDirPath, EntryRecordBytes({.file_name = "OLD     .ZIP"}));
  const size_t calls_before = tree.disk.log().size();
  EXPECT_EQ(tree.upload->Enter("; GAMES directory"), EntryOutcome::kNotAFileLine);
  EXPECT_EQ(tree.upload->Enter("----------"), EntryOutcome::kNotAFileLine);
  EXPECT_EQ(tree.disk.log().size(), calls_before);
  EXPECT_EQ(tree.upload->Enter("A.ZIP 01/01/95 a"), EntryOutcome::kAdded);
  const std::vector<std::string> calls = {"not a file line ; GAMES directory",
                                          "not a file line ----------", "found A.ZIP",
                                          "uploading A.ZIP"};
  EXPECT_EQ(tree.report.calls, calls);
  EXPECT_EQ(tree.LogAfterHeader(), "   ^3Upload \"A.ZIP\" to Games (0k)\r\n");
}

TEST(AreaUpload, AnUnreadableRecordIsNeitherReportedNorAdded) {
  EngineTree tree;
  tree.disk.AddFile(kDirPath, EntryRecordBytes({.file_name = "OLD     .ZIP"}));
  tree.AddAreaFile("A.ZIP", 1);
  // The one record names another file, so without this failing read A.ZIP would pass the duplicate
  // check and be added.
  tree.fs.AddFault(Fault::On(FsCall::kRead).Path("GAMES.DIR").Code(5));
  EXPECT_EQ(tree.upload->Enter("A.ZIP 01/01/95 a"), EntryOutcome::kUnreadable);
  // Enter reports a listed file only for kAlreadyListed; the unreadable outcome returns without a
  // further call.
  EXPECT_EQ(tree.report.calls, std::vector<std::string>{"found A.ZIP"});
  // Still the one record of 146 bytes; an append would have made it 292.
  EXPECT_EQ(tree.Dir().size(), 146u);
}

TEST(AreaUpload, FinishPutsExtendedDatThenTheDirOnDiskAndClosesBoth) {
  EngineTree tree;
  tree.AddAreaFile("A.ZIP", 1);
  tree.AddAreaFile("B.ZIP", 1);
  // Too long for the file record alone, so part of it goes to extended.dat. With short
  // descriptions that file would not be opened, and Finish would have nothing of it to sync or
  // close.
  const std::string long_text = std::string(45, 'a') + " more words";
  tree.upload->Enter("A.ZIP 01/01/95 " + long_text);
  tree.upload->Enter("B.ZIP 01/01/95 " + long_text);
  // Drops the opens and writes of the two entries, so that the log holds only what Finish does.
  tree.disk.ClearLog();
  tree.upload->Finish();
  // The order matters: .dir records point into extended.dat, so their texts must be on disk before
  // the records are. Reversed, a stop between the two syncs could leave records pointing at text
  // that was never stored.
  const std::vector<std::string> calls = {"sync " + kExtendedPath, "close " + kExtendedPath,
                                          "sync " + kDirPath, "close " + kDirPath};
  EXPECT_EQ(tree.disk.log(), calls);
}

// extended.dat is opened once for the run, at its first long description, and kept open.
TEST(AreaUpload, ExtendedDatIsOpenedOnceForTheRun) {
  EngineTree tree;
  tree.disk.AddFile(kExtendedPath, "");
  for (char c = 'A'; c <= 'E'; ++c) {
    tree.AddAreaFile(std::string(1, c) + ".ZIP", 1);
    tree.upload->Enter(std::string(1, c) + ".ZIP 01/01/95 " + std::string(45, 'a') + " more");
  }
  tree.upload->Finish();
  int opens = 0;
  for (const std::string& call : tree.disk.log()) {
    // rfind from position 0 is a prefix test. Creating counts as opening too, so a second handle
    // is noticed however it was obtained.
    if ((call.rfind("open ", 0) == 0 || call.rfind("create ", 0) == 0) &&
        call.find("extended") != std::string::npos)
      ++opens;
  }
  EXPECT_EQ(opens, 1);
  // One 459-byte record for each of the five files, 2295 bytes in all.
  EXPECT_EQ(tree.disk.Contents(kExtendedPath).size(), 5u * 459);
}

// The .dir file replaced between two entries (cp X.DIR X.TMP && mv X.TMP X.DIR, with a
// record the BBS added meanwhile), or deleted and restored from such a copy while the run
// waits for it: the duplicate check reads the new file, and the next record goes into it.
// So too where the kernel's notices tell of every change and an unchanged file's path is
// not looked at: the replacement leaves a notice on the open file.
TEST(AreaUpload, FollowsTheDirFileReplacedBetweenTwoEntries) {
  struct Listener : ReopenListener {
    void BetweenLooks() override {
      if (restore) std::exchange(restore, nullptr)();
    }
    void Reopened(const std::string& path, uint64_t, bool created) override {
      told.push_back(path + (created ? " created" : " opened"));
    }
    std::function<void()> restore;
    std::vector<std::string> told;
  };
  for (const int variant : {0, 1, 2, 3}) {
    const bool deleted_first = variant % 2 == 1;
    const std::string name = std::string(deleted_first ? "deleted and restored" : "replaced") +
                             (variant >= 2 ? ", with notices" : "");
    EngineTree tree;
    if (variant >= 2) tree.disk.UseChangeNotices();
    Listener listener;
    tree.upload->SetReopenListener(listener);
    for (const char* file : {"A.ZIP", "B.ZIP", "C.ZIP"}) tree.AddAreaFile(file, 1);
    ASSERT_EQ(tree.upload->Enter("A.ZIP 01/01/95 a"), EntryOutcome::kAdded) << name;
    const std::string copy = tree.Dir() + EntryRecordBytes({.file_name = "C       .ZIP"});
    if (deleted_first) {
      tree.disk.RemoveFile(kDirPath);
      listener.restore = [&] { tree.disk.AddFile(kDirPath, copy); };
    } else {
      tree.disk.ReplaceFile(kDirPath, copy);
    }
    EXPECT_EQ(tree.upload->Enter("C.ZIP 01/01/95 c"), EntryOutcome::kAlreadyListed) << name;
    EXPECT_EQ(tree.upload->Enter("B.ZIP 01/01/95 b"), EntryOutcome::kAdded) << name;
    tree.upload->Finish();
    const std::string dir = tree.Dir();
    ASSERT_EQ(dir.size(), 3 * FileEntryRecord::kSize) << name;
    EXPECT_EQ(dir.substr(0, copy.size()), copy) << name;
    EXPECT_EQ(RecordFrom<FileEntryRecord>(dir.substr(2 * FileEntryRecord::kSize)).FileName(),
              "B       .ZIP")
        << name;
    EXPECT_EQ(tree.upload->last_record_added(), 2) << name;
    EXPECT_EQ(listener.told, std::vector<std::string>{kDirPath + " opened"}) << name;
  }
}

// Another program's write in the same tick of coarse stamps as this run's own append,
// right after it: the kernel's notices tell of it, and the next entry sees the file as it
// is, whether a record was appended, one rewritten in place at the same size, or another
// file renamed over the path.
TEST(AreaUpload, AChangeInTheTickOfTheRunsOwnAppendIsSeen) {
  const std::string b_zip = EntryRecordBytes({.file_name = "B       .ZIP"});
  struct Case {
    const char* name;
    std::function<void(MemoryFileSystem&, const std::string& dir)> change;
    EntryOutcome b, old;  // what becomes of B.ZIP, then of OLD.ZIP
  };
  const Case cases[] = {
      {"a record appended",
       [&](MemoryFileSystem& disk, const std::string&) { disk.AppendBytes(kDirPath, b_zip); },
       EntryOutcome::kAlreadyListed, EntryOutcome::kAlreadyListed},
      {"the first record rewritten at the same size",
       [&](MemoryFileSystem& disk, const std::string&) { disk.WriteAt(kDirPath, 0, b_zip); },
       EntryOutcome::kAlreadyListed, EntryOutcome::kAdded},
      {"another file renamed over the path",
       [&](MemoryFileSystem& disk, const std::string& dir) {
         disk.ReplaceFile(kDirPath, dir + b_zip);
       },
       EntryOutcome::kAlreadyListed, EntryOutcome::kAlreadyListed},
  };
  for (const Case& c : cases) {
    EngineTree tree;
    tree.disk.UseCoarseStamps(4'000'000);
    tree.disk.UseChangeNotices();
    tree.disk.SetStampClock(10'000'000'000);
    tree.disk.AddFile(kDirPath, EntryRecordBytes({.file_name = "OLD     .ZIP"}));
    for (const char* file : {"A.ZIP", "B.ZIP", "OLD.ZIP"}) tree.AddAreaFile(file, 1);
    ASSERT_EQ(tree.upload->Enter("A.ZIP 01/01/95 a"), EntryOutcome::kAdded) << c.name;
    c.change(tree.disk, tree.Dir());
    EXPECT_EQ(tree.upload->Enter("B.ZIP 01/01/95 b"), c.b) << c.name;
    EXPECT_EQ(tree.upload->Enter("OLD.ZIP 01/01/95 old"), c.old) << c.name;
    tree.upload->Finish();
  }
}

// The work record goes on to the next run as the scan of the last entry left it: the record
// of a name found last, read at the end where the kernel's notices let the check leave it.
TEST(AreaUpload, TheWorkRecordAfterTheRunIsTheLastFoundRecord) {
  for (const bool notices : {false, true}) {
    EngineTree tree;
    if (notices) tree.disk.UseChangeNotices();
    const std::string listed =
        EntryRecordBytes({.file_name = "OLD     .ZIP", .uploader_name = "Them"});
    tree.disk.AddFile(kDirPath, listed);
    for (const char* file : {"A.ZIP", "OLD.ZIP"}) tree.AddAreaFile(file, 1);
    ASSERT_EQ(tree.upload->Enter("A.ZIP 01/01/95 a"), EntryOutcome::kAdded) << notices;
    ASSERT_EQ(tree.upload->Enter("OLD.ZIP 01/01/95 old"), EntryOutcome::kAlreadyListed) << notices;
    tree.upload->Finish();
    EXPECT_EQ(std::string(tree.form.work_record().view()), listed) << notices;
  }
}

// extended.dat replaced between two long descriptions by one of more records: the second
// file record points at the record of the new file that holds its text.
TEST(AreaUpload, PointsIntoTheExtendedDatThatReplacedTheOpenOne) {
  EngineTree tree;
  const std::string more = " " + std::string(45, 'm') + " more words";
  tree.AddAreaFile("A.ZIP", 1);
  tree.AddAreaFile("B.ZIP", 1);
  tree.disk.AddFile(kExtendedPath, "");
  tree.upload->Enter("A.ZIP 01/01/95 a" + more);
  // Three records, more than the single one the open file holds after A, so that a number taken
  // from the old file differs from the right one.
  tree.disk.ReplaceFile(kExtendedPath, ExtendedRecordBytes({"one"}) + ExtendedRecordBytes({"two"}) +
                                           ExtendedRecordBytes({"three"}));
  tree.upload->Enter("B.ZIP 01/01/95 b" + more);
  tree.upload->Finish();
  const std::string dir = tree.Dir();
  ASSERT_EQ(dir.size(), 2 * FileEntryRecord::kSize);
  const auto b = RecordFrom<FileEntryRecord>(dir.substr(FileEntryRecord::kSize));
  // The new file has records 0 to 2, so B's text becomes record 3. Counted in the old file, which
  // held A's text alone, it would be 1.
  ASSERT_EQ(b.ExtendedIndex(), 3);
  const std::string extended = tree.disk.Contents(kExtendedPath);
  ASSERT_EQ(extended.size(), 4 * ExtendedDescRecord::kSize);
  const auto text = RecordFrom<ExtendedDescRecord>(extended.substr(3 * ExtendedDescRecord::kSize));
  EXPECT_EQ(text.Line(1).substr(0, 5), "mmmmm");
  EXPECT_EQ(RecordFrom<ExtendedDescRecord>(extended).Line(1), "one");  // the new file's own
}

TEST(UploadRun, CountsTheEntriesAndFinishesTheUpload) {
  EngineTree tree;
  tree.AddAreaFile("A.ZIP", 1);
  tree.disk.AddFile(kDirPath, EntryRecordBytes({.file_name = "B       .ZIP"}));
  tree.AddAreaFile("B.ZIP", 1);
  tree.SetListing("A.ZIP 01/01/95 a\r\nB.ZIP 01/01/95 b\r\nC.ZIP 01/01/95 c\r\n\r\n");
  std::optional<ListingFile> listing = ListingFile::Read(
      tree.fs, kListPath, {upload_place::kListingRead, upload_place::kListingClose});
  ASSERT_TRUE(listing);
  const UploadTally tally = UploadRun(*listing->Entries(), *tree.upload, nullptr);
  EXPECT_EQ(tally.upload_runs, 1);
  EXPECT_EQ(tally.entries_read, 3);
  EXPECT_EQ(tally.files_added, 1);
  EXPECT_EQ(tally.already_listed, 1);
  EXPECT_EQ(tally.files_missing, 1);
  EXPECT_EQ(tree.disk.log().back(), "close " + kDirPath);
}

TEST(ListingFile, ReadsTheListingAndCountsItsLines) {
  UploadTree tree;
  // The last line has no line end and still counts, which makes three.
  tree.SetListing("A.ZIP a\r\n | more\r\nB.ZIP b");
  std::optional<ListingFile> listing = ListingFile::Read(
      tree.fs, kListPath, {upload_place::kListingRead, upload_place::kListingClose});
  ASSERT_TRUE(listing);
  EXPECT_EQ(listing->line_count(), 3);
  // Each reading starts at the first line again: the sample line, then the walk.
  for (int reading = 0; reading < 2; ++reading) {
    std::unique_ptr<LineReader> lines = listing->Lines();
    EXPECT_EQ(lines->Next(), "A.ZIP a");
    // The blank in front is kept; lines come back without their line ends but otherwise untouched.
    EXPECT_EQ(lines->Next(), " | more");
    EXPECT_EQ(lines->Next(), "B.ZIP b");
    EXPECT_TRUE(lines->AtEnd());
  }
  // A listing that cannot be found gives an empty optional.
  EXPECT_FALSE(ListingFile::Read(tree.fs, "D:\\GAMES\\NOPE.BBS", {}));
}

TEST(EntryNameOf, TakesTheTextBeforeTheFirstBlank) {
  EXPECT_EQ(EntryNameOf("GAME.ZIP 01/01/95 x"), "GAME.ZIP");
  EXPECT_EQ(EntryNameOf("VERYLONGNAME.ZIPPED x"), "VERYLONGNAME.ZIPPED");
  EXPECT_EQ(EntryNameOf(" GAME.ZIP"), "");
  EXPECT_EQ(EntryNameOf("GAME.ZIP"), "GAME.ZIP");  // a name alone, without a description
}

}  // namespace
}  // namespace loftwick
