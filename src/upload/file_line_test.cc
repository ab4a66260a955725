/*
 * Runs IsFileLine over a table of entry lines, both those that may name a file and those that only
 * comment or rule off a listing.
 */
#include "upload/file_line.h"

#include <gtest/gtest.h>

#include <string>

namespace loftwick {
namespace {

// Only the first word decides: "*** New files ***" fails on its three asterisks, whatever follows.
// One character outside the rule set is enough to pass, as the dot does in "---.ZIP".
TEST(IsFileLine, CommentsAndRulesAreNoFileLines) {
  const struct {
    std::string line;
    bool file_line;
  } cases[] = {
      {"GAME.ZIP 01/12/94 A game", true},
      {"; GAMES directory of the CD", false},
      {";comment without a blank", false},
      {"-------------------------------", false},
      {"=====", false},
      {"*** New files ***", false},
      {"\xC4\xC4\xC4\xC4\xC4\xC4 Games \xC4\xC4\xC4", false},  // ------ Games ---
      {"\xC9\xCD\xCD\xCD\xCD\xBB", false},                     // a frame's top
      {"\xDB\xDB\xB1\xB0", false},                             // blocks and shades
      {"-=*-=*", false},
      {"---.ZIP 01/12/94 dashes with an extension", true},
      {"-A- a name with letters", true},
      {"GAME;1.ZIP a semicolon inside", true},
      {"*.ZIP a wildcard", true},  // a name with a letter: looked for, reported missing
      {"\x80LE.ZIP a name in the code page's letters", true},
      {" indented: no first word", true},
      {"", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsFileLine(c.line), c.file_line) << c.line;
  }
}

}  // namespace
}  // namespace loftwick
