#include "platform/change_notice_pool_posix.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace loftwick {
namespace {

// Instances given back are handed out again, a few of them: the rest are closed, and every
// one is closed on exec.
TEST(ChangeNoticePool, KeepsAFewIdleInstancesForReuse) {
  ChangeNoticePool pool;
  const size_t taken_at_once = ChangeNoticePool::kIdleKept + 2;
  for (int round = 1; round <= 2; ++round) {
    std::vector<NoticeInstance> instances;
    for (size_t i = 0; i < taken_at_once; ++i) {
      NoticeInstance instance = pool.Take();
      ASSERT_TRUE(instance.valid());
      EXPECT_NE(fcntl(instance.fd(), F_GETFD) & FD_CLOEXEC, 0);
      instances.push_back(std::move(instance));
    }
    for (NoticeInstance& instance : instances) pool.GiveBack(std::move(instance));
  }
  EXPECT_EQ(pool.instances_made(),
            static_cast<int64_t>(2 * taken_at_once - ChangeNoticePool::kIdleKept));
}

// The descriptors of this process that are rings of io_uring's.
std::vector<int> RingDescriptors() {
  std::vector<int> rings;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    const std::string target = std::filesystem::read_symlink(entry.path(), error).string();
    if (target == "anon_inode:[io_uring]") rings.push_back(std::stoi(entry.path().filename()));
  }
  return rings;
}

// A whole disc enters thousands of areas one after the other: the ring that reads an
// instance is set up once and kept with it while it is idle, not once an area; it is
// closed on exec like the instance.
TEST(ChangeNoticePool, AnIdleInstanceKeepsItsRing) {
  ChangeNoticePool pool;
  for (int area = 0; area < 200; ++area) {
    NoticeInstance instance = pool.Take();
    ASSERT_TRUE(instance.valid());
    EXPECT_EQ(instance.ring() != nullptr, !pool.rings_refused()) << area;
    pool.GiveBack(std::move(instance));
  }
  EXPECT_EQ(pool.instances_made(), 1);
  EXPECT_EQ(pool.rings_made(), pool.rings_refused() ? 0 : 1);
  NoticeInstance instance = pool.Take();
  for (int ring : RingDescriptors()) EXPECT_NE(fcntl(ring, F_GETFD) & FD_CLOEXEC, 0) << ring;
  EXPECT_EQ(RingDescriptors().empty(), pool.rings_refused());
}

}  // namespace
}  // namespace loftwick
