/*
 * Drives a TranscriptSink, alone or behind a whole Console, and compares the bytes that come out
 * with the expected lines. In a TranscriptRun the console's finished rows go to the sink, which
 * holds them until a flush, a key read, the end or enough elapsed time sends them to the
 * StringOutput. The time is the run's own `now_ms`, which moves only when a test sets it, so the
 * gathering of lines can be checked without waiting.
 */
#include "platform/transcript_sink.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/cp437.h"
#include "support/scripted_keys.h"

namespace loftwick {
namespace {

// Keeps everything put out in one growing string, so a test compares the whole output since the
// run began, not the last write.
class StringOutput : public ConsoleOutput {
 public:
  void Put(std::string_view data) override { bytes += data; }
  std::string bytes;
};

// A console wired to a transcript the way the program wires it without a terminal.
struct TranscriptRun {
  // Members are built in the order they are declared, so the clock, the output and the keys must
  // stay above the sink and the console that use them. The lambda holds `this`: a copy of a run
  // would go on reading the clock of the first.
  explicit TranscriptRun(std::string_view keys_script, bool utf8 = true)
      : keys(keys_script), sink(out, utf8, [this] { return now_ms; }), console(&sink, &keys) {
    // Passing the sink to the console makes it the ScreenSink only; finished rows reach
    // RowFinished through this second registration.
    console.screen().SetRowListener(&sink);
  }
  int64_t now_ms = 0;
  StringOutput out;
  ScriptedKeys keys;
  TranscriptSink sink;
  Console console;
};

// Writes row 1, then jumps to row 12. The ten rows between are never written, and the transcripts
// expected below hold no blank lines for them. The cursor is left after the prompt, so typed keys
// land on its line.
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
  // Ending an empty row on purpose does give an empty line, unlike the row blanked above.
  run.console.LineEnd();
  // This row has no line end of its own: Finish must still bring it out, without its trailing
  // blank.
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
  // The script has no return key, so ReadLine runs out of keys after "ab" and throws.
  TranscriptRun run("ab");
  TitleAndPrompt(run.console);
  EXPECT_THROW(run.console.ReadLine(), KeyboardBreak);
  run.console.Finish();
  EXPECT_TRUE(run.out.bytes.ends_with("Path & Filename : ab^C\n")) << run.out.bytes;
}

TEST(TranscriptSink, BytesOfAFileNeverReachTheOutputRaw) {
  // Control bytes, high bytes and DEL among plain text. Without UTF-8 each becomes one "?", while
  // the "[31m" after the escape byte is printable and stays.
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

// Rows are looked at several bytes at a time: each byte, wherever it stands in a row and
// whatever stands after it, comes out as itself when it is printable ASCII and as its
// glyph otherwise, and only the row's trailing blanks go.
TEST(TranscriptSink, EveryByteAtEveryPlaceOfARowComesOutAsItself) {
  for (bool utf8 : {true, false}) {
    for (int byte = 0; byte < 256; ++byte) {
      // The places include both sides of multiples of eight (7 and 8, 15 and 16, 71 and 72) and
      // both ends of the row, where reading by blocks could slip.
      for (size_t at : {0, 1, 6, 7, 8, 9, 15, 16, 40, 71, 72, 78, 79}) {
        for (size_t text_end : {at + 1, at + 2, at + 9, size_t{80}}) {
          // A row has 80 cells: at 78, for example, `at + 9` would be 87.
          if (text_end > 80) continue;
          std::string row(80, ' ');
          for (size_t k = 0; k < text_end; ++k) row[k] = static_cast<char>('a' + k % 26);
          row[at] = static_cast<char>(byte);
          std::string expected;
          // In a row of blanks only, find_last_not_of gives npos, and adding 1 wraps it to 0. So
          // byte 32 at place 0 with the text ending at 1 expects an empty line.
          const size_t trimmed = row.find_last_not_of(' ') + 1;
          for (size_t k = 0; k < trimmed; ++k) {
            const auto c = static_cast<uint8_t>(row[k]);
            if (c >= 32 && c < 127) {
              expected.push_back(static_cast<char>(c));
            } else {
              AppendGlyph(c, utf8, &expected);
            }
          }
          StringOutput out;
          TranscriptSink sink(out, utf8, [] { return int64_t{0}; });
          // The explicit end makes even a blank row count as a line, so one line end is expected
          // in every case.
          sink.RowFinished(row, true);
          sink.Finish(ScreenModel());
          ASSERT_EQ(out.bytes, expected + "\n")
              << "byte " << byte << " at " << at << " text to " << text_end << " utf8 " << utf8;
        }
      }
    }
  }
}

TEST(TranscriptSink, LongTextGivesOneLinePerScreenRow) {
  TranscriptRun run("");
  // The 80 letters fill the row exactly; the wrap ends that line once, with no empty line before
  // "bbb".
  run.console.WriteLine(std::string(80, 'a') + "bbb");
  run.console.Finish();
  EXPECT_EQ(run.out.bytes, std::string(80, 'a') + "\nbbb\n");
}

TEST(TranscriptSink, LinesAreGatheredDuringARunAndWrittenBeforeInputAndAtTheEnd) {
  TranscriptRun run("x");
  run.console.WriteLine("Found A.ZIP");
  run.console.WriteLine("Uploading A.ZIP");
  EXPECT_EQ(run.out.bytes, "");  // within the interval: gathered
  // The last write counts as being at 0, so 250 ms is past the interval and the next line takes
  // the two gathered ones out with it.
  run.now_ms = 250;
  run.console.WriteLine("Found B.ZIP");
  EXPECT_EQ(run.out.bytes, "Found A.ZIP\nUploading A.ZIP\nFound B.ZIP\n");
  run.console.WriteLine("B.ZIP does not exist");
  run.console.Flush();  // before a pause: written at once
  EXPECT_TRUE(run.out.bytes.ends_with("B.ZIP does not exist\n"));
  run.console.Write("Prompt : ");
  run.console.WaitKey();
  run.console.WriteLine("last");
  // The clock still stands at 250, so no time has passed since the earlier lines went out and this
  // one waits for Finish.
  EXPECT_FALSE(run.out.bytes.ends_with("last\n"));
  run.console.Finish();
  EXPECT_TRUE(run.out.bytes.ends_with("last\n"));
}

}  // namespace
}  // namespace loftwick
