/*
 * Checks both strippers with tables of a text and its expected plain form, and the 255-character
 * cut with one long name. The cases fix the order of the two passes and what a code takes with it
 * when marks stand next to each other.
 */
#include "shared/colour_codes.h"

#include <gtest/gtest.h>

#include <string>

namespace loftwick {
namespace {

struct StripCase {
  const char* what;
  std::string text;
  std::string plain;
};

TEST(StripColourCodes, RemovesBarCodesThenCaretCodes) {
  // In "^|12x" the bar pass leaves "^x", which the caret pass removes whole. In "|1|2|3A" the
  // first deletion takes "|1|" and leaves "2|3A"; the search then finds the next bar and takes
  // "|3A", so "2" remains.
  const StripCase cases[] = {
      {"empty", "", ""},
      {"no codes: unchanged", "Games & Fun 100%", "Games & Fun 100%"},
      {"bar code", "|09Games", "Games"},
      {"caret code", "^3Games", "Games"},
      {"mixed kinds", "|09Ga^5mes|14 ^1Zone", "Games Zone"},
      {"bar in the last place", "Games|", "Games"},
      {"bar in the next-to-last place", "Games|1", "Games"},
      {"caret in the last place", "Games^", "Games"},
      {"two carets are one code", "^^Games", "Games"},
      {"a bar takes a caret with it", "|^3Games", "Games"},
      {"bars go before carets", "^|12x", ""},
      {"a bar takes the next bar", "||12A", "2A"},
      {"codes formed by a deletion", "|1|2|3A", "2"},
  };
  for (const StripCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(StripColourCodes(c.text), c.plain);
  }
}

TEST(StripColourCodes, WorksOnTheFirst255Characters) {
  std::string long_name(254, 'a');
  long_name += "b|0cdef";  // the bar is character 256: cut off before it is looked at
  EXPECT_EQ(StripColourCodes(long_name), std::string(254, 'a') + "b");
}

TEST(StripCaretCodes, RemovesCaretCodesOnly) {
  // A caret code is two characters long, so "^30" loses "^3" and keeps its "0".
  const StripCase cases[] = {
      {"summary line", "^4Read: ^30^4 / Time on: ^30", "Read: 0 / Time on: 0"},
      {"caret at the end goes alone", "Upload^", "Upload"},
      {"two carets in a row and the character after", "a^^bc", "abc"},
      {"bar codes stay", "|09Games", "|09Games"},
      {"no codes", "LOFTWICK", "LOFTWICK"},
  };
  for (const StripCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(StripCaretCodes(c.text), c.plain);
  }
}

}  // namespace
}  // namespace loftwick
