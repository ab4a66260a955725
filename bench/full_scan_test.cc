#include "full_scan.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/faulty_file_system.h"
#include "support/memory_file_system.h"

namespace loftwick {
namespace {

const std::string kDir = "C:\\DATA\\GAMES.DIR";

FileEntryRecord RecordNamed(const std::string& stored_name, uint8_t fill) {
  FileEntryRecord r;
  r.bytes.fill(fill);
  r.SetFileName(stored_name);
  return r;
}

std::string DirBytes(const std::vector<FileEntryRecord>& records) {
  std::string bytes;
  for (const FileEntryRecord& r : records) {
    bytes.append(reinterpret_cast<const char*>(r.data()), r.kSize);
  }
  return bytes;
}

// Every record from record 0, compared by its compact name; the work record ends as the
// last record read: the matching one, or the file's last.
TEST(FullScan, FindsCompactNamesAndLeavesTheLastRecordReadInTheWorkRecord) {
  const std::vector<FileEntryRecord> records = {
      RecordNamed("GAME    .ZIP", 1), RecordNamed("DOC.TXT", 2), RecordNamed("README  .   ", 3),
      RecordNamed("game    .zip", 4), RecordNamed("DOC.TXT", 5)};
  struct Case {
    std::string name;
    ListedCheck result;
    uint8_t work_fill;  // fill byte of the record the work record ends as
  };
  const Case cases[] = {
      {"GAME.ZIP", ListedCheck::kListed, 1},      // padded form
      {"DOC.TXT", ListedCheck::kListed, 2},       // compact form, the first of two
      {"README", ListedCheck::kListed, 3},        // no extension
      {"game.zip", ListedCheck::kListed, 4},      // case counts
      {"OTHER.ZIP", ListedCheck::kNotListed, 5},  // the file's last record
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryFileSystem fs;
    fs.AddFile(kDir, DirBytes(records));
    std::unique_ptr<File> dir;
    ASSERT_TRUE(fs.Open(kDir, OpenMode::kRecordShared, &dir).ok());
    FileEntryRecord work;
    EXPECT_EQ(FullScan(*dir, static_cast<int64_t>(records.size()), c.name, &work), c.result);
    EXPECT_EQ(work.bytes[20], c.work_fill);
  }
}

TEST(FullScan, FailedReadEndsTheScanAsUnreadable) {
  MemoryFileSystem memory;
  memory.AddFile(kDir, DirBytes({RecordNamed("A.ZIP", 1), RecordNamed("B.ZIP", 2)}));
  FaultyFileSystem fs(memory);
  std::unique_ptr<File> dir;
  ASSERT_TRUE(fs.Open(kDir, OpenMode::kRecordShared, &dir).ok());
  fs.AddFault(Fault::On(FsCall::kRead).Nth(2));
  FileEntryRecord work;
  EXPECT_EQ(FullScan(*dir, 2, "B.ZIP", &work), ListedCheck::kUnreadable);
}

}  // namespace
}  // namespace loftwick
