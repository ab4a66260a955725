/*
 * Checks that Require returns quietly on success and otherwise throws an IoFailureStop with the
 * status's code and message and the caller's place, path and operation.
 */
#include "platform/stops.h"

#include <gtest/gtest.h>

#include "platform/dos_error.h"

namespace loftwick {
namespace {

constexpr uint16_t kSegment = 0x0002;

TEST(Require, ThrowsTheFailureWithItsPlace) {
  EXPECT_NO_THROW(Require(IoStatus::Ok(), {kSegment, 1}, "x", "open"));
  try {
    Require(IoStatus::Error(kDosAccessDenied, "Permission denied"), {kSegment, 0x0016},
            "C:\\BBS\\DATA\\GAMES.dir", "open");
    // Reached only when Require returns despite the failure; FAIL also leaves the test.
    FAIL() << "no IoFailureStop";
  } catch (const IoFailureStop& stop) {
    EXPECT_EQ(stop.code, kDosAccessDenied);
    EXPECT_EQ(stop.place.segment, kSegment);
    EXPECT_EQ(stop.place.offset, 0x0016);
    EXPECT_EQ(stop.path, "C:\\BBS\\DATA\\GAMES.dir");
    EXPECT_EQ(stop.operation, "open");
    EXPECT_EQ(stop.os_message, "Permission denied");
  }
}

}  // namespace
}  // namespace loftwick
