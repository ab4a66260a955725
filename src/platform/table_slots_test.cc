#include "platform/table_slots.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace loftwick {
namespace {

// Every hash lands inside the table, the highest on its last slot, whatever its size;
// the search goes on from the last slot to the first.
TEST(TableSlots, AHashLandsInsideATableOfAnySize) {
  const struct {
    uint64_t hash;
    size_t slots;
    size_t first;
  } cases[] = {
      {0, 16, 0},
      {UINT64_MAX, 16, 15},
      {UINT64_MAX, 150001, 150000},
      {uint64_t{1} << 63, 150001, 75000},
      {uint64_t{1} << 63, 16, 8},
      {(uint64_t{1} << 63) - 1, 3, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FirstSlotOf(c.hash, c.slots), c.first) << c.hash << ' ' << c.slots;
  }
  EXPECT_EQ(NextSlot(14, 16), 15u);
  EXPECT_EQ(NextSlot(15, 16), 0u);
  EXPECT_EQ(NextSlot(150000, 150001), 0u);
}

// A table is made two thirds full and grows past three quarters.
TEST(TableSlots, ATableMadeForItsNamesTakesAThirdMoreBeforeItGrows) {
  EXPECT_EQ(SlotsForNames(0, 16), 16u);
  EXPECT_EQ(SlotsForNames(100000, 16), 150001u);
  for (const size_t count : {size_t{10}, size_t{1000}, size_t{100000}}) {
    const size_t slots = SlotsForNames(count, 16);
    EXPECT_FALSE(TableIsFull(count, slots)) << count;
    EXPECT_FALSE(TableIsFull(count + count / 8 - 1, slots)) << count;
    EXPECT_TRUE(TableIsFull(slots * 3 / 4, slots)) << count;
  }
}

// Twelve bytes are the same only when each is: a difference in any byte, in either word,
// tells them apart, and what follows them is not looked at.
TEST(TableSlots, TwelveBytesDifferInAnyOfThem) {
  const char same[] = "ABCDEFGH.ZIPx";
  EXPECT_TRUE(SameTwelveBytes(same, "ABCDEFGH.ZIPy"));
  for (size_t at = 0; at < 12; ++at) {
    char other[] = "ABCDEFGH.ZIPx";
    other[at] = static_cast<char>(other[at] ^ 0x01);
    EXPECT_FALSE(SameTwelveBytes(same, other)) << at;
  }
}

}  // namespace
}  // namespace loftwick
