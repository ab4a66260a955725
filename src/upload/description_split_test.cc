#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "upload/description.h"

namespace loftwick {
namespace {

std::string Repeat(char c, size_t n) {
  return std::string(n, c);
}

// The five lines as one list: Description, then the four extended lines.
std::vector<std::string> Lines(const DescriptionLines& d) {
  return {d.description, d.extended[0], d.extended[1], d.extended[2], d.extended[3]};
}

TEST(SplitDescription, WrapsTheLongExampleIntoFiveLines) {
  const std::string text =
      "This is a long description that goes over the limit of forty seven characters and "
      "then continues for a while so that we see several extended lines being filled with "
      "text up to the end of the line and beyond";
  // The text must stay below the 235-character cut, or the last line would test the cut as well as
  // the wrapping.
  ASSERT_EQ(text.size(), 206u);
  DescriptionLines d = SplitDescription("FILE.ZIP 01/01/94 " + text, 2);
  EXPECT_TRUE(d.has_extended);
  // The first line holds 46 characters, so no later word can join it. The second stops at 41,
  // because "continues " would bring it to 51.
  EXPECT_EQ(Lines(d), (std::vector<std::string>{
                          "This is a long description that goes over the ",
                          "limit of forty seven characters and then ",
                          "continues for a while so that we see several ",
                          "extended lines being filled with text up to ",
                          "the end of the line and beyond",
                      }));
}

// Each case gives the text after the leading fields and the five lines it fills.
TEST(SplitDescription, LineBoundaries) {
  struct Case {
    const char* name;
    std::string text;
    // Compared apart from the lines, as the two can differ: a single leftover character still
    // fills the first extended line while this is false, and a word too long for any line sets it
    // with all lines empty.
    bool has_extended;
    std::vector<std::string> lines;
  };
  // With its blank, a first word of 46 makes exactly 47 and fits, and one of 47 makes 48 and does
  // not.
  const std::string w46 = Repeat('w', 46);
  const std::string w47 = Repeat('w', 47);
  // The 39 x's and their blank take 40 characters: "abcde " brings the line to 46 and is taken,
  // "abcdef " would make 47 and starts the next line.
  const std::string x39 = Repeat('x', 39);
  const Case cases[] = {
      {"46 characters stay whole",
       Repeat('a', 20) + " " + Repeat('b', 25),
       false,
       {Repeat('a', 20) + " " + Repeat('b', 25), "", "", "", ""}},
      {"47 characters without a final blank stay whole",
       Repeat('a', 20) + " " + Repeat('b', 26),
       false,
       {Repeat('a', 20) + " " + Repeat('b', 26), "", "", "", ""}},
      {"47 characters ending in a blank lose the last word",
       Repeat('x', 44) + " y ",
       true,
       {Repeat('x', 44) + " ", "y ", "", "", ""}},
      {"a last word reaching exactly 47 is taken",
       Repeat('x', 44) + " yy",
       false,
       {Repeat('x', 44) + " yy", "", "", "", ""}},
      {"a later word reaching 46 with its blank is taken",
       x39 + " abcde next",
       true,
       {x39 + " abcde ", "next", "", "", ""}},
      {"a later word reaching 47 with its blank is not",
       x39 + " abcdef next",
       true,
       {x39 + " ", "abcdef next", "", "", ""}},
      {"a first word of 46 and its blank fill 47",
       w46 + " more",
       true,
       {w46 + " ", "more", "", "", ""}},
      {"a single leftover character is dropped", w46 + " z", false, {w46 + " ", "z", "", "", ""}},
      {"two leftover characters make an extended record",
       w46 + " zz",
       true,
       {w46 + " ", "zz", "", "", ""}},
      {"a first word of 47 and a blank fits on no line",
       w47 + " and more words",
       true,
       {"", "", "", "", ""}},
      {"one word of 47 fits whole", w47, false, {w47, "", "", "", ""}},
      {"one word of 48 fits nowhere", w47 + "w", true, {"", "", "", "", ""}},
      {"double blanks collapse",
       "A game  with   sound",
       false,
       {"A game with sound", "", "", "", ""}},
      {"an empty text", "", false, {"", "", "", "", ""}},
  };
  for (const Case& c : cases) {
    DescriptionLines d = SplitDescription("NAME " + c.text, 1);
    EXPECT_EQ(d.has_extended, c.has_extended) << c.name;
    EXPECT_EQ(Lines(d), c.lines) << c.name;
  }
}

TEST(SplitDescription, TextIsCutAt235BeforeBlanksCollapse) {
  // Collapsing first would leave room for the y's; the cut comes first and drops them.
  DescriptionLines d =
      SplitDescription("N " + Repeat('x', 40) + Repeat(' ', 200) + "yyyyyyyyyy", 1);
  // The cut keeps the 40 x's and 195 of the 200 blanks, which collapse to one, so the line has 41
  // characters and nothing is left over.
  EXPECT_EQ(d.description, Repeat('x', 40) + " ");
  EXPECT_FALSE(d.has_extended);
}

// Every run of blanks becomes one, wherever it stands and however many follow it.
TEST(SplitDescription, EveryRunOfBlanksBecomesOne) {
  const struct {
    const char* text;
    const char* description;
  } cases[] = {
      {"a b c", "a b c"},
      {"a  b c", "a b c"},
      {"a b  c", "a b c"},
      {"a   b    c", "a b c"},
      {"a b c  ", "a b c "},
      {"a b c   ", "a b c "},
      {"a  b  c  d", "a b c d"},
      {"a\x82  \xb3 b", "a\x82 \xb3 b"},
      // The text is looked at eight bytes at a time: pairs inside a word, across two and
      // at either end.
      {"abcdef  gh", "abcdef gh"},
      {"abcdefg  h", "abcdefg h"},
      {"abcdefgh  i", "abcdefgh i"},
      {"abcdefg hijklmn  opqrstuvw", "abcdefg hijklmn opqrstuvw"},
      {"abcdefg hijklm  nopqrstuvw", "abcdefg hijklm nopqrstuvw"},
      {"abc def ghi jkl mn", "abc def ghi jkl mn"},
      {"abc def ghi jkl mno pqr stu  ", "abc def ghi jkl mno pqr stu "},
      {"abcdefghijklmnop q", "abcdefghijklmnop q"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SplitDescription(std::string("N ") + c.text, 1).description, c.description) << c.text;
  }
}

TEST(SplitDescription, TextBeyondFiveLinesIsDropped) {
  std::string text;
  // These 300 characters are cut to 235, which is 47 words. A line stops at 9 words, 45
  // characters, because a tenth would make 50; five lines take 45 words and the last two are
  // dropped.
  for (int i = 0; i < 60; ++i) text += "abcd ";
  DescriptionLines d = SplitDescription("N " + text, 1);
  std::string nine_words;
  for (int i = 0; i < 9; ++i) nine_words += "abcd ";
  EXPECT_EQ(Lines(d), std::vector<std::string>(5, nine_words));
}

// Lines split into again hold the new entry's text alone: nothing of a longer one before
// it, nor lines kept as written, stays behind.
TEST(SplitDescription, LinesSplitIntoAgainKeepNothingOfTheEntryBefore) {
  std::string long_text;
  for (int i = 0; i < 60; ++i) long_text += "abcd ";
  const std::vector<std::string> entries = {"N " + long_text, "N A game with sound", "N",
                                            "N " + long_text.substr(0, 60), "N  x  y "};
  DescriptionLines reused;
  reused.as_written = {"kept as written", " "};
  for (const std::string& entry : entries) {
    SCOPED_TRACE(entry);
    SplitDescriptionInto(entry, 1, &reused);
    const DescriptionLines fresh = SplitDescription(entry, 1);
    EXPECT_EQ(Lines(reused), Lines(fresh));
    EXPECT_EQ(reused.has_extended, fresh.has_extended);
    EXPECT_TRUE(reused.as_written.empty());
  }
}

TEST(SplitDescription, LeadingFields) {
  struct Case {
    std::string entry_line;
    int fields;
    std::string description;
  };
  const Case cases[] = {
      {"GAME.ZIP 01/12/94 A game  with sound", 2, "A game with sound"},
      // A line of no more than its fields has no description, with or without a blank
      // after its last field and with fewer fields than asked.
      {"GAME.ZIP 01/12/94", 2, ""},
      {"GAME.ZIP 01/12/94 ", 2, ""},
      {"EPICPIN.ZIP 990000 06-06-94", 3, ""},
      {"NODIZ.ZIP 01/02/95", 3, ""},
      {"README", 1, ""},
      {"GAME.ZIP", 3, ""},
      {"GAME.ZIP    01/12/94    Text", 2, "Text"},  // blanks between fields go with them
      {"GAME.ZIP 01/12/94 Text", 1, "01/12/94 Text"},
      {"GAME.ZIP Text", 0, "GAME.ZIP Text"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SplitDescription(c.entry_line, c.fields).description, c.description)
        << c.entry_line << " / " << c.fields;
  }
}

TEST(FillLine, TakesWordsOffTheFrontOfTheText) {
  std::string text = "one two three";
  EXPECT_EQ(FillLine(text), "one two three");
  EXPECT_EQ(text, "");
  // The word and its blank need 51 characters. The text is not shortened, so another call on it
  // would give an empty line again; the splitter still ends because it fills a fixed number of
  // lines.
  text = Repeat('q', 50) + " rest";
  EXPECT_EQ(FillLine(text), "");
  EXPECT_EQ(text, Repeat('q', 50) + " rest");  // a word that fits nowhere stays in front
}

}  // namespace
}  // namespace loftwick
