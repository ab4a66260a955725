/*
 * Checks that the full size is reported while the head is capped, and that a missing file comes
 * back as a failed open.
 */
#include "bbsdata/host_config_file.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/dos_error.h"
#include "support/memory_file_system.h"

namespace loftwick {
namespace {

TEST(ReadConfigHead, TheSizeAndAtMostTheLargestRecordsBytes) {
  MemoryFileSystem fs;
  std::string big(20000, 'x');
  // Index 11472 is the last byte within the cap, so finding the mark at the end of the head shows
  // the cut is exact.
  big[11472] = 'L';
  fs.AddFile("C:\\RG\\RENEGADE.DAT", big);
  ConfigFileHead config;
  ASSERT_FALSE(ReadConfigHead(fs, "C:\\RG\\renegade.dat", &config));
  EXPECT_EQ(config.size, 20000);
  EXPECT_EQ(config.head.size(), 11473u);
  EXPECT_EQ(config.head.back(), 'L');

  // The same structure is filled again, so bytes left from the long file would show.
  fs.AddFile("C:\\RG\\RENEGADE.DAT", "short");
  ASSERT_FALSE(ReadConfigHead(fs, "C:\\RG\\renegade.dat", &config));
  EXPECT_EQ(config.size, 5);
  EXPECT_EQ(config.head, "short");
}

TEST(ReadConfigHead, AMissingFileIsAFailedOpen) {
  MemoryFileSystem fs;
  fs.AddDirectory("C:\\RG");
  ConfigFileHead config;
  const auto failure = ReadConfigHead(fs, "C:\\RG\\renegade.dat", &config);
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->operation, "open");
  EXPECT_EQ(failure->status.code, kDosFileNotFound);
}

}  // namespace
}  // namespace loftwick
