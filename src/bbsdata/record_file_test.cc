/*
 * Exercises the record file functions against an in-memory disk, using the 146-byte .dir record. A
 * case puts a file of repeated letters on the disk, calls the function through an open handle, and
 * compares the status, the record number or the bytes left behind. The letters tell old bytes from
 * new ones and one record from its neighbour. Failures come from the disk's own state or from a
 * fault laid over it.
 */
#include "bbsdata/record_file.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "bbsdata/records.h"
#include "platform/dos_error.h"
#include "support/faulty_file_system.h"
#include "support/fixed_clock.h"
#include "support/memory_file_system.h"

namespace loftwick {
namespace {

constexpr const char* kDir = "C:\\BBS\\DATA\\GAMES.DIR";

// A .dir record whose every byte is `fill`.
FileEntryRecord Filled(uint8_t fill) {
  FileEntryRecord r;
  r.bytes.fill(fill);
  return r;
}

std::string Repeat(size_t n, char c) {
  return std::string(n, c);
}

class RecordFileTest : public ::testing::Test {
 protected:
  // The file must be on the disk first. The caller owns the handle; one used as `*OpenDir()` is
  // closed when that full expression ends.
  std::unique_ptr<File> OpenDir() {
    std::unique_ptr<File> file;
    EXPECT_TRUE(fs_.Open(kDir, OpenMode::kRecordShared, &file).ok());
    return file;
  }

  MemoryFileSystem fs_;
};

TEST_F(RecordFileTest, CountDropsAPartialRecord) {
  const struct {
    size_t length;
    // 291 / 146 is 1 with 145 bytes dropped; one byte more makes the second record whole.
    int64_t count;
  } cases[] = {{0, 0}, {145, 0}, {146, 1}, {150, 1}, {291, 1}, {292, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    fs_.AddFile(kDir, Repeat(c.length, 'r'));
    // Starts at a value no case expects, so a count never written cannot pass for 0.
    int64_t count = -1;
    ASSERT_TRUE(CountRecords(*OpenDir(), FileEntryRecord::kSize, &count).ok());
    EXPECT_EQ(count, c.count);
  }
}

TEST_F(RecordFileTest, ReadsWholeRecordsByNumber) {
  // 302 bytes: record 1 starts at 146, and record 2 at 292 with only 10 bytes behind it.
  fs_.AddFile(kDir, Repeat(146, 'a') + Repeat(146, 'b') + Repeat(10, 'c'));
  std::unique_ptr<File> file = OpenDir();
  const struct {
    int64_t number;
    int code;
    char first_byte;
  } cases[] = {
      {1, kDosOk, 'b'},        {0, kDosOk, 'a'},
      {2, kDosReadPastEnd, 0},  // only a partial record stands there
      {3, kDosReadPastEnd, 0},  // past the end of the file
      {-1, kDosSeekError, 0},   // no record before the first
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    FileEntryRecord record;
    IoStatus status = ReadRecord(*file, c.number, &record);
    EXPECT_EQ(status.code, c.code);
    if (status.ok()) {
      EXPECT_EQ(record.bytes.front(), c.first_byte);
      // Checking both ends shows a read that began too early or too late, since it would take in a
      // neighbour's letter.
      EXPECT_EQ(record.bytes.back(), c.first_byte);
    }
  }
}

// A buffer read into again holds the bytes of the last read alone, whatever it held before:
// more, fewer, or as many other bytes.
TEST_F(RecordFileTest, ASpanReadIntoABufferAgainHoldsItsOwnBytesAlone) {
  fs_.AddFile(kDir, "abcdefghij");
  auto file = OpenDir();
  const struct {
    const char* what;
    std::string before;
    int64_t offset;
    size_t count;
    std::string after;
  } cases[] = {
      {"longer before", Repeat(40, 'x'), 2, 4, "cdef"},
      {"as long before", "wxyz", 6, 4, "ghij"},
      {"empty before", "", 0, 3, "abc"},
      {"a read past the end", Repeat(20, 'x'), 8, 6, "ij"},
      {"at the end", "xyz", 10, 4, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string buffer = c.before;
    ASSERT_TRUE(ReadSpan(*file, c.offset, c.count, &buffer).ok());
    EXPECT_EQ(buffer, c.after);
  }
}

// With 150 bytes, 150 % 146 leaves 4, so the new record goes to 1 * 146 and ends at 292, covering
// those 4 bytes.
TEST_F(RecordFileTest, AppendWritesAtCountTimesSizeOverAPartialRecord) {
  const struct {
    const char* what;
    size_t length_before;
    int64_t number;
    size_t length_after;
  } cases[] = {
      {"empty file", 0, 0, 146},
      {"one record and 4 bytes", 150, 1, 292},
      {"two whole records", 292, 2, 438},
      {"a partial record alone", 100, 0, 146},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string before = Repeat(c.length_before, 'o');
    fs_.AddFile(kDir, before);
    int64_t number = -1;
    FixedClock clock;
    ASSERT_TRUE(AppendRecord(*OpenDir(), Filled('n'), clock, &number).ok());
    EXPECT_EQ(number, c.number);
    const std::string after = fs_.Contents(kDir);
    // Only whole old records survive: with 100 bytes before, the number is 0 and nothing is kept.
    const size_t kept = static_cast<size_t>(c.number) * 146;
    EXPECT_EQ(after, before.substr(0, kept) + Repeat(146, 'n'));
    EXPECT_EQ(after.size(), c.length_after);
  }
}

TEST_F(RecordFileTest, AppendReportsEachFailedStep) {
  const struct {
    const char* what;
    Fault fault;
    int code;
  } cases[] = {
      {"record count", Fault::On(FsCall::kSize).Code(kDosAccessDenied), kDosAccessDenied},
      {"positioning", Fault::On(FsCall::kSeek).Code(kDosSeekError), kDosSeekError},
      {"full disk", Fault::On(FsCall::kWrite).ShortWrite(100), kDosDiskFull},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // One whole record, so the append takes the path for a file with no partial end.
    fs_.AddFile(kDir, Repeat(146, 'o'));
    FaultyFileSystem faulty(fs_);
    faulty.AddFault(c.fault);
    std::unique_ptr<File> file;
    // Opened through the wrapper, not with OpenDir, so that the handle's calls meet the fault.
    ASSERT_TRUE(faulty.Open(kDir, OpenMode::kRecordShared, &file).ok());
    int64_t number = -1;
    FixedClock clock;
    EXPECT_EQ(AppendRecord(*file, Filled('n'), clock, &number).code, c.code);
    EXPECT_EQ(number, -1);
  }
}

TEST_F(RecordFileTest, OpenOrCreateMakesOnlyAMissingFile) {
  // The directory must exist, or the open fails with path not found, which creates nothing.
  fs_.AddDirectory("C:\\BBS\\DATA");
  std::unique_ptr<File> file;
  ASSERT_TRUE(OpenOrCreateRecordFile(fs_, kDir, &file).ok());
  ASSERT_TRUE(file);
  EXPECT_EQ(fs_.Contents(kDir), "");

  fs_.AddFile(kDir, Repeat(146, 'k'));
  file.reset();
  ASSERT_TRUE(OpenOrCreateRecordFile(fs_, kDir, &file).ok());
  int64_t count = 0;
  ASSERT_TRUE(CountRecords(*file, FileEntryRecord::kSize, &count).ok());
  // A file made anew would count 0 here.
  EXPECT_EQ(count, 1);
}

TEST_F(RecordFileTest, OpenOrCreateNeverReplacesAFileItCannotOpen) {
  fs_.AddFile(kDir, Repeat(146, 'k'));
  // The open for appending now fails with access denied; only file not found leads to a create.
  fs_.SetReadOnly(kDir);
  std::unique_ptr<File> file;
  EXPECT_EQ(OpenOrCreateRecordFile(fs_, kDir, &file).code, kDosAccessDenied);
  EXPECT_EQ(fs_.Contents(kDir), Repeat(146, 'k'));
}

TEST_F(RecordFileTest, OpenOrCreateInAMissingDirectoryCreatesNothing) {
  std::unique_ptr<File> file;
  EXPECT_EQ(OpenOrCreateRecordFile(fs_, "C:\\NOWHERE\\GAMES.DIR", &file).code, kDosPathNotFound);
  EXPECT_FALSE(fs_.Exists("C:\\NOWHERE"));
}

}  // namespace
}  // namespace loftwick
