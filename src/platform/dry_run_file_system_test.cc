#include "platform/dry_run_file_system.h"

#include <gtest/gtest.h>

#include <utility>

#include "platform/read_all.h"
#include "platform/read_only_file_system.h"
#include "support/memory_file_system.h"

namespace loftwick {
namespace {

constexpr char kDir[] = "C:\\RG\\DATA\\GAMES.DIR";

class DryRunFileSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    disk_.AddFile(kDir, "0123456789");
    disk_.ClearLog();
  }

  void TearDown() override {
    // Whatever a test did, the disk below saw reads only.
    EXPECT_TRUE(read_only_.refused().empty());
    for (const std::string& line : disk_.log()) {
      for (const char* call : {"create ", "write ", "truncate ", "sync "}) {
        EXPECT_EQ(line.find(call), std::string::npos) << line;
      }
    }
  }

  std::unique_ptr<File> Open(const std::string& path) {
    std::unique_ptr<File> file;
    EXPECT_TRUE(fs_.Open(path, OpenMode::kRecordShared, &file).ok()) << path;
    return file;
  }

  // The file as the dry run sees it, through a new handle.
  std::string Seen(const std::string& path) {
    std::string bytes;
    EXPECT_TRUE(ReadAll(*Open(path), &bytes).ok());
    return bytes;
  }

  void WriteAt(File& file, int64_t offset, const std::string& bytes) {
    size_t written = 0;
    ASSERT_TRUE(file.Seek(offset).ok());
    ASSERT_TRUE(file.Write(bytes.data(), bytes.size(), &written).ok());
    EXPECT_EQ(written, bytes.size());
  }

  MemoryFileSystem disk_;
  ReadOnlyFileSystem read_only_{disk_};
  DryRunFileSystem fs_{read_only_};
};

TEST_F(DryRunFileSystemTest, ChangesAreSeenByEveryHandleAndNeverReachTheDisk) {
  std::unique_ptr<File> first = Open(kDir);
  std::unique_ptr<File> second = Open("c:\\rg\\data\\games.dir");
  EXPECT_EQ(fs_.ChangeOf(kDir), nullptr);
  size_t written = 0;
  int64_t offset = 0;
  ASSERT_TRUE(first->AppendAtEnd("ABC", 3, &written, &offset).ok());
  EXPECT_EQ(offset, 10);
  EXPECT_EQ(written, 3u);
  int64_t size = 0;
  ASSERT_TRUE(second->Size(&size).ok());
  EXPECT_EQ(size, 13);
  std::string bytes;
  ASSERT_TRUE(ReadAll(*second, &bytes).ok());
  EXPECT_EQ(bytes, "0123456789ABC");
  EXPECT_EQ(Seen(kDir), "0123456789ABC");
  ASSERT_NE(fs_.ChangeOf("C:\\RG\\DATA\\games.dir"), nullptr);
  EXPECT_EQ(fs_.ChangeOf(kDir)->kept, 10);
  EXPECT_EQ(fs_.ChangeOf(kDir)->written, "ABC");
  EXPECT_FALSE(fs_.ChangeOf(kDir)->created);
  EXPECT_EQ(disk_.Contents(kDir), "0123456789");
}

TEST_F(DryRunFileSystemTest, AWriteOverTheFilesOwnBytesKeepsWhatItDoesNotCover) {
  std::unique_ptr<File> file = Open(kDir);
  WriteAt(*file, 8, "ABCD");  // over a partial record at the end
  EXPECT_EQ(Seen(kDir), "01234567ABCD");
  EXPECT_EQ(fs_.ChangeOf(kDir)->kept, 8);
  WriteAt(*file, 3, "zz");
  EXPECT_EQ(Seen(kDir), "012zz567ABCD");
  EXPECT_EQ(fs_.ChangeOf(kDir)->kept, 3);
  WriteAt(*file, 14, "!");  // past the end: the gap reads as zero bytes
  EXPECT_EQ(Seen(kDir), std::string("012zz567ABCD\0\0!", 15));
  ASSERT_TRUE(file->Truncate(5).ok());
  EXPECT_EQ(Seen(kDir), "012zz");
  ASSERT_TRUE(file->Truncate(2).ok());
  EXPECT_EQ(Seen(kDir), "01");
  EXPECT_EQ(disk_.Contents(kDir), "0123456789");
}

TEST_F(DryRunFileSystemTest, ACreatedFileExistsOnlyInTheDryRun) {
  const std::string path = "C:\\RG\\DATA\\EXTENDED.DAT";
  std::unique_ptr<File> created;
  ASSERT_TRUE(fs_.Create(path, &created).ok());
  size_t written = 0;
  ASSERT_TRUE(created->Write("record", 6, &written).ok());
  EXPECT_EQ(Seen("c:\\rg\\data\\extended.dat"), "record");
  EXPECT_TRUE(fs_.ChangeOf(path)->created);
  FoundFile found;
  EXPECT_FALSE(fs_.FindFile(path, &found).ok());
  EXPECT_FALSE(disk_.Exists(path));
  // A create over a file of the disk empties it, for the dry run only.
  ASSERT_TRUE(fs_.Create(kDir, &created).ok());
  EXPECT_EQ(Seen(kDir), "");
  EXPECT_EQ(disk_.Contents(kDir), "0123456789");
}

// A file created by the dry run is named as the real run's create names it, upper case;
// one that stands on disk keeps its own name.
TEST_F(DryRunFileSystemTest, ACreatedFileIsNamedAsARealCreateNamesIt) {
  std::unique_ptr<File> created;
  ASSERT_TRUE(fs_.Create("C:\\RG\\DATA\\extended.dat", &created).ok());
  EXPECT_EQ(fs_.NativePath("C:\\RG\\DATA\\extended.dat"), "C:\\RG\\DATA\\EXTENDED.DAT");
  EXPECT_EQ(fs_.NativePath("C:\\RG\\DATA\\never.dat"), "C:\\RG\\DATA\\never.dat");
  ASSERT_TRUE(fs_.Create(kDir, &created).ok());
  EXPECT_EQ(fs_.NativePath(kDir), kDir);
}

TEST_F(DryRunFileSystemTest, MissingFilesFailAsTheyWouldAndSyncDoesNothing) {
  std::unique_ptr<File> file;
  EXPECT_EQ(fs_.Open("C:\\RG\\DATA\\SYSOP.LOG", OpenMode::kLogAppend, &file).code,
            kDosFileNotFound);
  file = Open(kDir);
  EXPECT_TRUE(file->Sync().ok());
  EXPECT_EQ(fs_.ChangeOf(kDir), nullptr);
}

// The log's mode puts every write at the end, wherever the handle stands.
TEST_F(DryRunFileSystemTest, AnAppendingHandleWritesAtTheEnd) {
  std::unique_ptr<File> log;
  ASSERT_TRUE(fs_.Open(kDir, OpenMode::kLogAppend, &log).ok());
  ASSERT_TRUE(log->Truncate(9).ok());  // an end-of-file mark cut off
  WriteAt(*log, 3, "AB");
  EXPECT_EQ(Seen(kDir), "012345678AB");
}

// The duplicate check trusts what it read of a file only while its stamp stays: the stamp
// of a changed file must show each change.
TEST_F(DryRunFileSystemTest, TheStampMovesWithEveryChange) {
  std::unique_ptr<File> file = Open(kDir);
  FileStamp before, after_one, after_two;
  ASSERT_TRUE(file->Stamp(&before).ok());
  WriteAt(*file, 10, "A");
  ASSERT_TRUE(file->Stamp(&after_one).ok());
  WriteAt(*file, 11, "B");
  ASSERT_TRUE(file->Stamp(&after_two).ok());
  EXPECT_EQ(before.size, 10);
  EXPECT_EQ(after_one.size, 11);
  EXPECT_EQ(after_two.size, 12);
  EXPECT_FALSE(after_one.SameState(after_two));
  EXPECT_EQ(before.identity, after_two.identity);
}

// The stamp of a path is the one an open handle gives: the run's changes count in it, and a
// file created in the dry run alone has the identity its handles show.
TEST_F(DryRunFileSystemTest, TheStampOfAPathIsThatOfItsOpenHandles) {
  constexpr char kNew[] = "C:\\RG\\DATA\\NEW.DIR";
  std::unique_ptr<File> dir = Open(kDir);
  WriteAt(*dir, 10, "ab");
  std::unique_ptr<File> created;
  ASSERT_TRUE(fs_.Create(kNew, &created).ok());
  WriteAt(*created, 0, "xyz");
  for (const auto& [path, file] : {std::pair{kDir, dir.get()}, std::pair{kNew, created.get()}}) {
    FileStamp of_path;
    FileStamp of_handle;
    ASSERT_TRUE(fs_.StampOf(path, &of_path).ok()) << path;
    ASSERT_TRUE(file->Stamp(&of_handle).ok()) << path;
    EXPECT_TRUE(of_path.SameState(of_handle)) << path;
  }
}

// A changed file replaced on disk: the path names the new file, whose next open starts
// without the changes made to the one before; the old handle keeps them.
TEST_F(DryRunFileSystemTest, AFileReplacedOnDiskStartsAfresh) {
  std::unique_ptr<File> old = Open(kDir);
  WriteAt(*old, 10, "ab");
  FileStamp of_old;
  ASSERT_TRUE(old->Stamp(&of_old).ok());
  disk_.ReplaceFile(kDir, "new");
  FileStamp of_path;
  ASSERT_TRUE(fs_.StampOf(kDir, &of_path).ok());
  EXPECT_NE(of_path.identity, of_old.identity);
  EXPECT_EQ(of_path.size, 3);
  std::unique_ptr<File> again = Open(kDir);
  FileStamp of_again;
  ASSERT_TRUE(again->Stamp(&of_again).ok());
  EXPECT_EQ(of_again.identity, of_path.identity);
  EXPECT_EQ(Seen(kDir), "new");
  std::string bytes;
  ASSERT_TRUE(old->Seek(0).ok());
  ASSERT_TRUE(ReadAll(*old, &bytes).ok());
  EXPECT_EQ(bytes, "0123456789ab");
}

}  // namespace
}  // namespace loftwick
