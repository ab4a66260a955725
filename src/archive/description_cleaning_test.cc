/*
 * Checks the cleaning of description text at three levels: the one-line form against a
 * parameterized table, the kept lines against a second table, and the removal of SAUCE records by
 * direct calls. The inputs are built in memory, with a helper for SAUCE records and two strings
 * for frame lines, so no archive is opened. Further tests cover the cut at the length limit and a
 * text of nearly every byte value. The tests share only constants, so they can run in any order.
 */
#include "archive/description_cleaning.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace loftwick {
namespace {

// The 7 bytes of the signature and 97 blanks make 104, so the pushed count lands at offset 104,
// where WithoutSauce reads it. The padding must bring the record to exactly 128 bytes, since
// WithoutSauce looks for the signature 128 bytes before the end.
std::string Sauce(int comment_lines) {
  std::string record = "SAUCE00" + std::string(97, ' ');
  record.push_back(static_cast<char>(comment_lines));
  record.resize(128, '\0');
  return record;
}

struct CleaningCase {
  // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
  // and underscores.
  const char* what;
  std::string file_text;
  std::string cleaned;
};

class CleaningTest : public testing::TestWithParam<CleaningCase> {};

TEST_P(CleaningTest, GivesOneLine) {
  EXPECT_EQ(CleanDescriptionText(GetParam().file_text), GetParam().cleaned);
}

// The bytes of both strings lie within 0xB0 to 0xDF, so IsOrnament takes them and a line of them
// alone is dropped at an edge.
const std::string kBox = "\xC9\xCD\xCD\xCD\xBB";  // a box's top line in code page 437
const std::string kBoxBottom = "\xC8\xCD\xCD\xCD\xBC";

// Some literals are split after a hex escape because the escape would otherwise take in the hex
// digits that follow, as in "\x1B" before "7b". The NUL case passes its length, or the string
// would end at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Cases, CleaningTest,
    testing::Values(
        CleaningCase{"LinesJoinedWithOneBlank", "Cool Game v1.0\r\nBy Someone\r\n",
                     "Cool Game v1.0 By Someone"},
        CleaningCase{"LfAndCrAloneEndLinesToo", "one\ntwo\rthree", "one two three"},
        CleaningCase{"LineBlanksTrimmed", "   centred title   \r\n  next  ", "centred title next"},
        CleaningCase{"InnerBlanksKeptForTheRules", "a   b", "a   b"},
        CleaningCase{"EmptyLinesDropped", "\r\n\r\ntop\r\n\r\n\r\nbottom\r\n\r\n\r\n",
                     "top bottom"},
        CleaningCase{"CtrlZEndsTheText", "kept\r\n\x1Agone", "kept"},
        CleaningCase{"SauceDroppedWithoutCtrlZ", "art text" + Sauce(0), "art text"},
        CleaningCase{"SauceAndItsCommentsDropped",
                     "art text" + std::string("COMNT") + std::string(64, 'c') + Sauce(1),
                     "art text"},
        CleaningCase{"SauceAfterCtrlZ", "art\r\n\x1A" + Sauce(0), "art"},
        CleaningCase{"ColourSequencesRemoved", "\x1B[1;33mYellow\x1B[0m text", "Yellow text"},
        CleaningCase{"CursorForwardLeavesABlank", "word\x1B[5Cnext", "word next"},
        CleaningCase{"ClearScreenRemoved", "\x1B[2J\x1B[Htitle", "title"},
        CleaningCase{"TwoByteEscapeRemoved",
                     "a\x1B"
                     "7b",
                     "ab"},
        CleaningCase{"BrokenSequenceDropped", "a\x1B[12;\x01z", "a z"},
        CleaningCase{"TitleStringDroppedWhole",
                     "a\x1B]0;TITLE\x07"
                     "b",
                     "ab"},
        CleaningCase{"ColourStringToItsTerminatorDropped", "a\x1B]52;c;SGVsbG8=\x1B\\b", "ab"},
        CleaningCase{"DeviceControlStringDropped", "a\x1BP1$r0m\x1B\\b", "ab"},
        CleaningCase{"UnendedStringDropsTheRest", "kept\r\n\x1B_gone\r\nall", "kept"},
        CleaningCase{"StrayEscapeIsABlank", "a\x1B", "a"},
        CleaningCase{"ControlBytesAreBlanks",
                     "form\x0C"
                     "feed\ttab\x7F"
                     "del",
                     "form feed tab del"},
        CleaningCase{"NulIsABlank", std::string("a\0b", 3), "a b"},
        CleaningCase{"OrnamentalTopAndBottomDropped",
                     kBox + "\r\n Cool Game \r\n" + kBoxBottom + "\r\n", "Cool Game"},
        CleaningCase{"DashLinesDropped", "-=-=-=-=\r\nText\r\n________\r\n~~~~", "Text"},
        CleaningCase{"OrnamentalLineInTheMiddleKept", "Top\r\n-----\r\nBottom", "Top ----- Bottom"},
        CleaningCase{"BoxSidesAroundTextKept", "\xBA Text \xBA", "\xBA Text \xBA"},
        CleaningCase{"Cp437LettersKept", "Caf\x82 \x9B", "Caf\x82 \x9B"},
        CleaningCase{"OnlyOrnamentGivesNothing", kBox + "\r\n" + kBoxBottom, ""},
        CleaningCase{"EmptyGivesNothing", "", ""}),
    [](const testing::TestParamInfo<CleaningCase>& info) { return info.param.what; });

// The same cleaning, line by line as the author wrote the text.
TEST(CleaningTest, KeepsTheLinesAsWritten) {
  using Lines = std::vector<std::string>;
  // Here the description is only printed on a failure, so it may hold blanks and commas.
  const struct {
    const char* what;
    std::string file_text;
    Lines lines;
  } cases[] = {
      {"leading blanks kept, trailing ones dropped", "  Cool Game  \r\n    v1.0\r\n",
       Lines{"  Cool Game", "    v1.0"}},
      {"a blank line between others is one blank", "top\r\n\r\n   \r\nbottom",
       Lines{"top", " ", " ", "bottom"}},
      {"empty lines at the top and the bottom dropped", "\r\n \r\ntext\r\n\r\n\r\n", Lines{"text"}},
      {"frame lines at the edges dropped, the sides kept",
       kBox + "\r\n\xBA Cool \xBA\r\n\xBA Game \xBA\r\n" + kBoxBottom,
       Lines{"\xBA Cool \xBA", "\xBA Game \xBA"}},
      {"an ornamental line inside kept", "Top\r\n-----\r\nBottom", Lines{"Top", "-----", "Bottom"}},
      {"ANSI, control bytes and SAUCE as in one line", "\x1B[1mBold\x1B[0m\tart\r\n" + Sauce(0),
       Lines{"Bold art"}},
      {"nothing left", kBox + "\r\n\r\n", Lines{}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CleanDescriptionLines(c.file_text), c.lines) << c.what;
  }
}

TEST(CleaningTest, CutTo255Characters) {
  std::string forty_lines;
  for (int i = 0; i < 40; ++i) forty_lines += "Line " + std::to_string(i) + " of the text\r\n";
  const std::string cleaned = CleanDescriptionText(forty_lines);
  // The 255th character is the blank after "Line", which goes with the cut.
  ASSERT_EQ(cleaned.size(), 254u);
  // The size check before this has to stop the test, since on a text shorter than 9 characters the
  // subtraction would wrap and substr would throw.
  EXPECT_EQ(cleaned.substr(cleaned.size() - 9), "text Line");
  EXPECT_EQ(cleaned.substr(0, 38), "Line 0 of the text Line 1 of the text ");
}

TEST(CleaningTest, CutLeavesNoTrailingBlank) {
  // Joined, this is 254 + 1 + 1 = 256 characters. The cut to 255 leaves the joining blank last,
  // and it is then erased.
  const std::string cleaned = CleanDescriptionText(std::string(254, 'a') + "\r\nb");
  EXPECT_EQ(cleaned, std::string(254, 'a'));
}

TEST(CleaningTest, NeverGivesControlBytesOrEdgeBlanks) {
  std::string every_byte;
  // Byte 26 is replaced because a Ctrl-Z would end the text there and leave the later bytes
  // untested.
  for (int i = 0; i < 256; ++i) every_byte.push_back(static_cast<char>(i == 26 ? 'z' : i));
  // One copy cleans to 230 characters, so two are needed to go past the limit and test the cut as
  // well.
  const std::string cleaned = CleanDescriptionText(every_byte + every_byte);
  for (char c : cleaned) {
    // Without the cast, bytes above 127 would be negative where char is signed and would count as
    // below 32.
    EXPECT_FALSE(static_cast<unsigned char>(c) < 32 || c == 127) << int{c};
  }
  // Stops the test here, since front and back are undefined on an empty string.
  ASSERT_FALSE(cleaned.empty());
  EXPECT_NE(cleaned.front(), ' ');
  EXPECT_NE(cleaned.back(), ' ');
}

TEST(SauceTest, KeptWhenNotAtTheVeryEnd) {
  // The extra "y" moves the last 128 bytes on by one, so they begin with "AUCE00" and the
  // signature does not match.
  const std::string text = "x" + Sauce(0) + "y";
  EXPECT_EQ(WithoutSauce(text), text);
}

TEST(SauceTest, CommentCountBeyondTheFileIgnored) {
  // 200 comment lines would take 5 + 200 * 64 = 12805 bytes, but only 2 stand before the record,
  // so the record alone is dropped.
  EXPECT_EQ(WithoutSauce("ab" + Sauce(200)), "ab");
}

}  // namespace
}  // namespace loftwick
