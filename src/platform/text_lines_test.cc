/*
 * Checks how TextLines cuts a text into lines: the forms of line end, the Ctrl-Z that ends the
 * text, the 255-character cut and reads past the end. The table cases go through AllLines, the
 * others call Next and AtEnd step by step.
 */
#include "platform/text_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace loftwick {
namespace {

// Asks AtEnd before each read, so a line end at the very end of the text adds no empty line:
// "a\r\nb\r\n" gives two lines, not three.
std::vector<std::string> AllLines(std::string_view text) {
  TextLines lines(text);
  std::vector<std::string> out;
  while (!lines.AtEnd()) out.push_back(lines.Next());
  return out;
}

TEST(TextLines, LineEnds) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
  };
  // Only an LF right after a CR joins it. In "a\n\rb" the LF ends "a" and the CR then ends an
  // empty line; in "a\r\r\nb" the first CR stands alone and the second pairs with the LF.
  const Case cases[] = {
      {"crlf", "a\r\nb\r\n", {"a", "b"}},
      {"cr only", "a\rb", {"a", "b"}},
      {"lf only", "a\nb\nc\n", {"a", "b", "c"}},
      {"mixed ends", "a\r\nb\rc\nd", {"a", "b", "c", "d"}},
      {"lf cr is two line ends", "a\n\rb", {"a", "", "b"}},
      {"cr cr lf is an empty line between", "a\r\r\nb", {"a", "", "b"}},
      {"empty lf lines", "\n\nx", {"", "", "x"}},
      {"lf then ctrl-z",
       std::string("a\nb\n\x1a"
                   "c\n"),
       {"a", "b"}},
      {"last line without end", "a\r\nlast", {"a", "last"}},
      {"empty lines", "\r\n\r\nx", {"", "", "x"}},
      {"ctrl-z ends the text",
       std::string("a\r\nb\x1a"
                   "c\r\nd"),
       {"a", "b"}},
      {"ctrl-z at start",
       std::string("\x1a"
                   "abc"),
       {}},
      {"empty", "", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(AllLines(c.text), c.lines) << c.name;
}

TEST(TextLines, LongLineKeepsFirst255AndPassesOverTheRest) {
  std::string text = std::string(300, 'x') + "\r\nnext\r\n";
  // TextLines keeps a view, so `text` must stay alive and unchanged while `lines` is read.
  TextLines lines(text);
  EXPECT_EQ(lines.Next(), std::string(255, 'x'));
  EXPECT_EQ(lines.Next(), "next");
  EXPECT_TRUE(lines.AtEnd());
}

// The rest of a long line is passed over up to its line end of any form.
TEST(TextLines, LongLinePassesOverTheRestUpToAnyLineEnd) {
  for (const char* end : {"\r\n", "\r", "\n"}) {
    std::string text = std::string(300, 'x') + end + "next" + end;
    TextLines lines(text);
    EXPECT_EQ(lines.Next(), std::string(255, 'x')) << end;
    EXPECT_EQ(lines.Next(), "next");
    EXPECT_TRUE(lines.AtEnd());
  }
}

TEST(TextLines, ReadingAtTheEndYieldsEmptyLines) {
  TextLines lines("a");
  EXPECT_EQ(lines.Next(), "a");
  EXPECT_TRUE(lines.AtEnd());
  EXPECT_EQ(lines.Next(), "");
  EXPECT_EQ(lines.Next(), "");
}

}  // namespace
}  // namespace loftwick
