/*
 * Runs a Console with scripted keys into a TranscriptSink and checks the plain text that comes
 * out. The console's screen reports finished rows to the sink, which gathers them; the console's
 * sink calls then decide when they are written. The clock stands still unless a test sets it, so
 * the tests that look only at the text call Finish before comparing.
 */
#include "platform/transcript_sink.h"

#include <gtest/gtest.h>

#include <string>

#include "support/scripted_keys.h"

namespace loftwick {
namespace {

class StringOutput : public ConsoleOutput {
 public:
  void Put(std::string_view data) override { bytes += data; }
  std::string bytes;
};

// A console wired to a transcript the way the program wires it without a terminal.
struct TranscriptRun {
  // The members are built in the order they are declared: `console` comes last because it takes
  // pointers to `sink` and `keys`, which must also outlive it.
  explicit TranscriptRun(std::string_view keys_script, bool utf8 = true)
      : keys(keys_script), sink(out, utf8, [this] { return now_ms; }), console(&sink, &keys) {
    // Finished rows reach the sink through this listener alone; without it Show, ShowNow and
    // Finish would find nothing to write.
    console.screen().SetRowListener(&sink);
  }
  int64_t now_ms = 0;
  StringOutput out;
  ScriptedKeys keys;
  TranscriptSink sink;
  Console console;
};

// Changes of colour within a row leave no trace in the transcript. The cursor is left right after
// the prompt, so a typed answer lands on the same row and in the same line.
void TitleAndPrompt(Console& console) {
  console.Clear();
  console.SetCursor(1, 1);
  console.SetColour(9);
  console.Write("LOFTWICK v3.1 ");
  console.SetColour(11);
  console.Write("(04-10-95)");
  console.SetCursor(1, 12);
  console.SetColour(9);
  console.Write("Enter Complete Path & Filename to CD's (");
  console.SetColour(11);
  console.Write("FILES.BBS, or equal");
  console.SetColour(9);
  console.WriteLine(") file, (Q)uit,");
  console.Write("Path & Filename : ");
  console.SetColour(11);
}

TEST(TranscriptSink, OneLinePerScreenLineAsWritten) {
  TranscriptRun run("/cd/FILES.BBS\r");
  TitleAndPrompt(run.console);
  EXPECT_EQ(run.console.ReadLine(), "/cd/FILES.BBS");
  run.console.Clear();
  run.console.SetCursor(1, 12);
  run.console.Write(std::string(91, ' '));  // blanking a row says nothing
  run.console.SetCursor(1, 10);
  run.console.WriteLine("By checking the above line" + std::string(20, ' '));
  // This row is empty too, but a line end closes it, so `explicit_end` is true and it gives an
  // empty line, unlike the blanked rows above.
  run.console.LineEnd();
  run.console.Write("Fields BEFORE Description: ");
  run.console.Finish();
  EXPECT_EQ(run.out.bytes,
            "LOFTWICK v3.1 (04-10-95)\n"
            "Enter Complete Path & Filename to CD's (FILES.BBS, or equal) file, (Q)uit,\n"
            "Path & Filename : /cd/FILES.BBS\n"
            "By checking the above line\n"
            "\n"
            "Fields BEFORE Description:\n");
}

TEST(TranscriptSink, BreakAtAPromptEndsTheLineWithCaretC) {
  // The script holds no "\r" after "ab", so the read ends in KeyboardBreak and not in a line.
  TranscriptRun run("ab");
  TitleAndPrompt(run.console);
  EXPECT_THROW(run.console.ReadLine(), KeyboardBreak);
  run.console.Finish();
  EXPECT_TRUE(run.out.bytes.ends_with("Path & Filename : ab^C\n")) << run.out.bytes;
}

TEST(TranscriptSink, BytesOfAFileNeverReachTheOutputRaw) {
  // Five of these bytes are not printable ASCII (0x1b, 0x07, 0xb3, 0x82 and 0x7f): each becomes
  // one glyph in UTF-8, or one "?" otherwise.
  const std::string listing_line = "GAME.ZIP \x1b[31m\x07 \xb3 caf\x82\x7f";
  struct Case {
    bool utf8;
    std::string line;
  };
  const Case cases[] = {
      {true, "GAME.ZIP ←[31m• │ café⌂\n"},
      {false, "GAME.ZIP ?[31m? ? caf??\n"},
  };
  for (const Case& c : cases) {
    TranscriptRun run("", c.utf8);
    run.console.WriteLine(listing_line);
    run.console.Finish();
    EXPECT_EQ(run.out.bytes, c.line) << (c.utf8 ? "utf8" : "ascii");
  }
}

TEST(TranscriptSink, LongTextGivesOneLinePerScreenRow) {
  TranscriptRun run("");
  // 83 characters fill one row of 80 and leave 3 for the next. The full row is left without a line
  // end, yet it is written because it holds text.
  run.console.WriteLine(std::string(80, 'a') + "bbb");
  run.console.Finish();
  EXPECT_EQ(run.out.bytes, std::string(80, 'a') + "\nbbb\n");
}

TEST(TranscriptSink, LinesAreGatheredDuringARunAndWrittenBeforeInputAndAtTheEnd) {
  TranscriptRun run("x");
  run.console.WriteLine("Found A.ZIP");
  run.console.WriteLine("Uploading A.ZIP");
  EXPECT_EQ(run.out.bytes, "");  // within the interval: gathered
  // The last write time starts at 0, so 250 ms is past the 200 ms interval and the next Show
  // writes all three rows together.
  run.now_ms = 250;
  run.console.WriteLine("Found B.ZIP");
  EXPECT_EQ(run.out.bytes, "Found A.ZIP\nUploading A.ZIP\nFound B.ZIP\n");
  run.console.WriteLine("B.ZIP does not exist");
  run.console.Flush();  // before a pause: written at once
  EXPECT_TRUE(run.out.bytes.ends_with("B.ZIP does not exist\n"));
  run.console.Write("Prompt : ");
  run.console.WaitKey();
  run.console.WriteLine("last");
  // The clock still reads 250, the time of the latest write, so no interval has passed and the row
  // waits for Finish.
  EXPECT_FALSE(run.out.bytes.ends_with("last\n"));
  run.console.Finish();
  EXPECT_TRUE(run.out.bytes.ends_with("last\n"));
}

}  // namespace
}  // namespace loftwick
