#include "bbsdata/records.h"

#include <gtest/gtest.h>

namespace loftwick {
namespace {

TEST(RecordFields, CountedStringWritesLengthAndCharactersOnly) {
  FileEntryRecord r;
  r.bytes.fill(0xAA);
  r.SetDescription("abc");
  EXPECT_EQ(r.bytes[13], 3);
  EXPECT_EQ(r.bytes[14], 'a');
  EXPECT_EQ(r.bytes[16], 'c');
  EXPECT_EQ(r.bytes[17], 0xAA);  // behind the text: kept
  EXPECT_EQ(r.Description(), "abc");
}

TEST(RecordFields, LengthByteBeyondWidthOrRecordIsCut) {
  FileAreaRecord area;
  area.bytes[41] = 200;  // AreaFileName is 12 wide
  EXPECT_EQ(area.AreaFileName().size(), 12u);
  area.bytes[54] = 255;  // AreaPath: host's width, never past the record's end
  EXPECT_EQ(area.AreaPath().size(), 237u - 55u);
}

}  // namespace
}  // namespace loftwick
