/*
 * Runs the read-only file system over one in memory that holds a single ten-byte file. The first
 * test reads that file through three open modes and looks it up; the second tries the changing
 * calls, then checks the errors, the list of refusals and the disk underneath.
 */
#include "platform/read_only_file_system.h"

#include <gtest/gtest.h>

#include <optional>

#include "support/memory_file_system.h"

namespace loftwick {
namespace {

class ReadOnlyFileSystemTest : public ::testing::Test {
 protected:
  void SetUp() override { disk_.AddFile("C:\\RG\\DATA\\GAMES.DIR", "0123456789"); }

  // Must stay declared before fs_, which is built on a reference to it.
  MemoryFileSystem disk_;
  ReadOnlyFileSystem fs_{disk_};
};

TEST_F(ReadOnlyFileSystemTest, ReadsPassAndEveryOpenIsForReadingOnly) {
  for (OpenMode mode : {OpenMode::kRecordShared, OpenMode::kLogAppend, OpenMode::kReadOnly}) {
    std::unique_ptr<File> file;
    ASSERT_TRUE(fs_.Open("C:\\RG\\DATA\\GAMES.DIR", mode, &file).ok());
    char bytes[4];
    size_t got = 0;
    ASSERT_TRUE(file->Seek(3).ok());
    ASSERT_TRUE(file->Read(bytes, sizeof bytes, &got).ok());
    // From position 3, the four-byte buffer takes bytes 3 to 6 of the ten.
    EXPECT_EQ(std::string(bytes, got), "3456");
    int64_t size = 0;
    EXPECT_TRUE(file->Size(&size).ok());
    EXPECT_EQ(size, 10);
    EXPECT_TRUE(file->Close().ok());
  }
  FoundFile found;
  EXPECT_TRUE(fs_.FindFile("C:\\RG\\DATA\\games.dir", &found).ok());
  EXPECT_EQ(found.size, 10u);
  std::vector<std::string> names;
  EXPECT_TRUE(fs_.ListFiles("C:\\RG\\DATA", &names).ok());
  EXPECT_EQ(names, std::vector<std::string>{"GAMES.DIR"});
  EXPECT_TRUE(fs_.refused().empty());
}

TEST_F(ReadOnlyFileSystemTest, EveryChangeIsRefusedAndNothingReachesTheDisk) {
  // The log is searched at the end, so it should hold only what this test causes.
  disk_.ClearLog();
  std::unique_ptr<File> created;
  EXPECT_EQ(fs_.Create("C:\\RG\\DATA\\EXTENDED.DAT", &created).code, kDosAccessDenied);
  EXPECT_FALSE(created);
  std::unique_ptr<File> file;
  ASSERT_TRUE(fs_.Open("C:\\RG\\DATA\\GAMES.DIR", OpenMode::kRecordShared, &file).ok());
  // Starts at 1, so the 0 expected below can only come from the refused write.
  size_t written = 1;
  int64_t offset = 1;
  EXPECT_EQ(file->Write("x", 1, &written).code, kDosAccessDenied);
  EXPECT_EQ(written, 0u);
  EXPECT_EQ(file->AppendAtEnd("x", 1, &written, &offset).code, kDosAccessDenied);
  // Holds a stamp beforehand, so finding it empty shows that the refused call reset it.
  std::optional<FileStamp> after = FileStamp{};
  EXPECT_EQ(file->AppendAndStamp("x", 1, &written, &offset, &after).code, kDosAccessDenied);
  EXPECT_FALSE(after.has_value());
  EXPECT_EQ(file->Truncate(0).code, kDosAccessDenied);
  EXPECT_EQ(file->Sync().code, kDosAccessDenied);
  // Both kinds of append are listed under the same word, and the open is not listed, though it
  // asked for more than reading.
  EXPECT_EQ(fs_.refused(),
            (std::vector<std::string>{
                "create C:\\RG\\DATA\\EXTENDED.DAT", "write C:\\RG\\DATA\\GAMES.DIR",
                "append C:\\RG\\DATA\\GAMES.DIR", "append C:\\RG\\DATA\\GAMES.DIR",
                "truncate C:\\RG\\DATA\\GAMES.DIR", "sync C:\\RG\\DATA\\GAMES.DIR"}));
  EXPECT_EQ(disk_.Contents("C:\\RG\\DATA\\GAMES.DIR"), "0123456789");
  EXPECT_FALSE(disk_.Exists("C:\\RG\\DATA\\EXTENDED.DAT"));
  // Unchanged contents alone would not reveal a sync that got through.
  for (const std::string& line : disk_.log()) {
    for (const char* call : {"create ", "write ", "truncate ", "sync "}) {
      EXPECT_EQ(line.find(call), std::string::npos) << line;
    }
  }
}

}  // namespace
}  // namespace loftwick
