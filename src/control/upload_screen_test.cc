#include "control/upload_screen.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "support/fixed_clock.h"

namespace loftwick {
namespace {

// Keys typed on a terminal while a run waits: KeyWithin gives them one by one, then
// kNoKey (the time is up). The times asked for are kept.
class TypedDuringRun : public KeyInput {
 public:
  explicit TypedDuringRun(std::deque<int> keys = {}) : keys_(std::move(keys)) {}
  int ReadKey() override { return kEndOfInput; }
  bool BreakPending() override { return false; }
  void DropPendingKeys() override {}
  int KeyWithin(int milliseconds) override {
    asked_.push_back(milliseconds);
    if (keys_.empty()) return kNoKey;
    const int key = keys_.front();
    keys_.pop_front();
    return key;
  }
  const std::vector<int>& asked() const { return asked_; }

 private:
  std::deque<int> keys_;
  std::vector<int> asked_;
};

class UploadScreenTest : public ::testing::Test {
 protected:
  UploadScreen& Screen(UploadScreenSettings settings, std::deque<int> typed = {}) {
    keys_.emplace(std::move(typed));
    console_.emplace(nullptr, &*keys_);
    screen_.emplace(*console_, clock_, settings,
                    UploadScreenTexts{"D:\\GAMES\\FILES.BBS", "D:\\GAMES\\", "Games"});
    return *screen_;
  }
  std::string Row(int row) const { return console_->screen().RowTextTrimmed(row); }
  uint8_t Colour(int column, int row) const { return console_->screen().At(column, row).attr; }

  FixedClock clock_;
  std::optional<TypedDuringRun> keys_;
  std::optional<Console> console_;
  std::optional<UploadScreen> screen_;
};

// Row 14 tells how far the run is, drawn before each pause so that it stands through it;
// the figures in light cyan, the words in light blue.
TEST_F(UploadScreenTest, TheProgressRowStandsThroughEachPause) {
  UploadScreen& screen = Screen({500, true, false, 3});
  screen.Found("A.ZIP");
  screen.Missing("A.ZIP");
  EXPECT_EQ(Row(14), "Entry 1 of 3: 0 added, 1 missing, 0 already listed");
  screen.Found("B.ZIP");
  screen.AlreadyListed("B.ZIP");
  EXPECT_EQ(Row(14), "Entry 2 of 3: 0 added, 1 missing, 1 already listed");
  EXPECT_EQ(clock_.pauses(), (std::vector<int>{500, 500}));
  const std::vector<std::pair<int, uint8_t>> colours = {{1, 9},  {7, 11},  {8, 9}, {12, 11},
                                                        {13, 9}, {15, 11}, {16, 9}};
  for (const auto& [column, colour] : colours) EXPECT_EQ(Colour(column, 14), colour) << column;
}

// Without a pause to stand through (files added, no pause set), the row is drawn at most
// every tenth of a second, not for every entry.
TEST_F(UploadScreenTest, WithoutPausesTheRowIsDrawnAFewTimesASecond) {
  UploadScreen& screen = Screen({0, true, false, std::nullopt});
  screen.Found("A.ZIP");
  screen.Uploading("A.ZIP");
  EXPECT_EQ(Row(14), "Entry 1: 1 added, 0 missing, 0 already listed");  // none counted
  screen.Found("B.ZIP");
  screen.Missing("B.ZIP");
  screen.NotAFileLine("----");
  EXPECT_EQ(Row(14), "Entry 1: 1 added, 0 missing, 0 already listed");
  clock_.AdvanceSteadyMilliseconds(100);
  screen.Found("C.ZIP");
  screen.Uploading("C.ZIP");
  EXPECT_EQ(Row(14), "Entry 4: 2 added, 1 missing, 0 already listed");
}

// A transcript has no progress row and no Space line: what it holds stays as it was.
TEST_F(UploadScreenTest, NoProgressRowOffATerminal) {
  UploadScreen& screen = Screen({500, false, false, 3});
  screen.Found("A.ZIP");
  screen.Missing("A.ZIP");
  EXPECT_EQ(Row(14), "");
  EXPECT_EQ(Row(16), "");
  EXPECT_EQ(clock_.pauses(), std::vector<int>{500});
}

// On a terminal the pause waits for a key: Space drops it and every later pause of the
// run. The Space line stands from the first pause until then. Other keys are passed over
// and the pause goes on.
TEST_F(UploadScreenTest, SpaceDropsThePausesLeft) {
  UploadScreen& screen = Screen({500, true, true, 4}, {kNoKey, 'x', ' '});
  EXPECT_EQ(Row(16), "");
  screen.Found("A.ZIP");
  screen.Missing("A.ZIP");
  EXPECT_EQ(Row(16), "Space: no more waits");
  EXPECT_EQ((std::vector<uint8_t>{Colour(1, 16), Colour(5, 16), Colour(6, 16)}),
            (std::vector<uint8_t>{11, 11, 9}));
  screen.Found("B.ZIP");
  screen.Missing("B.ZIP");  // 'x', then Space
  EXPECT_EQ(Row(16), "");
  // No pause any more: the row is drawn as in a run without pauses.
  clock_.AdvanceSteadyMilliseconds(100);
  screen.Found("C.ZIP");
  screen.AlreadyListed("C.ZIP");
  EXPECT_EQ(keys_->asked(), (std::vector<int>{500, 500, 500}));
  EXPECT_TRUE(clock_.pauses().empty());
  EXPECT_EQ(Row(14), "Entry 3 of 4: 0 added, 2 missing, 1 already listed");
}

// An input no key can be watched on leaves the pause to the clock.
TEST_F(UploadScreenTest, APauseWithoutKeysToWatchIsTheClocks) {
  UploadScreen& screen = Screen({500, true, true, 1}, {kEndOfInput});
  screen.Found("A.ZIP");
  screen.Missing("A.ZIP");
  EXPECT_EQ(clock_.pauses(), std::vector<int>{500});
}

}  // namespace
}  // namespace loftwick
