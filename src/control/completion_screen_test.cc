#include "control/completion_screen.h"

#include <gtest/gtest.h>

#include <string>

namespace loftwick {
namespace {

class CompletionTest : public ::testing::Test {
 protected:
  // The run's screen: every row from 9 to 17 full of "x".
  void SetUp() override {
    for (int row = 9; row <= 17; ++row) {
      console_.SetCursor(1, row);
      console_.Write(xs_);
    }
  }
  std::string Row(int row) const { return console_.screen().RowText(row); }
  uint8_t Colour(int column, int row) const { return console_.screen().At(column, row).attr; }
  // `text` over the run's row, padded with blanks to `width`.
  std::string Over(const std::string& text, size_t width) const {
    return text + std::string(width - text.size(), ' ') + xs_.substr(width);
  }

  const std::string xs_ = std::string(80, 'x');
  Console console_{nullptr, nullptr};
};

// Rows 10 and 12 as the host's tool writes them, each with its trailing blanks, so the
// rest of a longer text there stays; row 14 covers the progress row with what was passed
// over, row 16 the Space line with the key the next cycle waits for.
TEST_F(CompletionTest, WritesItsRowsOverTheRunScreen) {
  ShowCompletion({3, 2, 5, 0}, {"Games", false, true}, console_);
  EXPECT_EQ(Row(10), Over("CD Uploading is Complete,", 69));
  EXPECT_EQ(Row(12), Over("A total of 3 files were Uploaded to Games...", 72));
  EXPECT_EQ(Row(14), Over("2 missing, 5 already listed", 79));
  EXPECT_EQ(Row(16), Over("Press any key", 79));
  for (int row : {9, 11, 13, 15, 17}) EXPECT_EQ(Row(row), xs_) << row;
  for (int row : {10, 12, 14}) {
    for (int column : {1, 20}) EXPECT_EQ(Colour(column, row), 7) << row;
  }
  EXPECT_EQ(Colour(1, 16), 9);    // Press
  EXPECT_EQ(Colour(7, 16), 11);   // any key
  EXPECT_EQ(Colour(13, 16), 11);  //
}

TEST_F(CompletionTest, NotFileLinesWhenThereWereAnyAndNoKeyLineWithoutAWait) {
  ShowCompletion({0, 1, 0, 4}, {"Games", true, false}, console_);
  EXPECT_EQ(Row(12), Over("A total of 0 files would be Uploaded to Games...", 76));
  EXPECT_EQ(Row(14), Over("1 missing, 0 already listed, 4 not a file line", 79));
  EXPECT_EQ(Row(16), Over("", 79));  // the Space line covered, nothing said
}

}  // namespace
}  // namespace loftwick
