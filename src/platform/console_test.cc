/*
 * Feeds scripted keys to a Console and compares the answers, the screen it keeps and what reached
 * its sink with the expected ones. Input comes from ScriptedKeys or KeyList; output goes to a
 * recording sink or to none, since the Console's own screen can be inspected without a sink. Keys
 * and sink are handed over by pointer, so they are declared before the Console and outlive it. A
 * break arrives as a KeyboardBreak exception carrying the exit code. Expected rows and columns are
 * counted from where a case put its prompt.
 */
#include "platform/console.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scripted_keys.h"

namespace loftwick {
namespace {

using std::string_literals::operator""s;

// Remembers what was on the cursor's row each time the screen was shown at once, and
// whether the program's end was shown.
class RecordingSink : public ScreenSink {
 public:
  // Left empty so that shown_rows holds only the ShowNow calls; the screens shown by ordinary
  // writes would otherwise mix with those shown before a key is awaited.
  void Show(const ScreenModel&) override {}
  void ShowNow(const ScreenModel& screen) override {
    shown_rows.push_back(screen.RowTextTrimmed(screen.row()));
  }
  void Finish(const ScreenModel& screen) override {
    ++finishes;
    last_row_at_finish = screen.RowTextTrimmed(screen.row());
  }
  std::vector<std::string> shown_rows;
  int finishes = 0;
  std::string last_row_at_finish;
};

// Runs a prompt on row 13 and reads one answer from the script.
struct PromptRun {
  // The members are built in the order they are declared, so sink and keys exist by the time
  // console takes their addresses, and they are destroyed after it. Moving console up would break
  // both. The prompt is 18 characters long, so an answer's first character stands in column 19.
  explicit PromptRun(std::string_view script) : keys(script), console(&sink, &keys) {
    console.SetCursor(1, 13);
    console.SetColour(9);
    console.Write("Path & Filename : ");
    console.SetColour(11);
  }
  RecordingSink sink;
  ScriptedKeys keys;
  Console console;
};

TEST(ConsoleReadLine, LineEditing) {
  struct Case {
    const char* name;
    // A std::string rather than a C string, because a script may hold a NUL byte: the case with
    // `\0` in it would end there without the `s` suffix.
    std::string script;
    std::string answer;
  };
  // A literal is split after a hex escape when the next letter is itself a hex digit, since
  // `\x7fc` would be read as one escape. As an example of the editing rules, in `\b\ba\b\bq\r` the
  // first two backspaces find nothing to erase, the third removes `a`, the fourth finds nothing
  // again, and `q` is left.
  const Case cases[] = {
      {"plain", "FILES.BBS\r", "FILES.BBS"},
      {"line feed ends it too", "abc\n", "abc"},
      {"empty answer", "\r", ""},
      {"backspace erases the last key", "abx\bc\r", "abc"},
      {"delete works as backspace",
       "abx\x7f"
       "c\r",
       "abc"},
      {"backspace stops at the answer's start", "\b\ba\b\bq\r", "q"},
      {"arrow keys are swallowed", "a\x1b[Db\x1b[1;5Cc\r", "abc"},
      {"keypad and function keys are swallowed", "a\x1bOPb\x1b[15~\r", "ab"},
      {"alt combinations are swallowed",
       "\x1bxa\x1b\x1b"
       "b\r",
       "ab"},
      {"enter right after escape still ends the line", "a\x1b\r", "a"},
      // A sequence pasted or sent by the terminal is dropped whole, its text included.
      {"an operating system command ended by BEL is swallowed whole",
       "a\x1b]0;x\x07"
       "b\r",
       "ab"},
      {"one ended by ESC backslash too", "a\x1b]2;title\x1b\\b\r", "ab"},
      {"device control, private and application strings too",
       "a\x1bP1$r\x1b\\b\x1b_x;y\x07"
       "c\x1b^pm\x07"
       "d\x1bXs\x07"
       "e\r",
       "abcde"},
      {"enter cuts a string short and ends the line", "a\x1b]0;x\rb\r", "a"},
      {"a sequence with intermediate bytes is swallowed whole", "a\x1b(Bb\x1b#8c\r", "abc"},
      {"other control keys are passed over", "a\tb\x01\0c\r"s, "abc"},
      {"bytes above 127 are characters", "\x82t\xe9\r", "\x82t\xe9"},
  };
  for (const Case& c : cases) {
    PromptRun run(c.script);
    EXPECT_EQ(run.console.ReadLine(), c.answer) << c.name;
    // The comparison covers the 18 prompt characters and the answer, so a backspace that ate into
    // the prompt, or a swallowed sequence that was echoed, shows up here.
    EXPECT_EQ(run.console.screen().RowText(13).substr(0, 18 + c.answer.size()),
              "Path & Filename : " + c.answer)
        << c.name;
    EXPECT_EQ(run.console.screen().column(), 1) << c.name;
    EXPECT_EQ(run.console.screen().row(), 14) << c.name;
  }
}

// `x` lands in column 19 and is erased, so `y` takes its place and `2` follows in column 20, both
// in colour 11. Column 18 is the prompt's last blank, still in colour 9, and column 21 was never
// written.
TEST(ConsoleReadLine, EchoTakesTheColourSetBeforeTheRead) {
  PromptRun run("x\by2\r");
  run.console.ReadLine();
  const ScreenModel& screen = run.console.screen();
  EXPECT_EQ(screen.At(18, 13), (Cell{' ', 9}));
  EXPECT_EQ(screen.At(19, 13), (Cell{'y', 11}));
  EXPECT_EQ(screen.At(20, 13), (Cell{'2', 11}));
  EXPECT_EQ(screen.At(21, 13), (Cell{' ', 7}));
}

// The line feed after a carriage return must not count as a second Enter. The empty answer in the
// middle comes from the second `\r\n` pair alone; counting both bytes would give an empty answer
// right after `first`.
TEST(ConsoleReadLine, CrLfOfPipedInputIsOneEnter) {
  ScriptedKeys keys("first\r\n\r\nthird\r\n");
  Console console(nullptr, &keys);
  EXPECT_EQ(console.ReadLine(), "first");
  EXPECT_EQ(console.ReadLine(), "");
  EXPECT_EQ(console.ReadLine(), "third");
}

// Enter on the last row has no row below to go to, so everything moves up by one: row 24 becomes
// 23, the prompt with its answer becomes 24, and the cursor stays on the cleared row 25.
TEST(ConsoleReadLine, EnterOnRow25ScrollsTheScreen) {
  ScriptedKeys keys("7\r");
  Console console(nullptr, &keys);
  console.SetCursor(1, 24);
  console.Write("above");
  console.SetCursor(1, 25);
  console.Write("Area : ");
  EXPECT_EQ(console.ReadLine(), "7");
  EXPECT_EQ(console.screen().RowTextTrimmed(23), "above");
  EXPECT_EQ(console.screen().RowTextTrimmed(24), "Area : 7");
  EXPECT_EQ(console.screen().RowTextTrimmed(25), "");
  EXPECT_EQ(console.screen().row(), 25);
}

TEST(ConsoleReadLine, AnswerKeepsItsFirst255Characters) {
  // The 45 keys beyond the limit are dropped without ending the line; the Enter after them does
  // that.
  ScriptedKeys keys(std::string(300, 'p') + "\r");
  Console console(nullptr, &keys);
  EXPECT_EQ(console.ReadLine(), std::string(255, 'p'));
}

TEST(ConsoleReadLine, ScreenIsShownBeforeEachKeyIsAwaited) {
  PromptRun run("ab\r");
  run.console.ReadLine();
  // One entry for each of the three keys, taken before it is read, then an empty one for the row
  // the cursor reaches after Enter. The prompt's last blank is missing because the row text is
  // trimmed.
  EXPECT_EQ(run.sink.shown_rows,
            (std::vector<std::string>{"Path & Filename :", "Path & Filename : a",
                                      "Path & Filename : ab", ""}));
}

// Keys as a list, where a continue after a stop can stand between them.
class KeyList : public KeyInput {
 public:
  explicit KeyList(std::vector<int> keys) : keys_(std::move(keys)) {}
  // Past the last key it reports the end of the input, so a read that wants more keys than listed
  // ends in a break instead of hanging.
  int ReadKey() override { return next_ < keys_.size() ? keys_[next_++] : kEndOfInput; }
  bool BreakPending() override { return false; }
  void DropPendingKeys() override {}

 private:
  std::vector<int> keys_;
  size_t next_ = 0;
};

TEST(ConsoleReadLine, AContinueAfterAStopShowsTheScreenAgainAndGoesOnWaiting) {
  RecordingSink sink;
  KeyList keys({kScreenLost, 'a', kScreenLost, '\r'});
  Console console(&sink, &keys);
  console.Write("Path & Filename : ");
  EXPECT_EQ(console.ReadLine(), "a");
  // Each kScreenLost repeats the row shown just before it and adds nothing to the answer, so four
  // listed keys give four shows before the last, empty one.
  EXPECT_EQ(sink.shown_rows, (std::vector<std::string>{
                                 "Path & Filename :", "Path & Filename :", "Path & Filename : a",
                                 "Path & Filename : a", ""}));
}

TEST(ConsoleWaitKey, TakesOneKeyAndShowsNothing) {
  struct Case {
    const char* name;
    std::string script;
    std::string left;
  };
  const Case cases[] = {
      {"a letter", "xy\r", "y"},
      {"enter with its line feed", "\r\nz\r", "z"},
      {"an arrow key is one key", "\x1b[Bq\r", "q"},
  };
  for (const Case& c : cases) {
    ScriptedKeys keys(c.script);
    Console console(nullptr, &keys);
    console.SetCursor(5, 5);
    ScreenModel::Frame before = console.screen().frame();
    console.WaitKey();
    EXPECT_EQ(console.screen().frame(), before) << c.name;
    EXPECT_EQ(console.screen().column(), 5) << c.name;
    // Reading the rest of the script tells how much WaitKey took: for `\r\nz\r` a line feed left
    // behind would give an empty answer instead of `z`. It comes last because ReadLine echoes and
    // so changes the screen compared above.
    EXPECT_EQ(console.ReadLine(), c.left) << c.name;
  }
}

TEST(ConsoleBreak, WritesCaretCAndEndsWithTheBreakExitCode) {
  struct Case {
    const char* name;
    std::string script;
    // With 2 and the script `abc\r`, both `a` and `b` have been read when the break is noticed,
    // yet only `a` is on the row: the key in hand is not echoed.
    size_t break_after;  // keys read before the break comes; npos for none
    void (*act)(Console&);
    std::string row_13;
  };
  constexpr size_t kNone = std::string::npos;
  const Case cases[] = {
      {"at a write", "", 0, [](Console& c) { c.Write("never"); }, "Prompt ^C"},
      {"at a line end", "", 0, [](Console& c) { c.LineEnd(); }, "Prompt ^C"},
      {"at a clear", "", 0, [](Console& c) { c.Clear(); }, "Prompt ^C"},
      {"at a key wait", "k", 0, [](Console& c) { c.WaitKey(); }, "Prompt ^C"},
      {"while typing", "abc\r", 2, [](Console& c) { c.ReadLine(); }, "Prompt a^C"},
      {"ctrl-c typed",
       "ab\x03"
       "cd\r",
       kNone, [](Console& c) { c.ReadLine(); }, "Prompt ab^C"},
      {"ctrl-c at a key wait", "\x03", kNone, [](Console& c) { c.WaitKey(); }, "Prompt ^C"},
      {"input ends in a line", "ab", kNone, [](Console& c) { c.ReadLine(); }, "Prompt ab^C"},
      {"input ends at a key wait", "", kNone, [](Console& c) { c.WaitKey(); }, "Prompt ^C"},
  };
  for (const Case& c : cases) {
    ScriptedKeys keys(c.script);
    RecordingSink sink;
    Console console(&sink, &keys);
    console.SetCursor(1, 13);
    console.Write("Prompt ");
    // Armed only after the prompt is written: a break after 0 keys would otherwise be thrown by
    // that Write, outside the try block.
    if (c.break_after != kNone) keys.BreakAfter(c.break_after);
    int exit_code = 0;
    try {
      c.act(console);
    } catch (const KeyboardBreak& stop) {
      exit_code = stop.exit_code;
    }
    EXPECT_EQ(exit_code, kBreakExitCode) << c.name;
    EXPECT_EQ(console.screen().RowTextTrimmed(13), c.row_13) << c.name;
    EXPECT_EQ(console.screen().row(), 14) << c.name;
    EXPECT_EQ(console.screen().column(), 1) << c.name;
    // The cursor's row is the empty one below the `^C`, so an empty last entry means the screen
    // was shown after the line end.
    EXPECT_EQ(sink.shown_rows.back(), "") << c.name << ": the break is shown";
    // Only a break from outside has to discard the keys typed ahead. The other cases, such as the
    // typed Ctrl-C with `cd` behind it, make no demand on what stays unread.
    if (c.break_after != kNone) {
      EXPECT_TRUE(keys.keys_dropped()) << c.name;
      EXPECT_EQ(keys.unread(), "") << c.name;
    }
  }
}

TEST(ConsoleBreak, WithoutInputEveryReadIsTheEndOfTheInput) {
  Console console(nullptr, nullptr);
  console.Write("Any key");
  EXPECT_THROW(console.WaitKey(), KeyboardBreak);
  EXPECT_EQ(console.screen().RowTextTrimmed(1), "Any key^C");
  // The end of the input is met again at the next read, unlike a pending break, which is acted on
  // once.
  EXPECT_THROW(console.ReadLine(), KeyboardBreak);
}

TEST(ConsoleBreak, TerminationSignalEndsWithItsCodeAndWritesNothing) {
  ScriptedKeys keys("abc\r");
  // Exit codes for signals are 128 plus the signal number, here 15 for SIGTERM, giving 143. Column
  // 8 below is just past the seven characters of the prompt: no echo, no `^C` and no line end.
  keys.BreakAfter(1, 128 + 15);
  Console console(nullptr, &keys);
  console.Write("Prompt ");
  try {
    console.ReadLine();
    FAIL() << "no break";
  } catch (const KeyboardBreak& stop) {
    EXPECT_EQ(stop.exit_code, 143);
  }
  EXPECT_EQ(console.screen().RowTextTrimmed(1), "Prompt");
  EXPECT_EQ(console.screen().column(), 8);
}

TEST(ConsoleBreak, IsActedOnOnceSoTheProgramCanSayItsLastWords) {
  ScriptedKeys keys;
  keys.BreakAfter(0);
  Console console(nullptr, &keys);
  EXPECT_THROW(console.Write("a"), KeyboardBreak);
  console.Write("after");
  // The first Write put its `^C` on row 1 and moved on, so the text after it stands on row 2.
  EXPECT_EQ(console.screen().RowTextTrimmed(2), "after");
}

TEST(Console, WriteNumberIsPlainDecimal) {
  const std::pair<long, const char*> cases[] = {
      {0, "0"}, {7, "7"}, {-1, "-1"}, {32767, "32767"}, {-32768, "-32768"}, {1234567, "1234567"}};
  for (const auto& [value, text] : cases) {
    Console console(nullptr, nullptr);
    console.WriteNumber(value);
    EXPECT_EQ(console.screen().RowTextTrimmed(1), text);
  }
}

TEST(Console, FinishShowsTheLastScreenOnce) {
  RecordingSink sink;
  Console console(&sink, nullptr);
  console.WriteLine("done");
  console.Write("tail");
  console.Finish();
  // The second call must not reach the sink again, so finishing twice does no harm.
  console.Finish();
  EXPECT_EQ(sink.finishes, 1);
  EXPECT_EQ(sink.last_row_at_finish, "tail");
}

// Tells what the row 1 held at each Show.
class ShowCountingSink : public ScreenSink {
 public:
  void Show(const ScreenModel& screen) override { shown.push_back(screen.RowTextTrimmed(1)); }
  void Finish(const ScreenModel&) override {}
  std::vector<std::string> shown;
};

// An event of many texts reaches the sink once, whole, as its last hold ends; a stop that
// ends the program in the middle of one shows nothing more.
TEST(ConsoleShowAfter, TextsWrittenWhileHeldAreShownOnceAtTheEnd) {
  ShowCountingSink sink;
  Console console(&sink, nullptr);
  {
    const Console::ShowAfter outer(console);
    console.SetCursor(1, 1);
    console.Write("Found ");
    {
      const Console::ShowAfter inner(console);
      console.Write("GAME.ZIP");
    }
    console.Write(" in C:\\FILES\\");
    // The inner hold has ended by now, but the outer one still stands, so nothing may have been
    // shown yet.
    EXPECT_TRUE(sink.shown.empty());
  }
  EXPECT_EQ(sink.shown, (std::vector<std::string>{"Found GAME.ZIP in C:\\FILES\\"}));
  console.Write(".");
  EXPECT_EQ(sink.shown.size(), 2u);

  sink.shown.clear();
  try {
    const Console::ShowAfter held(console);
    console.Write("x");
    // The hold ends here through unwinding, which must release it without showing `x`. The write
    // of `y` afterwards proves the release: it is shown at once.
    throw KeyboardBreak{kBreakExitCode};
  } catch (const KeyboardBreak&) {
  }
  EXPECT_TRUE(sink.shown.empty());
  console.Write("y");
  EXPECT_EQ(sink.shown.size(), 1u);
}

}  // namespace
}  // namespace loftwick
