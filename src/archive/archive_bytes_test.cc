/*
 * Runs ArchiveBytes over a 10000-byte file in memory and checks both the bytes handed back and the
 * exact reads the file system saw. Each test builds its own ArchiveBytes on the fixture's file, so
 * held bytes and the count start afresh with the limit it chooses.
 */
#include "archive/archive_bytes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "support/memory_file_system.h"

namespace loftwick {
namespace {

constexpr char kPath[] = "C:\\CD\\FILE.ZIP";

class ArchiveBytesTest : public testing::Test {
 protected:
  void SetUp() override {
    // The letters repeat every 26 bytes, so a range that is off by a few bytes compares unequal.
    for (int i = 0; i < 10000; ++i) contents_.push_back(static_cast<char>('a' + i % 26));
    disk_.AddFile(kPath, contents_);
    ASSERT_TRUE(disk_.Open(kPath, OpenMode::kReadOnly, &file_).ok());
    disk_.ClearLog();
  }
  // The reads the file system saw, "SIZE@OFFSET" each.
  std::vector<std::string> Reads() const { return disk_.ReadSpans(); }

  std::string contents_;
  MemoryFileSystem disk_;
  std::unique_ptr<File> file_;
};

TEST_F(ArchiveBytesTest, ReadsOnlyTheBytesNotYetHeld) {
  ArchiveBytes bytes(*file_, 10000, 1 << 20);
  std::string_view view;
  ASSERT_TRUE(bytes.View(8000, 2000, &view));  // a tail
  ASSERT_TRUE(bytes.View(7000, 3000, &view));  // further back: the 1000 bytes before it
  EXPECT_EQ(view, contents_.substr(7000));
  ASSERT_TRUE(bytes.View(7500, 30, &view));  // held already
  EXPECT_EQ(view, contents_.substr(7500, 30));
  ASSERT_TRUE(bytes.View(100, 50, &view));   // apart
  ASSERT_TRUE(bytes.View(120, 100, &view));  // overlapping it: the 70 bytes after it
  EXPECT_EQ(view, contents_.substr(120, 100));
  EXPECT_EQ(Reads(), (std::vector<std::string>{"2000@8000", "1000@7000", "50@100", "70@150"}));
  // 2000 + 1000 + 50 + 70; the request served from held bytes adds nothing.
  EXPECT_EQ(bytes.bytes_read(), 3120);
  // Two separate runs are held, 7000 to 10000 and 100 to 220, and neither covers the file.
  EXPECT_FALSE(bytes.whole());
}

TEST_F(ArchiveBytesTest, TakeServesHeldBytesAndKeepsNoOthers) {
  ArchiveBytes bytes(*file_, 10000, 1 << 20);
  std::string_view view;
  ASSERT_TRUE(bytes.View(0, 100, &view));
  std::string taken;
  ASSERT_TRUE(bytes.Take(10, 20, &taken));
  EXPECT_EQ(taken, contents_.substr(10, 20));
  ASSERT_TRUE(bytes.Take(9990, 50, &taken));  // cut at the end of the file
  EXPECT_EQ(taken, contents_.substr(9990));
  ASSERT_TRUE(bytes.Take(9990, 10, &taken));  // not kept: read again
  EXPECT_EQ(Reads(), (std::vector<std::string>{"100@0", "10@9990", "10@9990"}));
}

TEST_F(ArchiveBytesTest, RefusesWhatLiesOutsideTheFileOrPastTheLimit) {
  ArchiveBytes bytes(*file_, 10000, 3000);
  std::string_view view;
  EXPECT_FALSE(bytes.View(9990, 11, &view));
  EXPECT_FALSE(bytes.View(-1, 1, &view));
  // 10000 bytes exceed the limit of 3000, and the refusal comes before any read, so the full 3000
  // are still there for the next request.
  EXPECT_FALSE(bytes.ReadWhole());
  ASSERT_TRUE(bytes.View(0, 3000, &view));
  // The limit is now spent exactly, so even one byte more is refused, here and in Take.
  EXPECT_FALSE(bytes.View(5000, 1, &view));
  std::string taken;
  EXPECT_FALSE(bytes.Take(5000, 1, &taken));
  EXPECT_EQ(bytes.bytes_read(), 3000);
  EXPECT_EQ(Reads(), std::vector<std::string>{"3000@0"});
}

TEST_F(ArchiveBytesTest, ReadsAWholeFileWithOneRead) {
  ArchiveBytes bytes(*file_, 10000, 1 << 20);
  ASSERT_TRUE(bytes.ReadWhole());
  EXPECT_TRUE(bytes.whole());
  std::string_view view;
  // Lies inside the one extent ReadWhole left, so the list below still shows a single read.
  ASSERT_TRUE(bytes.View(4000, 6000, &view));
  EXPECT_EQ(view, contents_.substr(4000));
  EXPECT_EQ(Reads(), std::vector<std::string>{"10000@0"});
}

}  // namespace
}  // namespace loftwick
