#include "upload/dir_index.h"

#include <gtest/gtest.h>

#include <memory>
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
  int64_t number = 0;
  FixedClock clock;
  ASSERT_TRUE(AppendRecord(*dir, ours, clock, &number).ok());
  index.NoteAppended(*dir, number, ours);
  EXPECT_EQ(CheckWith(index, *dir, "B.ZIP", &work), ListedCheck::kListed);
  fs.ClearLog();
  EXPECT_EQ(CheckWith(index, *dir, "C.ZIP", &work), ListedCheck::kNotListed);
  EXPECT_EQ(BytesOf(work), BytesOf(ours));
  for (const std::string& line : fs.log()) {
    EXPECT_EQ(line.rfind("read ", 0), std::string::npos) << "no record read, got " << line;
  }

  // The BBS appends one: only the last record known (to see it is still there) and the new
  // one are read.
  fs.AppendBytes(kDir, BytesOf(RecordNamed("C.ZIP", 3)));
  fs.ClearLog();
  EXPECT_EQ(CheckWith(index, *dir, "C.ZIP", &work), ListedCheck::kListed);
  std::vector<std::string> reads;
  for (const std::string& line : fs.log()) {
    if (line.rfind("read ", 0) == 0) reads.push_back(line);
  }
  EXPECT_EQ(reads,
            (std::vector<std::string>{"read " + kDir + " 146@146", "read " + kDir + " 146@292"}));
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
// records, or changes the file without growing it (a record rewritten, the file cut), or
// cuts it and appends again; this run checks names and appends what is not listed. After
// every check the index and a full scan must agree on the result and on the work
// record's bytes.
TEST(DirIndex, EqualsAFullScanUnderRandomChanges) {
  const std::vector<std::string> names = {"A.ZIP",  "B       .ZIP", "B.ZIP", "README  .   ",
                                          "README", "c.zip",        "C.ZIP", "D.ARJ"};
  const std::vector<std::string> found = {"A.ZIP", "B.ZIP", "README", "C.ZIP", "D.ARJ", "E.ZIP"};
  for (unsigned seed = 1; seed <= 20; ++seed) {
    std::mt19937 random(seed);
    auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); };
    MemoryFileSystem fs;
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
        int64_t number = 0;
        FixedClock clock;
        ASSERT_TRUE(AppendRecord(*dir, work, clock, &number).ok());
        index.NoteAppended(*dir, number, work);
        scan_work = work;
      }
    }
  }
}

}  // namespace
}  // namespace loftwick
