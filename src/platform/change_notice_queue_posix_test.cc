#include "platform/change_notice_queue_posix.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/change_notices_posix.h"
#include "support/notice_readings.h"
#include "support/temp_dir.h"

namespace loftwick {
namespace {

// Every case runs with the instance read through a ring and with read().
class ChangeNoticeQueueTest : public ::testing::TestWithParam<NoticeReading> {
 protected:
  int OpenFile(const std::string& name) {
    tmp_.WriteFile(name, "r");
    const int fd = open(tmp_.Path(name).c_str(), O_RDWR | O_CLOEXEC);
    EXPECT_GE(fd, 0) << name;
    fds_.push_back(fd);
    return fd;
  }
  void Append(const std::string& name) { std::ofstream(tmp_.Path(name), std::ios::app) << "x"; }
  void TearDown() override {
    for (int fd : fds_) close(fd);
  }

  TempDir tmp_;
  std::shared_ptr<ChangeNoticePool> pool_ = std::make_shared<ChangeNoticePool>(GetParam());
  std::shared_ptr<ChangeNoticeQueue> queue_ = std::make_shared<ChangeNoticeQueue>(pool_);
  std::vector<int> fds_;
};

// One read takes the notices of every file watched through the queue: a look at the .dir
// file tells what came for the store too, and the store's look right after needs no read.
TEST_P(ChangeNoticeQueueTest, OneReadTellsEveryFileWatched) {
  ChangeNotices dir(queue_);
  ChangeNotices store(queue_);
  ASSERT_TRUE(dir.Watch(OpenFile("games.dir")));
  ASSERT_TRUE(store.Watch(OpenFile("extended.dat")));
  EXPECT_FALSE(dir.ChangedSinceLastLook());
  EXPECT_FALSE(store.ChangedAsLastReadTold());
  Append("extended.dat");
  const int64_t looks = queue_->looks();
  EXPECT_FALSE(dir.ChangedSinceLastLook());
  EXPECT_EQ(queue_->looks(), looks + 1);
  EXPECT_TRUE(store.ChangedAsLastReadTold());
  EXPECT_FALSE(store.ChangedAsLastReadTold());
  EXPECT_EQ(queue_->looks(), looks + 1);
  // A change after the last read is the next read's.
  Append("games.dir");
  EXPECT_FALSE(dir.ChangedAsLastReadTold());
  EXPECT_TRUE(dir.ChangedSinceLastLook());
}

// Two open files of one file share the kernel's watch: each gets every notice, and one
// that stops watching leaves the other's watch as it was.
TEST_P(ChangeNoticeQueueTest, TwoOpenFilesOfOneFileEachGetItsNotices) {
  const int first_fd = OpenFile("games.dir");
  const int second_fd = open(tmp_.Path("games.dir").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(second_fd, 0);
  fds_.push_back(second_fd);
  ChangeNotices first(queue_);
  ChangeNotices second(queue_);
  ASSERT_TRUE(first.Watch(first_fd));
  ASSERT_TRUE(second.Watch(second_fd));
  Append("games.dir");
  EXPECT_TRUE(first.ChangedSinceLastLook());
  EXPECT_TRUE(second.ChangedAsLastReadTold());
  first.Stop();
  Append("games.dir");
  EXPECT_TRUE(second.ChangedSinceLastLook());
  EXPECT_TRUE(second.watching());
}

// A file whose last name is removed tells no more: its watch ends with a change, and the
// other file's watch goes on.
TEST_P(ChangeNoticeQueueTest, AWatchThatEndsLeavesTheOthers) {
  ChangeNotices dir(queue_);
  ChangeNotices store(queue_);
  ASSERT_TRUE(dir.Watch(OpenFile("games.dir")));
  ASSERT_TRUE(store.Watch(OpenFile("extended.dat")));
  ASSERT_EQ(unlink(tmp_.Path("extended.dat").c_str()), 0);
  close(fds_.back());  // the last reference: the file is gone
  fds_.pop_back();
  EXPECT_FALSE(dir.ChangedSinceLastLook());
  EXPECT_TRUE(store.ChangedAsLastReadTold());
  EXPECT_FALSE(store.watching());
  Append("games.dir");
  EXPECT_TRUE(dir.ChangedSinceLastLook());
  EXPECT_TRUE(dir.watching());
}

// A directory above the files moved away (`mv DATA DATA.OLD`, a restored DATA put in its
// place) leaves the files as they were while their paths may name others: the watch of
// each file below it ends with a change, and a file elsewhere is watched on. A watcher
// that stopped before leaves the directory's watch to the others below it.
TEST_P(ChangeNoticeQueueTest, ADirectoryAboveMovedEndsTheWatchOfEachFileBelowIt) {
  tmp_.MakeDirectory("data");
  ChangeNotices dir(queue_);
  ChangeNotices store(queue_);
  ChangeNotices stopped(queue_);
  ChangeNotices elsewhere(queue_);
  ASSERT_TRUE(dir.Watch(OpenFile("data/games.dir")));
  ASSERT_TRUE(store.Watch(OpenFile("data/extended.dat")));
  ASSERT_TRUE(stopped.Watch(OpenFile("data/other.dir")));
  ASSERT_TRUE(elsewhere.Watch(OpenFile("sysop.log")));
  stopped.Stop();
  EXPECT_FALSE(dir.ChangedSinceLastLook());
  ASSERT_EQ(rename(tmp_.Path("data").c_str(), tmp_.Path("data.old").c_str()), 0);
  EXPECT_TRUE(dir.ChangedSinceLastLook());
  EXPECT_FALSE(dir.watching());
  EXPECT_TRUE(store.ChangedAsLastReadTold());
  EXPECT_FALSE(store.watching());
  EXPECT_FALSE(elsewhere.ChangedAsLastReadTold());
  Append("sysop.log");
  EXPECT_TRUE(elsewhere.ChangedSinceLastLook());
  EXPECT_TRUE(elsewhere.watching());
}

INSTANTIATE_TEST_SUITE_P(Readings, ChangeNoticeQueueTest, kEveryNoticeReading, NoticeReadingName);

}  // namespace
}  // namespace loftwick
