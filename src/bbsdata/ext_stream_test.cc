/*
 * Checks the stream of counted strings in both directions: first the exact bytes written, then
 * reading by pointer and size, then the edges of the stream, and last a write followed by a read.
 */
#include "bbsdata/ext_stream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace loftwick {
namespace {

using Lines = std::vector<std::string>;

TEST(ExtStream, LinesAreLengthByteAndCharacters) {
  EXPECT_EQ(ExtStreamBytes({"ab", "c"}), std::string("\x02"
                                                     "ab"
                                                     "\x01"
                                                     "c"));
  EXPECT_EQ(ExtStreamBytes({}), "");
  const std::string cut = ExtStreamBytes({std::string(60, 'x')});
  // 0x32 is 50, so the stored length is that of the cut text and not the 60 characters passed in.
  EXPECT_EQ(cut, std::string(1, '\x32') + std::string(50, 'x'));
}

TEST(ExtStream, ReadsARecordsLinesByItsPointerAndSize) {
  // Two records' texts: "one", "two" at 1 (size 8), then "three" at 9 (size 6).
  const std::string stream = std::string(
      "\x03"
      "one"
      "\x03"
      "two"
      "\x05"
      "three");
  EXPECT_EQ(ReadExtLines(stream, 1, 8), (Lines{"one", "two"}));
  EXPECT_EQ(ReadExtLines(stream, 9, 6), (Lines{"three"}));
  // "one" takes bytes 1 to 4, so 5 is the length byte of "two", and its 4 bytes meet the size
  // after one line.
  EXPECT_EQ(ReadExtLines(stream, 5, 4), (Lines{"two"}));
}

TEST(ExtStream, ReadsAtLeastOneLineAndStopsAtTheEnd) {
  const std::string stream = std::string(
      "\x03"
      "one"
      "\x03"
      "two");
  EXPECT_EQ(ReadExtLines(stream, 1, 0), (Lines{"one"}));    // size 0 still reads a line
  EXPECT_EQ(ReadExtLines(stream, 5, 100), (Lines{"two"}));  // the stream ends first
  EXPECT_EQ(ReadExtLines(stream, 9, 4), Lines{});           // past the end
  EXPECT_EQ(ReadExtLines(stream, -1, 4), Lines{});          // no text
  EXPECT_EQ(ReadExtLines(std::string("\x09"
                                     "ab"),
                         1, 10),
            (Lines{"ab"}));  // a cut line
}

TEST(ExtStream, WrittenLinesReadBack) {
  const Lines lines = {"first line", std::string(50, 'm'), "x"};
  // These three bytes push the written lines to pointer 4, so a reader that ignored the pointer
  // would return "zz" first. The lines take 11 + 51 + 2 = 64 bytes.
  const std::string before =
      "\x02"
      "zz";
  const std::string stream = before + ExtStreamBytes(lines);
  EXPECT_EQ(ReadExtLines(stream, static_cast<int64_t>(before.size()) + 1,
                         static_cast<int64_t>(stream.size() - before.size())),
            lines);
}

}  // namespace
}  // namespace loftwick
