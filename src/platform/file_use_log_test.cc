/*
 * Runs a mixed series of opens, a create and a lookup over a file system in memory, then checks
 * which of them were noted, in what order and with which spelling.
 */
#include "platform/file_use_log.h"

#include <gtest/gtest.h>

#include "support/memory_file_system.h"

namespace loftwick {
namespace {

TEST(FileUseLog, EachFileOnceInTheOrderOfItsFirstUse) {
  MemoryFileSystem disk;
  disk.AddFile("C:\\RG\\RENEGADE.DAT", "x");
  disk.AddFile("C:\\RG\\DATA\\GAMES.DIR", "");
  FileUseLog fs(disk);
  std::unique_ptr<File> file;
  ASSERT_TRUE(fs.Open("C:\\RG\\renegade.dat", OpenMode::kRecordShared, &file).ok());
  ASSERT_TRUE(fs.Open("C:\\RG\\DATA\\GAMES.DIR", OpenMode::kRecordShared, &file).ok());
  ASSERT_TRUE(fs.Create("C:\\RG\\DATA\\EXTENDED.DAT", &file).ok());
  // Differs from the first open only in letter case, so it adds no entry and the first spelling
  // stays.
  ASSERT_TRUE(fs.Open("C:\\RG\\RENEGADE.DAT", OpenMode::kReadOnly, &file).ok());
  // This file was not added to the disk: the open fails and must leave no entry.
  EXPECT_FALSE(fs.Open("C:\\RG\\DATA\\USERS.DAT", OpenMode::kRecordShared, &file).ok());
  FoundFile found;
  EXPECT_TRUE(fs.FindFile("C:\\RG\\DATA\\GAMES.DIR", &found).ok());
  ASSERT_EQ(fs.uses().size(), 3u);
  EXPECT_EQ(fs.uses()[0].path, "C:\\RG\\renegade.dat");
  EXPECT_FALSE(fs.uses()[0].created);
  EXPECT_EQ(fs.uses()[1].path, "C:\\RG\\DATA\\GAMES.DIR");
  EXPECT_EQ(fs.uses()[2].path, "C:\\RG\\DATA\\EXTENDED.DAT");
  EXPECT_TRUE(fs.uses()[2].created);
}

}  // namespace
}  // namespace loftwick
