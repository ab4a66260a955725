/*
 * Checks, with tables of sizes, the arithmetic that turns a file's size into the figures of its
 * entry record: 128-byte blocks with the bytes of the last one, and file points. Plain values go
 * in and come out, so no disk or clock is set up.
 */
#include "upload/size_figures.h"

#include <gtest/gtest.h>

namespace loftwick {
namespace {

TEST(SizeFigures, BlocksAndLastBlockBytes) {
  struct Case {
    uint32_t size;
    uint16_t blocks;
    uint8_t last_block_bytes;
  };
  // A size that fills its last block gives 128 for an odd number of blocks and 0 for an even one,
  // as 384 and 256 show. The block count stays at 65535 once it no longer fits 16 bits.
  const Case cases[] = {
      {0, 0, 0},
      {1, 0, 1},
      {127, 0, 127},
      {128, 1, 128},
      {129, 1, 1},
      {256, 2, 0},
      {384, 3, 128},
      {1000, 7, 104},
      {8388607, 65535, 127},  // the last size below 8 MiB
      {8388608, 65535, 0},
      {8388736, 65535, 128},
      {4294967295u, 65535, 127},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BlocksOf(c.size), c.blocks) << c.size;
    EXPECT_EQ(LastBlockBytesOf(c.size), c.last_block_bytes) << c.size;
  }
}

TEST(SizeFigures, FilePoints) {
  struct Case {
    const char* name;
    uint32_t size;
    FilePointRules rules;
    int16_t points;
  };
  // The rules stand in the order UseFilePoints, KbPerFilePoint, floor. 1048576 bytes are 1024
  // kilobytes, at 10 a point 102; with UseFilePoints 0 or 2 even the floor is not given.
  const Case cases[] = {
      {"4 whole kilobytes give 0 points, raised to the floor", 5000, {1, 10, 1}, 1},
      {"1 MiB at 10 kilobytes a point", 1048576, {1, 10, 1}, 102},
      {"no floor", 1023, {1, 10, 0}, 0},
      {"UseFilePoints 0", 1048576, {0, 10, 5}, 0},
      {"UseFilePoints 2", 1048576, {2, 10, 5}, 0},
      {"the floor equal to the points", 51200, {1, 10, 5}, 5},
      {"KbPerFilePoint 0: the floor", 1048576, {1, 0, 7}, 7},
      {"KbPerFilePoint 0 and no floor", 1048576, {1, 0, 0}, 0},
      {"32 MiB: 32768 points, capped", 33554432, {1, 1, 0}, 32767},
      {"the largest size", 4294967295u, {1, 1, 255}, 32767},
      {"just under the cap", 33553408, {1, 1, 0}, 32767},
      {"one below the cap", 33552384, {1, 1, 0}, 32766},
  };
  for (const Case& c : cases) EXPECT_EQ(FilePointsFor(c.size, c.rules), c.points) << c.name;
}

}  // namespace
}  // namespace loftwick
