/*
 * Checks DirLineOf on hand-written field lists, without decoding a record. One table covers the
 * columns whose source differs between generations, and a second test covers those copied from a
 * single field. The lists leave out fields the case does not need, so they also show that missing
 * ones are tolerated.
 */
#include "view/dir_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace loftwick {
namespace {

// The fields each host generation names the line's values by, with the size as each stores
// it: the first generation's 128-for-a-whole-block rule, the second's plain remainder, the
// third's size in bytes and date in seconds.
TEST(DirLine, TakesEachGenerationsFields) {
  // `generation` is only a label for failure messages; DirLineOf is never told which generation it
  // has.
  struct Case {
    const char* generation;
    std::vector<FieldValue> fields;
    std::string size;
    std::string date;
    std::string uploader;
  };
  // The sizes worked out: 2 * 128 + 100 = 356, 1 * 128 + 127 = 255, and 65535 * 128 = 8388480 with
  // its "+". The FileSize of 5000000000 does not fit in 32 bits, so it also catches a narrowing on
  // the way.
  const Case cases[] = {
      {"A, a remainder",
       {{"Blocks", 2},
        {"LastBlockBytes", 100},
        {"UploaderName", "Jane"},
        {"UploadDate", "01/12/95"}},
       "356",
       "01/12/95",
       "Jane"},
      {"A, 384 bytes: 128 stands for a whole last block",
       {{"Blocks", 3},
        {"LastBlockBytes", 128},
        {"UploaderName", "Jane"},
        {"UploadDate", "01/12/95"}},
       "384",
       "01/12/95",
       "Jane"},
      {"A, 256 bytes", {{"Blocks", 2}, {"LastBlockBytes", 0}}, "256", "", ""},
      {"A, 8 MiB or more", {{"Blocks", 65535}, {"LastBlockBytes", 0}}, "8388480+", "", ""},
      {"B",
       {{"SizeMod", 127}, {"Blocks", 1}, {"OwnerName", "Joe"}, {"UploadDate", "12-23-2026"}},
       "255",
       "12-23-2026",
       "Joe"},
      {"C",
       {{"FileSize", 5000000000}, {"OwnerName", "Ann"}, {"FileDate", 1797984001}},
       "5000000000",
       "12-23-2026",
       "Ann"},
      {"no size at all", {{"FileName", "X"}}, "", "", ""},
  };
  for (const Case& c : cases) {
    // The record number is passed through and does not come from the fields.
    const DirLine line = DirLineOf(7, c.fields);
    EXPECT_EQ(line.record, 7) << c.generation;
    EXPECT_EQ(line.size, c.size) << c.generation;
    EXPECT_EQ(line.date, c.date) << c.generation;
    EXPECT_EQ(line.uploader, c.uploader) << c.generation;
  }
}

TEST(DirLine, NameDescriptionAndPoints) {
  // The spaces that pad the name must survive, since the line keeps the bytes of FileName, and
  // negative points must keep their sign.
  const DirLine line =
      DirLineOf(0, {{"FileName", "GAME    .ZIP"}, {"Description", "A game"}, {"FilePoints", -5}});
  EXPECT_EQ(line.name, "GAME    .ZIP");
  EXPECT_EQ(line.description, "A game");
  EXPECT_EQ(line.points, -5);
}

}  // namespace
}  // namespace loftwick
