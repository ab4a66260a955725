/*
 * Checks the file system that injects faults by wrapping it around an in-memory disk, then
 * comparing the codes the caller sees with the bytes and the log the disk ends up with. A fault is
 * described by the kind of call, and optionally by a path, a call number and a code. It must be
 * added before the calls it is to hit. A shared helper makes a fixed run of four writes, so a
 * fault's call number maps directly to a position in the returned codes.
 */
#include "support/faulty_file_system.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/memory_file_system.h"

namespace loftwick {
namespace {

constexpr const char* kDir = "C:\\DATA\\AREA.DIR";
constexpr const char* kLog = "C:\\LOGS\\SYSOP.LOG";

// Writes "ab", "cd", "ef" to the .dir file and "x" to the log, one write call each;
// gives the code of every write, in order.
std::vector<int> ThreeRecordsAndALogLine(FileSystem& fs) {
  // Stays empty when either open fails, which is how the case with the failing log open is told
  // apart from failing writes.
  std::vector<int> codes;
  std::unique_ptr<File> dir, log;
  if (!fs.Open(kDir, OpenMode::kRecordShared, &dir).ok()) return codes;
  if (!fs.Open(kLog, OpenMode::kLogAppend, &log).ok()) return codes;
  // The records are write calls 1 to 3 and the log line is call 4, even when an earlier one fails,
  // because no result stops the run.
  for (const char* record : {"ab", "cd", "ef"}) {
    size_t written = 0;
    codes.push_back(dir->Write(record, 2, &written).code);
  }
  size_t written = 0;
  codes.push_back(log->Write("x", 1, &written).code);
  dir->Close();
  log->Close();
  return codes;
}

class FaultyFileSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    disk_.AddFile(kDir, "");
    disk_.AddFile(kLog, "");
  }
  MemoryFileSystem disk_;
};

TEST_F(FaultyFileSystemTest, FailsTheChosenCalls) {
  struct Case {
    const char* name;
    Fault fault;
    std::vector<int> codes;
    std::string dir_bytes;
    std::string log_bytes;
  };
  // In the first case the failed call never moves the handle's position, which stays at 2, so "ef"
  // lands right behind "ab" and the file holds "abef".
  const Case cases[] = {
      {"second write, once",
       Fault::On(FsCall::kWrite).Nth(2).Code(kDosDiskFull),
       {0, 101, 0, 0},
       "abef",
       "x"},
      {"second write and after",
       Fault::On(FsCall::kWrite).Nth(2).FromThenOn().Code(kDosDiskFull),
       {0, 101, 101, 101},
       "ab",
       ""},
      {"only writes to the log",
       Fault::On(FsCall::kWrite).Path("sysop").Code(kDosAccessDenied),
       {0, 0, 0, 5},
       "abcdef",
       ""},
      {"short write really writes its part",
       Fault::On(FsCall::kWrite).Nth(3).ShortWrite(1),
       {0, 0, 101, 0},
       "abcde",
       "x"},
      {"a fault past the last call is never reached",
       Fault::On(FsCall::kWrite).Nth(5),
       {0, 0, 0, 0},
       "abcdef",
       "x"},
      {"open of the log", Fault::On(FsCall::kOpen).Path(".LOG").Code(kDosFileNotFound), {}, "", ""},
  };
  for (const Case& c : cases) {
    // A disk and wrapper of its own for each case, so neither bytes nor call counts carry over.
    MemoryFileSystem disk;
    disk.AddFile(kDir, "");
    disk.AddFile(kLog, "");
    FaultyFileSystem faulty(disk);
    faulty.AddFault(c.fault);
    EXPECT_EQ(ThreeRecordsAndALogLine(faulty), c.codes) << c.name;
    EXPECT_EQ(disk.Contents(kDir), c.dir_bytes) << c.name;
    EXPECT_EQ(disk.Contents(kLog), c.log_bytes) << c.name;
  }
}

TEST_F(FaultyFileSystemTest, ShortWriteReportsTheBytesWritten) {
  FaultyFileSystem faulty(disk_);
  faulty.AddFault(Fault::On(FsCall::kWrite).ShortWrite(3));
  std::unique_ptr<File> dir;
  ASSERT_TRUE(faulty.Open(kDir, OpenMode::kRecordShared, &dir).ok());
  size_t written = 0;
  // Three of five bytes reach the disk, yet the status is an error: a caller has to look at both
  // the code and the count.
  IoStatus status = dir->Write("12345", 5, &written);
  EXPECT_EQ(status.code, kDosDiskFull);
  EXPECT_EQ(written, 3u);
  EXPECT_EQ(disk_.Contents(kDir), "123");
}

TEST_F(FaultyFileSystemTest, FailedCallsDoNotReachTheDiskButCloseStillCloses) {
  FaultyFileSystem faulty(disk_);
  faulty.AddFault(Fault::On(FsCall::kCreate));
  faulty.AddFault(Fault::On(FsCall::kClose));
  faulty.AddFault(Fault::On(FsCall::kFind).Code(kDosPathNotFound));
  std::unique_ptr<File> file;
  EXPECT_EQ(faulty.Create("C:\\DATA\\EXTENDED.DAT", &file).code, kDosAccessDenied);
  EXPECT_FALSE(disk_.Exists("C:\\DATA\\EXTENDED.DAT"));
  FoundFile found;
  EXPECT_EQ(faulty.FindFile(kDir, &found).code, kDosPathNotFound);

  ASSERT_TRUE(faulty.Open(kDir, OpenMode::kRecordShared, &file).ok());
  // Drops the lines of the open, so that the comparison below sees the close alone.
  disk_.ClearLog();
  EXPECT_EQ(file->Close().code, kDosAccessDenied);
  // The caller got an error, but the disk's log shows that the wrapped handle was closed exactly
  // once.
  EXPECT_EQ(disk_.log(), std::vector<std::string>{std::string("close ") + kDir});
  EXPECT_EQ(faulty.injected(), 3);
}

TEST_F(FaultyFileSystemTest, CountsCallsSoALoopCanReachEveryOne) {
  // Fails each write in turn until a run no longer reaches the fault.
  int runs = 0;
  for (int n = 1;; ++n) {
    MemoryFileSystem disk;
    disk.AddFile(kDir, "");
    disk.AddFile(kLog, "");
    FaultyFileSystem faulty(disk);
    faulty.AddFault(Fault::On(FsCall::kWrite).Nth(n).Code(kDosDiskFull));
    std::vector<int> codes = ThreeRecordsAndALogLine(faulty);
    ++runs;
    // Calls that were made to fail count too, so the totals are the same in all runs.
    EXPECT_EQ(faulty.calls(FsCall::kWrite), 4);
    EXPECT_EQ(faulty.calls(FsCall::kOpen), 2);
    EXPECT_EQ(faulty.calls(FsCall::kClose), 2);
    // With four writes, n = 5 is the first number out of reach: nothing is injected and the loop
    // ends after five runs.
    if (faulty.injected() == 0) break;
    EXPECT_EQ(codes[n - 1], kDosDiskFull) << n;
    // Bounds the loop should the fault still be injected at high numbers.
    ASSERT_LT(n, 10) << "the fault is never left behind";
  }
  EXPECT_EQ(runs, 5);
}

}  // namespace
}  // namespace loftwick
