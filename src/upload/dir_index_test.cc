#include "upload/dir_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "bbsdata/record_file.h"
#include "support/faulty_file_system.h"
#include "support/fixed_clock.h"
#include "support/memory_file_system.h"
#include "upload/file_names.h"

namespace loftwick {
namespace {

const std::string kDir = "C:\\DATA\\GAMES.DIR";

// A record carrying `stored_name`, every other byte set to `fill` so that records can be
// told apart by their bytes.
FileEntryRecord RecordNamed(const std::string& stored_name, uint8_t fill) {
  FileEntryRecord r;
  r.bytes.fill(fill);
  r.SetFileName(stored_name);
  return r;
}

std::string BytesOf(const FileEntryRecord& r) {
  return std::string(reinterpret_cast<const char*>(r.data()), r.kSize);
}

std::string DirBytes(const std::vector<FileEntryRecord>& records) {
  std::string bytes;
  for (const FileEntryRecord& r : records) bytes += BytesOf(r);
  return bytes;
}

// The duplicate scan record by record from record 0, into the work record.
ListedCheck ScanEveryRecord(File& dir, std::string_view name, FileEntryRecord* work) {
  int64_t count = 0;
  EXPECT_TRUE(CountRecords(dir, FileEntryRecord::kSize, &count).ok());
  for (int64_t n = 0; n < count; ++n) {
    if (!ReadRecord(dir, n, work).ok()) return ListedCheck::kUnreadable;
    if (CompactFileName(work->FileName()) == name) return ListedCheck::kListed;
  }
  return ListedCheck::kNotListed;
}

std::unique_ptr<File> OpenDir(FileSystem& fs) {
  std::unique_ptr<File> file;
  EXPECT_TRUE(fs.Open(kDir, OpenMode::kRecordShared, &file).ok());
  return file;
}

ListedCheck CheckWith(DirIndex& index, File& dir, std::string_view name, FileEntryRecord* work) {
  ListedCheck result = ListedCheck::kUnreadable;
  EXPECT_TRUE(index.Check(dir, name, work, &result).ok());
  return result;
}

// This run's append, as the entry upload makes it.
void AppendOurs(DirIndex& index, File& dir, const FileEntryRecord& record) {
  int64_t number = 0;
  FixedClock clock;
  std::optional<FileStamp> before;
  ASSERT_TRUE(AppendRecord(dir, record, clock, &number, &before).ok());
  index.NoteAppended(dir, number, record.view(), before ? &*before : nullptr);
}

std::vector<std::string> ReadsIn(const std::vector<std::string>& log) {
  std::vector<std::string> reads;
  for (const std::string& line : log) {
    if (line.rfind("read ", 0) == 0) reads.push_back(line);
  }
  return reads;
}

TEST(DirIndex, FindsNamesAsAFullScanDoes) {
  const FileEntryRecord untouched = RecordNamed("WORK", 0xEE);
  struct Case {
    const char* name;
    std::string dir;
    std::string found_name;
    ListedCheck result;
    std::string work_after;  // the bytes the work record must hold after the check
  };
  const FileEntryRecord game = RecordNamed("GAME    .ZIP", 1);
  const FileEntryRecord game_compact = RecordNamed("GAME.ZIP", 2);
  const FileEntryRecord other = RecordNamed("OTHER   .ARJ", 3);
  const FileEntryRecord readme = RecordNamed("README  .   ", 4);
  const FileEntryRecord lower = RecordNamed("game    .zip", 5);
  const Case cases[] = {
      {"empty file: no scan, work untouched", "", "GAME.ZIP", ListedCheck::kNotListed,
       BytesOf(untouched)},
      {"no match: the last record", DirBytes({game, other}), "NEW.ZIP", ListedCheck::kNotListed,
       BytesOf(other)},
      {"padded form matches", DirBytes({other, game}), "GAME.ZIP", ListedCheck::kListed,
       BytesOf(game)},
      {"compact form matches", DirBytes({game_compact, other}), "GAME.ZIP", ListedCheck::kListed,
       BytesOf(game_compact)},
      {"the first of two matches ends the scan", DirBytes({other, game, game_compact, readme}),
       "GAME.ZIP", ListedCheck::kListed, BytesOf(game)},
      {"a name without extension", DirBytes({readme, other}), "README", ListedCheck::kListed,
       BytesOf(readme)},
      {"letter case counts", DirBytes({lower}), "GAME.ZIP", ListedCheck::kNotListed,
       BytesOf(lower)},
      {"a partial record at the end is no record", DirBytes({other}) + BytesOf(game).substr(0, 4),
       "GAME.ZIP", ListedCheck::kNotListed, BytesOf(other)},
  };
  for (const Case& c : cases) {
    MemoryFileSystem fs;
    fs.AddFile(kDir, c.dir);
    std::unique_ptr<File> dir = OpenDir(fs);
    DirIndex index;
    FileEntryRecord work = untouched;
    EXPECT_EQ(CheckWith(index, *dir, c.found_name, &work), c.result) << c.name;
    EXPECT_EQ(BytesOf(work), c.work_after) << c.name;
  }
}

TEST(DirIndex, RecordsAppendedByThisRunAndBesideItAreSeen) {
  MemoryFileSystem fs;
  fs.AddFile(kDir, DirBytes({RecordNamed("A.ZIP", 1)}));
  std::unique_ptr<File> dir = OpenDir(fs);
  DirIndex index;
  FileEntryRecord work;
  EXPECT_EQ(CheckWith(index, *dir, "B.ZIP", &work), ListedCheck::kNotListed);

  // Our own record, written where the check left off.
  FileEntryRecord ours = RecordNamed(PaddedFileName("B.ZIP"), 2);
  AppendOurs(index, *dir, ours);
  EXPECT_EQ(CheckWith(index, *dir, "B.ZIP", &work), ListedCheck::kListed);
  fs.ClearLog();
  EXPECT_EQ(CheckWith(index, *dir, "C.ZIP", &work), ListedCheck::kNotListed);
  EXPECT_EQ(BytesOf(work), BytesOf(ours));
  EXPECT_EQ(ReadsIn(fs.log()), std::vector<std::string>{});

  // The BBS appends one. Its stamp cannot tell an append from a rewrite as well, so the
  // file is read again from record 0, then the matching record.
  fs.AppendBytes(kDir, BytesOf(RecordNamed("C.ZIP", 3)));
  fs.ClearLog();
  EXPECT_EQ(CheckWith(index, *dir, "C.ZIP", &work), ListedCheck::kListed);
  EXPECT_EQ(ReadsIn(fs.log()),
            (std::vector<std::string>{"read " + kDir + " 438@0", "read " + kDir + " 146@292"}));
  fs.ClearLog();
  EXPECT_EQ(CheckWith(index, *dir, "D.ZIP", &work), ListedCheck::kNotListed);
  EXPECT_EQ(ReadsIn(fs.log()), std::vector<std::string>{});
}

TEST(DirIndex, ARecordChangedInPlaceIsSeen) {
  MemoryFileSystem fs;
  fs.AddFile(kDir, DirBytes({RecordNamed("A.ZIP", 1), RecordNamed("B.ZIP", 2)}));
  std::unique_ptr<File> dir = OpenDir(fs);
  DirIndex index;
  FileEntryRecord work;
  EXPECT_EQ(CheckWith(index, *dir, "C.ZIP", &work), ListedCheck::kNotListed);
  fs.AddFile(kDir, DirBytes({RecordNamed("C.ZIP", 1), RecordNamed("B.ZIP", 7)}));
  EXPECT_EQ(CheckWith(index, *dir, "C.ZIP", &work), ListedCheck::kListed);
  EXPECT_EQ(CheckWith(index, *dir, "A.ZIP", &work), ListedCheck::kNotListed);
  EXPECT_EQ(BytesOf(work), BytesOf(RecordNamed("B.ZIP", 7)));
  fs.AddFile(kDir, DirBytes({RecordNamed("B.ZIP", 9)}));  // shrunk
  EXPECT_EQ(CheckWith(index, *dir, "C.ZIP", &work), ListedCheck::kNotListed);
  fs.AddFile(kDir, "");
  work = RecordNamed("KEPT", 4);
  EXPECT_EQ(CheckWith(index, *dir, "B.ZIP", &work), ListedCheck::kNotListed);
  EXPECT_EQ(BytesOf(work), BytesOf(RecordNamed("KEPT", 4)));
}

// Another program rewrites record 0 in place and appends a record, between two entries of
// the run or between an entry's check and its append: the next check answers as a scan
// from record 0 does, and leaves that scan's work record.
TEST(DirIndex, ARecordRewrittenWhileTheFileGrowsIsSeen) {
  const FileEntryRecord old_zip = RecordNamed("OLD     .ZIP", 1);
  const FileEntryRecord keep = RecordNamed("KEEP    .ZIP", 2);
  const FileEntryRecord x_zip = RecordNamed("X       .ZIP", 3);
  const FileEntryRecord appended = RecordNamed("NEW     .ZIP", 4);

  struct Case {
    const char* name;
    bool before_our_append;  // the other program writes before this run's append of A
    std::string found_name;
    ListedCheck result;
  };
  const Case cases[] = {
      {"rewritten name listed, after our append", false, "X.ZIP", ListedCheck::kListed},
      {"old name gone, after our append", false, "OLD.ZIP", ListedCheck::kNotListed},
      {"rewritten name listed, before our append", true, "X.ZIP", ListedCheck::kListed},
      {"old name gone, before our append", true, "OLD.ZIP", ListedCheck::kNotListed},
  };
  for (const Case& c : cases) {
    MemoryFileSystem fs;
    fs.AddFile(kDir, DirBytes({old_zip, keep}));
    std::unique_ptr<File> dir = OpenDir(fs);
    DirIndex index;
    FileEntryRecord work;
    ASSERT_EQ(CheckWith(index, *dir, "A.ZIP", &work), ListedCheck::kNotListed) << c.name;
    auto other_program_writes = [&] {
      std::string bytes = fs.Contents(kDir);
      bytes.replace(0, FileEntryRecord::kSize, BytesOf(x_zip));
      fs.AddFile(kDir, bytes);
      fs.AppendBytes(kDir, BytesOf(appended));
    };
    if (c.before_our_append) other_program_writes();
    work.SetFileName(PaddedFileName("A.ZIP"));
    AppendOurs(index, *dir, work);
    if (!c.before_our_append) other_program_writes();
    FileEntryRecord scan_work;
    std::unique_ptr<File> scan_handle = OpenDir(fs);
    ASSERT_EQ(ScanEveryRecord(*scan_handle, c.found_name, &scan_work), c.result) << c.name;
    EXPECT_EQ(CheckWith(index, *dir, c.found_name, &work), c.result) << c.name;
    EXPECT_EQ(BytesOf(work), BytesOf(scan_work)) << c.name;
  }
}

// A .dir of A.ZIP and B.ZIP on a file system with the kernel's notices, checked once for a
// name it lacks, then for A.ZIP with CheckLeavingWork: found, and left to be read.
struct LeftRecordTree {
  static constexpr int64_t kMs = 1'000'000;
  const FileEntryRecord a_zip = RecordNamed("A       .ZIP", 1);
  const FileEntryRecord b_zip = RecordNamed("B       .ZIP", 2);
  MemoryFileSystem fs;
  std::unique_ptr<File> dir;
  DirIndex index;
  FileEntryRecord work;
  FileEntryRecord held_before;  // the work record before the check that found A.ZIP

  LeftRecordTree() {
    fs.UseCoarseStamps(4 * kMs);
    fs.UseChangeNotices();
    fs.SetStampClock(10'000 * kMs);
    fs.AddFile(kDir, DirBytes({a_zip, b_zip}));
    dir = OpenDir(fs);
    EXPECT_EQ(CheckWith(index, *dir, "X.ZIP", &work), ListedCheck::kNotListed);
    fs.ClearLog();
    held_before = work;
    ListedCheck found = ListedCheck::kUnreadable;
    EXPECT_TRUE(index.CheckLeavingWork(*dir, "A.ZIP", &work, &found).ok());
    EXPECT_EQ(found, ListedCheck::kListed);
    EXPECT_EQ(ReadsIn(fs.log()), std::vector<std::string>{});
  }
  // What a scan from record 0 of the file as it stands now finds, and its work record.
  ListedCheck Scan(std::string_view found_name, FileEntryRecord* scan_work) {
    std::unique_ptr<File> scan_handle = OpenDir(fs);
    const ListedCheck result = ScanEveryRecord(*scan_handle, found_name, scan_work);
    fs.ClearLog();
    return result;
  }
};

// While the kernel's notices prove the file unchanged, a name found costs no read: the
// record that carries it is read into the work record at SettleWork. A plain check, whose
// work record may not outlive it, reads the record at once.
TEST(DirIndex, AFoundNameIsReadOnlyWhenTheWorkRecordIsWanted) {
  LeftRecordTree tree;
  FileEntryRecord scan_work;
  ASSERT_EQ(tree.Scan("B.ZIP", &scan_work), ListedCheck::kListed);
  ListedCheck result = ListedCheck::kUnreadable;
  ASSERT_TRUE(tree.index.CheckLeavingWork(*tree.dir, "B.ZIP", &tree.work, &result).ok());
  EXPECT_EQ(result, ListedCheck::kListed);
  EXPECT_EQ(ReadsIn(tree.fs.log()), std::vector<std::string>{});
  tree.index.SettleWork(*tree.dir);
  EXPECT_EQ(BytesOf(tree.work), BytesOf(scan_work));
  tree.fs.ClearLog();
  FileEntryRecord scratch;
  EXPECT_EQ(CheckWith(tree.index, *tree.dir, "A.ZIP", &scratch), ListedCheck::kListed);
  EXPECT_EQ(BytesOf(scratch), BytesOf(tree.a_zip));
  EXPECT_EQ(ReadsIn(tree.fs.log()).size(), 1u);
}

// A record left to be read is read first thing at the next check that finds the file
// changed. Whatever another program did between two checks, each answers as a scan from
// record 0 at that moment does, and the work record comes out as that scan's.
TEST(DirIndex, ARecordLeftToBeReadIsReadFirstWhenTheFileChanged) {
  struct Case {
    const char* name;
    std::function<void(LeftRecordTree&)> between;  // after the check that found A.ZIP
    std::string found_name;
    ListedCheck result;
  };
  const Case cases[] = {
      {"another program's append",
       [](LeftRecordTree& t) { t.fs.AppendBytes(kDir, BytesOf(RecordNamed("NEW     .ZIP", 3))); },
       "NEW.ZIP", ListedCheck::kListed},
      {"record 1 renamed in place",
       [](LeftRecordTree& t) { t.fs.WriteAt(kDir, 146, BytesOf(RecordNamed("Q       .ZIP", 4))); },
       "B.ZIP", ListedCheck::kNotListed},
      {"another file renamed over the path",
       [](LeftRecordTree& t) { t.fs.ReplaceFile(kDir, DirBytes({t.b_zip})); }, "B.ZIP",
       ListedCheck::kListed},
  };
  for (const Case& c : cases) {
    LeftRecordTree tree;
    c.between(tree);
    FileEntryRecord scan_work;
    ASSERT_EQ(tree.Scan(c.found_name, &scan_work), c.result) << c.name;
    ListedCheck result = ListedCheck::kUnreadable;
    ASSERT_TRUE(tree.index.CheckLeavingWork(*tree.dir, c.found_name, &tree.work, &result).ok());
    EXPECT_EQ(result, c.result) << c.name;
    // The record found before is read first, then the file from record 0.
    const std::vector<std::string> reads = ReadsIn(tree.fs.log());
    ASSERT_GE(reads.size(), 2u) << c.name;
    EXPECT_TRUE(reads[0].ends_with("146@0")) << c.name << ": " << reads[0];
    EXPECT_EQ(BytesOf(tree.work), BytesOf(scan_work)) << c.name;
    // A check made again of a file opened in the place of this one starts from there.
    tree.index.RestoreWork(tree.held_before, &tree.work);
    EXPECT_EQ(BytesOf(tree.work), BytesOf(tree.a_zip)) << c.name;
  }
}

// On a file system whose stamps keep two seconds, a change within the step of the last
// look leaves the stamp as it was: the file is read again at every check until a look
// falls in a later step than the file's last change, and from then on trusted.
TEST(DirIndex, CoarseStampsAreTrustedOnlyOnceTheirStepHasPassed) {
  constexpr int64_t kMs = 1'000'000;
  MemoryFileSystem fs;
  fs.UseCoarseStamps(2'000 * kMs);
  fs.SetStampClock(10'000 * kMs);
  fs.AddFile(kDir, DirBytes({RecordNamed("A.ZIP", 1), RecordNamed("B.ZIP", 2)}));
  std::unique_ptr<File> dir = OpenDir(fs);
  DirIndex index;
  FileEntryRecord work;
  auto check_at = [&](int64_t ms, const char* name, ListedCheck expected, bool reads_file) {
    fs.SetStampClock(ms * kMs);
    fs.ClearLog();
    EXPECT_EQ(CheckWith(index, *dir, name, &work), expected) << name << " at " << ms;
    std::vector<std::string> reads = ReadsIn(fs.log());
    const bool read_from_0 = !reads.empty() && reads.front().ends_with("@0");
    EXPECT_EQ(read_from_0, reads_file) << name << " at " << ms;
  };
  auto rewrite_at = [&](int64_t ms, size_t record, const char* stored_name) {
    fs.SetStampClock(ms * kMs);
    std::string bytes = fs.Contents(kDir);
    bytes.replace(record * FileEntryRecord::kSize, FileEntryRecord::kSize,
                  BytesOf(RecordNamed(stored_name, 9)));
    fs.AddFile(kDir, bytes);
  };

  check_at(10'500, "C.ZIP", ListedCheck::kNotListed, true);
  rewrite_at(10'600, 0, "C.ZIP");  // same size, same stamp
  check_at(10'700, "C.ZIP", ListedCheck::kListed, true);
  check_at(12'100, "C.ZIP", ListedCheck::kListed, true);  // this look proves later changes
  check_at(12'200, "A.ZIP", ListedCheck::kNotListed, false);

  // This run's own append stamps the file in the current step too.
  fs.SetStampClock(12'300 * kMs);
  work.SetFileName(PaddedFileName("D.ZIP"));
  AppendOurs(index, *dir, work);
  rewrite_at(12'400, 1, "E.ZIP");
  check_at(12'500, "E.ZIP", ListedCheck::kListed, true);
  check_at(12'600, "D.ZIP", ListedCheck::kListed, true);
  check_at(14'000, "B.ZIP", ListedCheck::kNotListed, true);
  check_at(14'100, "B.ZIP", ListedCheck::kNotListed, false);
}

// Where the file system tells of every change (the kernel's notices), an unchanged .dir
// file is read whole once per run, however coarse its time stamps and however slowly the
// calls go (the clock moving on between two looks), while this run appends after nearly
// every check: the run knows what it appended, and a notice tells what another program
// wrote. Another program's rewrite in the same step of the stamps as this run's own
// append is still seen.
TEST(DirIndex, AnUnchangedFileIsReadOnceWhateverTheStampsStep) {
  constexpr int64_t kMs = 1'000'000;
  struct Case {
    const char* name;
    int64_t step_ns;
    int64_t ns_per_entry;  // how far the clock moves between two entries
  };
  const Case cases[] = {
      {"stamps of the clock's tick (4 ms)", 4 * kMs, 20'000},
      {"FAT's two seconds", 2'000 * kMs, 20'000},
      {"a tick, slow calls", 4 * kMs, 3 * kMs},
      {"two seconds, slow calls", 2'000 * kMs, 3 * kMs},
  };
  for (const Case& c : cases) {
    MemoryFileSystem fs;
    fs.UseCoarseStamps(c.step_ns);
    fs.UseChangeNotices();
    int64_t clock_ns = 10'000 * kMs;
    fs.SetStampClock(clock_ns);
    fs.AddFile(kDir, DirBytes({RecordNamed("A.ZIP", 1), RecordNamed("B.ZIP", 2)}));
    std::unique_ptr<File> dir = OpenDir(fs);
    DirIndex index;
    FileEntryRecord work;
    fs.ClearLog();
    for (int entry = 0; entry < 500; ++entry) {
      clock_ns += c.ns_per_entry;
      fs.SetStampClock(clock_ns);
      const std::string name = "F" + std::to_string(entry) + ".ZIP";
      const bool again = entry % 5 == 4;  // every fifth entry names the one before
      const std::string checked = again ? "F" + std::to_string(entry - 1) + ".ZIP" : name;
      ASSERT_EQ(CheckWith(index, *dir, checked, &work),
                again ? ListedCheck::kListed : ListedCheck::kNotListed)
          << c.name << ", entry " << entry;
      if (!again) {
        work.SetFileName(PaddedFileName(name));
        AppendOurs(index, *dir, work);
      }
    }
    std::vector<std::string> reads = ReadsIn(fs.log());
    EXPECT_EQ(std::count_if(reads.begin(), reads.end(),
                            [](const std::string& read) { return read.ends_with("@0"); }),
              1)
        << c.name;

    // Right after this run's append, in the same step of the stamps: record 0 renamed.
    work.SetFileName(PaddedFileName("LAST.ZIP"));
    AppendOurs(index, *dir, work);
    fs.WriteAt(kDir, 0, BytesOf(RecordNamed("C.ZIP", 9)));
    EXPECT_EQ(CheckWith(index, *dir, "C.ZIP", &work), ListedCheck::kListed) << c.name;
    EXPECT_EQ(CheckWith(index, *dir, "A.ZIP", &work), ListedCheck::kNotListed) << c.name;
  }
}

TEST(DirIndex, AReadFailureEndsTheCheckUnlessAMatchCameFirst) {
  // The records are read in blocks: 448 records, then the rest. A failed read ends the
  // check where it stands, as a failed record read ends a scan.
  std::vector<FileEntryRecord> records;
  for (int i = 0; i < 448; ++i) records.push_back(RecordNamed("F" + std::to_string(i), 1));
  records.push_back(RecordNamed("LATE.ZIP", 2));
  records.push_back(RecordNamed("LAST.ZIP", 3));
  struct Case {
    const char* name;
    std::string found_name;
    int64_t failing_read;  // counting from 1
    ListedCheck result;
  };
  const Case cases[] = {
      {"failure of the first block", "F3", 1, ListedCheck::kUnreadable},
      {"failure before the match", "LATE.ZIP", 2, ListedCheck::kUnreadable},
      {"failure with no match", "X.ZIP", 2, ListedCheck::kUnreadable},
      {"a match before the failure wins", "F5", 2, ListedCheck::kListed},
  };
  for (const Case& c : cases) {
    MemoryFileSystem disk;
    disk.AddFile(kDir, DirBytes(records));
    FaultyFileSystem faulty(disk);
    faulty.AddFault(Fault::On(FsCall::kRead).Nth(c.failing_read).Code(kDosAccessDenied));
    std::unique_ptr<File> dir = OpenDir(faulty);
    DirIndex index;
    FileEntryRecord work;
    EXPECT_EQ(CheckWith(index, *dir, c.found_name, &work), c.result) << c.name;
    // Once the file reads again, the next check gives the full scan's answer.
    faulty.ClearFaults();
    std::unique_ptr<File> plain = OpenDir(disk);
    FileEntryRecord expected_work;
    ListedCheck expected = ScanEveryRecord(*plain, c.found_name, &expected_work);
    EXPECT_EQ(CheckWith(index, *dir, c.found_name, &work), expected) << c.name;
    EXPECT_EQ(BytesOf(work), BytesOf(expected_work)) << c.name;
  }
}

TEST(DirIndex, AFailedRecordCountIsReturned) {
  MemoryFileSystem disk;
  disk.AddFile(kDir, DirBytes({RecordNamed("A.ZIP", 1)}));
  FaultyFileSystem faulty(disk);
  // The count comes with the file's stamp; when that fails too, the count's own failure
  // is returned.
  faulty.AddFault(Fault::On(FsCall::kStamp).Code(kDosAccessDenied));
  faulty.AddFault(Fault::On(FsCall::kSize).Code(kDosAccessDenied));
  std::unique_ptr<File> dir = OpenDir(faulty);
  DirIndex index;
  FileEntryRecord work;
  ListedCheck result;
  EXPECT_EQ(index.Check(*dir, "A.ZIP", &work, &result).code, kDosAccessDenied);
}

TEST(DirIndex, FilesOfMoreThan32768RecordsAreScannedWhole) {
  std::string bytes;
  for (int i = 0; i < 40000; ++i) bytes += BytesOf(RecordNamed("F" + std::to_string(i), 1));
  MemoryFileSystem fs;
  fs.AddFile(kDir, bytes);
  std::unique_ptr<File> dir = OpenDir(fs);
  DirIndex index;
  FileEntryRecord work;
  EXPECT_EQ(CheckWith(index, *dir, "F39999", &work), ListedCheck::kListed);
  EXPECT_EQ(CheckWith(index, *dir, "F32768", &work), ListedCheck::kListed);
  EXPECT_EQ(CheckWith(index, *dir, "F40000", &work), ListedCheck::kNotListed);
}

// Random work on one .dir file. Between two checks the BBS appends whole and partial
// records, rewrites a record (and may append as well), or cuts the file (and may append
// again); this run checks names and appends what is not listed. After every check the
// index and a full scan must agree on the result and on the work record's bytes. Half the
// seeds run on stamps that keep two seconds, with a clock that moves on by up to one
// second between two checks.
TEST(DirIndex, EqualsAFullScanUnderRandomChanges) {
  const std::vector<std::string> names = {"A.ZIP",  "B       .ZIP", "B.ZIP", "README  .   ",
                                          "README", "c.zip",        "C.ZIP", "D.ARJ"};
  const std::vector<std::string> found = {"A.ZIP", "B.ZIP", "README", "C.ZIP", "D.ARJ", "E.ZIP"};
  for (unsigned seed = 1; seed <= 20; ++seed) {
    std::mt19937 random(seed);
    auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); };
    MemoryFileSystem fs;
    const bool coarse = seed % 2 == 0;
    int64_t clock_ms = 0;
    if (coarse) fs.UseCoarseStamps(2'000'000'000);
    fs.AddFile(kDir, "");
    std::unique_ptr<File> dir = OpenDir(fs);
    std::unique_ptr<File> scan_handle = OpenDir(fs);
    DirIndex index;
    FileEntryRecord work, scan_work;
    uint8_t fill = 0;
    auto append_some = [&] {
      for (size_t n = pick(3); n > 0; --n) {
        fs.AppendBytes(kDir, BytesOf(RecordNamed(names[pick(names.size())], ++fill)));
      }
      if (pick(5) == 0)
        fs.AppendBytes(kDir, BytesOf(RecordNamed("P.ZIP", ++fill)).substr(0, 1 + pick(145)));
    };
    for (int round = 0; round < 300; ++round) {
      if (coarse) {
        clock_ms += static_cast<int64_t>(pick(1000));
        fs.SetStampClock(clock_ms * 1'000'000);
      }
      std::string bytes = fs.Contents(kDir);
      size_t whole = bytes.size() / FileEntryRecord::kSize;
      switch (pick(5)) {
        case 0:
          append_some();
          break;
        case 1:
          if (whole > 0) {
            bytes.replace(pick(whole) * FileEntryRecord::kSize, FileEntryRecord::kSize,
                          BytesOf(RecordNamed(names[pick(names.size())], ++fill)));
            fs.AddFile(kDir, bytes);
            if (pick(2) == 0) append_some();
          }
          break;
        case 2:
          fs.AddFile(kDir, bytes.substr(0, pick(bytes.size() + 1)));
          if (pick(2) == 0) append_some();
          break;
        default:
          break;  // no change
      }
      const std::string& name = found[pick(found.size())];
      ListedCheck expected = ScanEveryRecord(*scan_handle, name, &scan_work);
      ASSERT_EQ(CheckWith(index, *dir, name, &work), expected) << seed << "/" << round;
      ASSERT_EQ(BytesOf(work), BytesOf(scan_work)) << seed << "/" << round;
      if (expected == ListedCheck::kNotListed && pick(3) != 0) {
        work.SetFileName(PaddedFileName(name));
        work.bytes[140] = ++fill;
        AppendOurs(index, *dir, work);
        scan_work = work;
      }
    }
  }
}

}  // namespace
}  // namespace loftwick
