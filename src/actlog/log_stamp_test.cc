/*
 * Compares the stamp and its colour-coded piece with fixed text for chosen times, including both
 * sides of noon and the first and last second of the day.
 */
#include "actlog/log_stamp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace loftwick {
namespace {

DateTime At(int hour, int minute, int second) {
  DateTime time;
  time.hour = hour;
  time.minute = minute;
  time.second = second;
  return time;
}

// Hours 0 and 12 both leave remainder 0 and show as 12, so only the suffix tells them apart.
TEST(LogTimeStamp, TwelveHourClockInTwoDigits) {
  const struct {
    DateTime time;
    const char* stamp;
  } cases[] = {
      {At(0, 0, 0), "[12:00:00 AM]"},    {At(0, 59, 59), "[12:59:59 AM]"},
      {At(9, 5, 33), "[09:05:33 AM]"},   {At(11, 59, 59), "[11:59:59 AM]"},
      {At(12, 0, 0), "[12:00:00 PM]"},   {At(13, 7, 2), "[01:07:02 PM]"},
      {At(23, 59, 59), "[11:59:59 PM]"},
  };
  for (const auto& c : cases) EXPECT_EQ(LogTimeStamp(c.time), c.stamp);
}

TEST(LogStampPiece, StampInFrontAndColourCodeBehind) {
  EXPECT_EQ(LogStampPiece(At(17, 43, 9)), "^0  [05:43:09 PM]^1 ");
  EXPECT_EQ(LogStampPiece(At(9, 0, 0)), "^0  [09:00:00 AM]^1 ");
  EXPECT_EQ(kLogStampEnd, "^0");
}

}  // namespace
}  // namespace loftwick
