/*
 * Drives a TerminalSink against an output that records bytes, with a clock and a loss count that
 * the tests set by hand. Each test passes a ScreenModel to Show, ShowNow or Finish and checks the
 * recorded bytes, often against what RenderUpdate gives for the frames before and after. Take
 * empties the record, so an expectation covers just the drawings since the last Take.
 */
#include "platform/terminal_sink.h"

#include <gtest/gtest.h>

#include <string>

namespace loftwick {
namespace {

class StringOutput : public ConsoleOutput {
 public:
  void Put(std::string_view bytes) override { bytes_ += bytes; }
  std::string Take() { return std::exchange(bytes_, {}); }

 private:
  std::string bytes_;
};

struct SinkRun {
  StringOutput out;
  int64_t now = 1000;
  int resumes = 0;
  // The constructor calls the loss callback at once for its starting count, so `resumes` has to be
  // declared above `sink`. Both callbacks read the fields through `this`: a test moves the clock
  // or reports a loss by assigning to them.
  TerminalSink sink{out, true, [this] { return now; }, [this] { return resumes; }};
  ScreenModel screen;
};

TEST(TerminalSink, FirstDrawingClearsTheTerminalAndDrawsTheWholeScreen) {
  SinkRun run;
  run.screen.Write("x");
  run.sink.Show(run.screen);
  std::string bytes = run.out.Take();
  EXPECT_EQ(bytes.rfind("\x1b[0m\x1b[2J\x1b[H", 0), 0u);
  // The clearing prefix is 4 + 4 + 3 = 11 bytes.
  EXPECT_EQ(bytes.substr(11), RenderUpdate(nullptr, FrameOf(run.screen), true));
}

// After a stop the shell has written over the screen: the next drawing is whole, as the
// first one was, and the ones after it send only what changed again.
TEST(TerminalSink, AContinueAfterAStopDrawsTheWholeScreenAgain) {
  SinkRun run;
  run.screen.Write("Path & Filename : ");
  run.sink.ShowNow(run.screen);
  run.out.Take();
  // A count other than the recorded one makes Draw forget the shown frame, though the text is the
  // same.
  run.resumes = 1;
  run.sink.ShowNow(run.screen);
  const std::string whole =
      "\x1b[0m\x1b[2J\x1b[H" + RenderUpdate(nullptr, FrameOf(run.screen), true);
  EXPECT_EQ(run.out.Take(), whole);
  // The count 1 is recorded by now, so the frame is kept and equal frames give no bytes.
  run.sink.ShowNow(run.screen);
  EXPECT_EQ(run.out.Take(), "");
}

TEST(TerminalSink, RedrawsAreHeldBackUntilTheIntervalHasPassed) {
  SinkRun run;
  run.sink.Show(run.screen);
  run.out.Take();
  TerminalFrame drawn = FrameOf(run.screen);

  run.screen.Write("a");
  // 1029 - 1000 is 29, below 30, so Show returns; the 1 ms added further down makes it exactly 30,
  // which draws.
  run.now += TerminalSink::kRedrawIntervalMs - 1;
  run.sink.Show(run.screen);
  EXPECT_EQ(run.out.Take(), "") << "too soon";

  run.screen.Write("b");
  run.now += 1;
  run.sink.Show(run.screen);
  EXPECT_EQ(run.out.Take(), RenderUpdate(&drawn, FrameOf(run.screen), true))
      << "everything held back comes with the next drawing";
}

TEST(TerminalSink, ShowNowAndFinishDrawAtOnce) {
  SinkRun run;
  run.sink.Show(run.screen);
  run.out.Take();
  TerminalFrame drawn = FrameOf(run.screen);

  run.screen.Write("Path & Filename : ");
  run.sink.ShowNow(run.screen);
  EXPECT_EQ(run.out.Take(), RenderUpdate(&drawn, FrameOf(run.screen), true));
  drawn = FrameOf(run.screen);

  run.screen.Write("Q");
  run.sink.Finish(run.screen);
  EXPECT_EQ(run.out.Take(),
            RenderUpdate(&drawn, FrameOf(run.screen), true) + "\x1b[0m\x1b[25;1H\x1b[B");
}

TEST(TerminalSink, FinishLeavesTheCursorBelowTheScreen) {
  struct Case {
    const char* name;
    const char* row_25;
    const char* leave;
  };
  const Case cases[] = {
      // A cursor-down never scrolls: a 25-row terminal keeps the whole last screen.
      {"row 25 empty", "", "\x1b[0m\x1b[25;1H\x1b[B"},
      // A line end scrolls when it must, so the prompt never covers text.
      {"row 25 holds text", "Upload CD to File Area (##) :", "\x1b[0m\x1b[25;1H\r\n"},
  };
  for (const Case& c : cases) {
    SinkRun run;
    run.screen.SetCursor(1, 25);
    run.screen.Write(c.row_25);
    run.sink.Finish(run.screen);
    EXPECT_TRUE(run.out.Take().ends_with(c.leave)) << c.name;
  }
}

TEST(TerminalSink, NothingChangedSendsNothing) {
  SinkRun run;
  run.sink.ShowNow(run.screen);
  run.out.Take();
  // Takes Show past the interval, so its silence comes from equal frames and not from the
  // hold-back.
  run.now += 1000;
  run.sink.Show(run.screen);
  run.sink.ShowNow(run.screen);
  EXPECT_EQ(run.out.Take(), "");
}

}  // namespace
}  // namespace loftwick
