#include "platform/change_notices_posix.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <string>

#include "platform/change_notice_pool_posix.h"
#include "platform/change_notice_queue_posix.h"
#include "support/notice_readings.h"
#include "support/temp_dir.h"

namespace loftwick {
namespace {

// A pool whose one idle instance still watches another file, `other.dat`, as a queue
// reused after its last watch can still get that watch's notices: the file watched
// through it, `own.dat`, is open as fd(). Each case runs with the instance read through a
// ring and with read().
class ReusedInstanceTest : public ::testing::TestWithParam<NoticeReading> {
 protected:
  void SetUp() override {
    tmp_.WriteFile("other.dat", "o");
    tmp_.WriteFile("own.dat", "w");
    const int instance = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(instance, 0);
    ASSERT_GE(inotify_add_watch(instance, Other().c_str(), IN_MODIFY | IN_ATTRIB), 0);
    pool_->GiveBack(NoticeInstance(instance));
    fd_ = open(tmp_.Path("own.dat").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd_, 0);
  }
  void TearDown() override {
    if (fd_ >= 0) close(fd_);
  }

  std::string Other() const { return tmp_.Path("other.dat"); }
  int fd() const { return fd_; }
  static void Append(const std::string& path) { std::ofstream(path, std::ios::app) << "x"; }

  TempDir tmp_;
  std::shared_ptr<ChangeNoticePool> pool_ = std::make_shared<ChangeNoticePool>(GetParam());
  int fd_ = -1;
};

TEST_P(ReusedInstanceTest, ALookCountsOnlyItsOwnWatchsNotices) {
  ChangeNotices notices(std::make_shared<ChangeNoticeQueue>(pool_));
  ASSERT_TRUE(notices.Watch(fd()));
  EXPECT_EQ(pool_->instances_made(), 0);
  EXPECT_FALSE(notices.ChangedSinceLastLook());
  Append(Other());
  EXPECT_FALSE(notices.ChangedSinceLastLook());
  Append(tmp_.Path("own.dat"));
  Append(Other());
  EXPECT_TRUE(notices.ChangedSinceLastLook());
  EXPECT_FALSE(notices.ChangedSinceLastLook());
  EXPECT_TRUE(notices.watching());
}

// The other watch's notices fill the queue until the kernel drops some: the file's own may
// have been among them, so the look reports a change and the watch is given up. A ring's
// read takes a notice into each of its buffers as this process's calls return, and stops
// once they are all taken: the queue gets twice its limit, more than both hold.
TEST_P(ReusedInstanceTest, AnOverflowOfTheQueueCountsAsAChange) {
  int queue_limit = 0;
  std::ifstream("/proc/sys/fs/inotify/max_queued_events") >> queue_limit;
  if (queue_limit <= 0 || queue_limit > (1 << 20)) GTEST_SKIP() << "queue limit " << queue_limit;
  ChangeNotices notices(std::make_shared<ChangeNoticeQueue>(pool_));
  ASSERT_TRUE(notices.Watch(fd()));
  const int other = open(Other().c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_GE(other, 0);
  // A write and a change of permissions in turn: notices alike in a row would be merged.
  for (int i = 0; i <= queue_limit; ++i) {
    ASSERT_EQ(pwrite(other, "x", 1, 0), 1);
    ASSERT_EQ(fchmod(other, 0644), 0);
  }
  close(other);
  EXPECT_TRUE(notices.ChangedSinceLastLook());
  EXPECT_FALSE(notices.watching());
}

INSTANTIATE_TEST_SUITE_P(Readings, ReusedInstanceTest, kEveryNoticeReading, NoticeReadingName);

}  // namespace
}  // namespace loftwick
