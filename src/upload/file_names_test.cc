/*
 * Checks the padded and the plain form of file names against each other: 8.3 names must survive
 * the way there and back, while odd names have fixed results of their own.
 */
#include "upload/file_names.h"

#include <gtest/gtest.h>

#include <string>

namespace loftwick {
namespace {

TEST(FileNames, PaddedFileName) {
  struct Case {
    const char* plain;
    const char* padded;
  };
  // README first gets a dot and three blanks, then two blanks before the dot to reach 12.
  // Compacting undoes both steps, so each row is tested in both directions.
  const Case cases[] = {
      {"FOO.ZIP", "FOO     .ZIP"},      {"README", "README  .   "},
      {"A.B", "A       .B  "},          {"X.Y", "X       .Y  "},
      {"ABCDEFGH.ZIP", "ABCDEFGH.ZIP"}, {"ABCDEFGH", "ABCDEFGH.   "},
      {"foo.zip", "foo     .zip"},      {"A", "A       .   "},
      {"GAME.C", "GAME    .C  "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PaddedFileName(c.plain), c.padded) << c.plain;
    EXPECT_EQ(CompactFileName(c.padded), c.plain) << c.padded;
  }
}

// What the records have always held for names no directory search reports: the name
// part filled to leave 4 for the extension, the whole cut at 12, so that it stays the
// field's twelve characters.
TEST(FileNames, PaddedFileNameOfNamesThatAreNot83) {
  struct Case {
    const char* plain;
    const char* padded;
  };
  // ABCDEFGHI.Z has a nine-letter name part: filling the extension to four characters makes 13,
  // and the cut takes the last blank. In A.B.C the first dot is the one that counts, so the blanks
  // go before it.
  const Case cases[] = {
      {"ABCDEFGHI.Z", "ABCDEFGHI.Z "},     {"ABCDEFGHIJKLMNOP", "ABCDEFGHIJKL"},
      {"ABCDEFGHIJKL", "ABCDEFGHIJKL"},    {"A.BCDEFGHIJKLM", "A.BCDEFGHIJK"},
      {"ABCDEFGHIJK", "ABCDEFGHIJK."},     {"ABCDEFGHI", "ABCDEFGHI.  "},
      {"ABCDEFGHIJ.Z", "ABCDEFGHIJ.Z"},    {".ZIP", "        .ZIP"},
      {"A.B.C", "A       .B.C"},           {"", "        .   "},
      {"ABCDEFGHIJ.ZIPX", "ABCDEFGHIJ.Z"}, {"AB.CDEF", "AB     .CDEF"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PaddedFileName(c.plain), c.padded) << c.plain;
    EXPECT_EQ(PaddedFileName(c.plain).size(), 12u) << c.plain;
  }
}

TEST(FileNames, CompactFileName) {
  struct Case {
    const char* stored;
    const char* compact;
  };
  // The final dot is dropped only when no other dot precedes it: "README." loses its dot, "A.B."
  // keeps it, and a lone "." leaves nothing.
  const Case cases[] = {
      {"FOO     .ZIP", "FOO.ZIP"},
      {"README  .   ", "README"},
      {"FOO.ZIP", "FOO.ZIP"},
      {"A B.C", "AB.C"},
      {"A.B.", "A.B."},
      {"", ""},
      {".", ""},
      {"   .   ", ""},
      {"README.", "README"},
      {"foo     .zip", "foo.zip"},
  };
  for (const Case& c : cases) EXPECT_EQ(CompactFileName(c.stored), c.compact) << c.stored;
}

TEST(FileNames, LetterCaseIsKept) {
  EXPECT_NE(PaddedFileName("foo.zip"), PaddedFileName("FOO.ZIP"));
  EXPECT_NE(CompactFileName("foo     .zip"), "FOO.ZIP");
}

}  // namespace
}  // namespace loftwick
