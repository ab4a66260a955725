/*
 * Tries each helper at its edges: one digit against two, texts of blanks or nothing, and signs or
 * letters among digits.
 */
#include "shared/text_forms.h"

#include <gtest/gtest.h>

namespace loftwick {
namespace {

TEST(TwoDigits, PadsOnlyOneDigit) {
  EXPECT_EQ(TwoDigits(0), "00");
  EXPECT_EQ(TwoDigits(5), "05");
  EXPECT_EQ(TwoDigits(12), "12");
  EXPECT_EQ(TwoDigits(123), "123");
  // A minus sign already makes two characters, and only 0 to 9 are padded.
  EXPECT_EQ(TwoDigits(-5), "-5");
}

TEST(EraseLeadingBlanks, KeepsTheRest) {
  // Blanks inside and at the end must survive.
  const struct {
    std::string text, kept;
  } cases[] = {{"  a b ", "a b "}, {"ab", "ab"}, {"   ", ""}, {"", ""}};
  for (const auto& c : cases) {
    std::string text = c.text;
    EraseLeadingBlanks(text);
    EXPECT_EQ(text, c.kept) << "[" << c.text << "]";
  }
}

TEST(AllDigits, TakesOnlyDigitsAndNotNothing) {
  EXPECT_TRUE(AllDigits("0"));
  EXPECT_TRUE(AllDigits("1995"));
  EXPECT_FALSE(AllDigits(""));
  EXPECT_FALSE(AllDigits("12a"));
  EXPECT_FALSE(AllDigits(" 12"));
  EXPECT_FALSE(AllDigits("-1"));
}

}  // namespace
}  // namespace loftwick
