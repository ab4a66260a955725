#include "platform/stamp_clock.h"

#include <gtest/gtest.h>

namespace loftwick {
namespace {

constexpr int64_t kMs = 1'000'000;
constexpr int64_t kSecond = 1'000 * kMs;

TEST(StampClock, ALookProvesLaterChangesOnlyOnceTheClockPassedTheLastChange) {
  const StampClock kernel{1, true};
  const StampClock fat{2 * kSecond, true};
  const StampClock network{2 * kSecond, false};
  struct Case {
    const char* name;
    StampClock clock;
    int64_t changed;
    int64_t coarse_now;
    bool shows;
  };
  const Case cases[] = {
      {"coarse tick: the change in the tick the clock stands at", kernel, 100 * kMs, 100 * kMs,
       false},
      {"coarse tick: the clock has ticked on", kernel, 100 * kMs, 104 * kMs, true},
      {"FAT: a change in the same two seconds", fat, 10 * kSecond, 11 * kSecond + 900 * kMs, false},
      {"FAT: the next two seconds have begun", fat, 10 * kSecond, 12 * kSecond, true},
      {"FAT: an odd second is in the step before it", fat, 10 * kSecond, 13 * kSecond, true},
      {"another machine's clock: within the allowance", network, 10 * kSecond,
       13 * kSecond + 900 * kMs, false},
      {"another machine's clock: past the allowance and a step", network, 10 * kSecond,
       14 * kSecond, true},
      {"a time before 1970", fat, -3 * kSecond, -2 * kSecond - 500 * kMs, false},
      {"a time before 1970, a step on", fat, -3 * kSecond, -2 * kSecond, true},
  };
  for (const Case& c : cases) {
    StampEvidence evidence;
    EXPECT_EQ(LaterChangesShow(c.clock, c.changed, c.coarse_now, &evidence), c.shows) << c.name;
    EXPECT_FALSE(evidence.finer_than_tick) << c.name;
  }
}

TEST(StampClock, AStampLaterThanTheTickShowsFineStampsForGood) {
  StampEvidence evidence;
  // A fine stamp: the change came after the clock's last tick.
  EXPECT_TRUE(LaterChangesShow(StampClock{1, true}, 101 * kMs, 100 * kMs, &evidence));
  EXPECT_TRUE(evidence.finer_than_tick);
  // From then on a look at a change in the current tick proves it too.
  EXPECT_TRUE(LaterChangesShow(StampClock{1, true}, 200 * kMs, 200 * kMs, &evidence));

  // Stamps cut to a step, from another machine, or of a file system that stamps with the
  // kernel's floor (ramfs: other file systems' fine stamps move it past the tick) prove
  // nothing of the kind.
  for (const StampClock clock :
       {StampClock{2 * kSecond, true}, StampClock{1, false}, StampClock{1, true, false}}) {
    StampEvidence none;
    EXPECT_FALSE(LaterChangesShow(clock, 10 * kSecond + 1, 10 * kSecond, &none));
    EXPECT_FALSE(none.finer_than_tick);
  }
}

}  // namespace
}  // namespace loftwick
