#include "platform/change_notice_pool_posix.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstddef>
#include <vector>

namespace loftwick {
namespace {

// Instances given back are handed out again, a few of them: the rest are closed, and every
// one is closed on exec.
TEST(ChangeNoticePool, KeepsAFewIdleInstancesForReuse) {
  ChangeNoticePool pool;
  const size_t taken_at_once = ChangeNoticePool::kIdleKept + 2;
  for (int round = 1; round <= 2; ++round) {
    std::vector<int> instances;
    for (size_t i = 0; i < taken_at_once; ++i) {
      const int instance = pool.Take();
      ASSERT_GE(instance, 0);
      EXPECT_NE(fcntl(instance, F_GETFD) & FD_CLOEXEC, 0);
      instances.push_back(instance);
    }
    for (int instance : instances) pool.GiveBack(instance);
  }
  EXPECT_EQ(pool.instances_made(),
            static_cast<int64_t>(2 * taken_at_once - ChangeNoticePool::kIdleKept));
}

}  // namespace
}  // namespace loftwick
