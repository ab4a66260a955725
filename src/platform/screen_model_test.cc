/*
 * Drives a ScreenModel through its public calls and checks the cells, the cursor and the rows
 * reported to a listener. The tables of cases make a fresh screen for each case, so no cursor,
 * colour or pending text carries over. For the reports, a RowLog is attached before the first
 * write and collects the lines in the order the rows finish. Rows left pending at the end of a
 * case stay out of the log, since destroying the model reports nothing.
 */
#include "platform/screen_model.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace loftwick {
namespace {

// Records the rows the model reports finished, trimmed, with "|" marking a line end.
class RowLog : public RowListener {
 public:
  void RowFinished(std::string_view row_text, bool explicit_end) override {
    // The view points into the model's own row, which later writes and scrolls change, so the text
    // is copied before it is kept.
    std::string text(row_text);
    EXPECT_EQ(text.size(), static_cast<size_t>(kScreenColumns));
    // For a row of blanks the search gives npos, and npos + 1 wraps to 0, so the whole text goes
    // and an empty row logs as "" or "|".
    text.erase(text.find_last_not_of(' ') + 1);
    lines.push_back(text + (explicit_end ? "|" : ""));
  }
  std::vector<std::string> lines;
};

std::pair<int, int> Cursor(const ScreenModel& screen) {
  return {screen.column(), screen.row()};
}

TEST(ScreenModel, ClearBlanksEveryCellInTheCurrentColourAndHomesTheCursor) {
  ScreenModel screen;
  screen.SetCursor(30, 9);
  screen.Write("text");
  // Set after the text was written in colour 7, so a cell that Clear missed would show by its
  // colour as well as its character.
  screen.SetColour(0x1e);
  screen.Clear();
  EXPECT_EQ(Cursor(screen), std::make_pair(1, 1));
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      ASSERT_EQ(screen.At(column, row), (Cell{' ', 0x1e})) << column << "," << row;
    }
  }
}

TEST(ScreenModel, EveryCharacterTakesTheColourCurrentWhenWritten) {
  ScreenModel screen;
  screen.SetCursor(1, 1);
  screen.SetColour(9);
  screen.Write("LOFTWICK v3.1 ");
  screen.SetColour(11);
  screen.Write("(04-10-95)");
  EXPECT_EQ(screen.RowTextTrimmed(1), "LOFTWICK v3.1 (04-10-95)");
  // The first text is 14 characters long, so its closing blank in column 14 has colour 9 and the
  // bracket starts column 15. Column 25 was not written and keeps the starting colour 7.
  EXPECT_EQ(screen.At(14, 1), (Cell{' ', 9}));
  EXPECT_EQ(screen.At(15, 1), (Cell{'(', 11}));
  EXPECT_EQ(screen.At(24, 1), (Cell{')', 11}));
  EXPECT_EQ(screen.At(25, 1), (Cell{' ', 7}));
  EXPECT_EQ(Cursor(screen), std::make_pair(25, 1));
  EXPECT_EQ(screen.colour(), 11);
}

TEST(ScreenModel, EveryByteIsACharacterControlsIncluded) {
  ScreenModel screen;
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  screen.Write(all);
  for (int b = 0; b < 256; ++b) {
    int column = b % kScreenColumns + 1;
    int row = b / kScreenColumns + 1;
    ASSERT_EQ(screen.At(column, row).ch, b) << b;
  }
  // The 256 bytes fill three rows (240) and 16 cells of row 4, which leaves the cursor at column
  // 17. Line feed and carriage return count as cells like the rest.
  EXPECT_EQ(Cursor(screen), std::make_pair(256 % kScreenColumns + 1, 4));
}

TEST(ScreenModel, CursorMoves) {
  struct Case {
    const char* name;
    int start_column, start_row;
    std::string text;
    bool line_end;
    int column, row;
  };
  const Case cases[] = {
      {"text moves right", 1, 12, "abc", false, 4, 12},
      {"column 80 written moves on at once", 76, 5, "12345", false, 1, 6},
      {"text past column 80 goes on in the next row", 76, 5, "1234567", false, 3, 6},
      {"line end goes to column 1 of the next row", 40, 7, "", true, 1, 8},
      {"line end after a full row leaves an empty row", 1, 7, std::string(80, 'x'), true, 1, 9},
      {"line end on row 25 stays on row 25", 10, 25, "", true, 1, 25},
      {"column 80 of row 25 stays on row 25", 79, 25, "ab", false, 1, 25},
  };
  for (const Case& c : cases) {
    ScreenModel screen;
    screen.SetCursor(c.start_column, c.start_row);
    // Writing into column 80 already moves the cursor on: 80 characters from (1, 7) end at (1, 8),
    // and a line end after them goes to (1, 9), leaving row 8 empty.
    screen.Write(c.text);
    if (c.line_end) screen.LineEnd();
    EXPECT_EQ(Cursor(screen), std::make_pair(c.column, c.row)) << c.name;
  }
}

TEST(ScreenModel, SetCursorIsClampedToTheScreen) {
  const std::pair<int, int> cases[][2] = {
      {{0, 0}, {1, 1}}, {{81, 26}, {80, 25}}, {{-5, 13}, {1, 13}}, {{40, 99}, {40, 25}}};
  for (const auto& [asked, got] : cases) {
    ScreenModel screen;
    screen.SetCursor(asked.first, asked.second);
    EXPECT_EQ(Cursor(screen), got) << asked.first << "," << asked.second;
  }
}

TEST(ScreenModel, WrapCarriesTheTextIntoTheNextRow) {
  ScreenModel screen;
  screen.SetCursor(1, 7);
  screen.SetColour(3);
  // Columns 1 to 78 take the a's, so "b" and "c" end row 7 and "de" starts row 8.
  screen.Write(std::string(78, 'a') + "bcde");
  EXPECT_EQ(screen.At(79, 7), (Cell{'b', 3}));
  EXPECT_EQ(screen.At(80, 7), (Cell{'c', 3}));
  EXPECT_EQ(screen.At(1, 8), (Cell{'d', 3}));
  EXPECT_EQ(screen.At(2, 8), (Cell{'e', 3}));
}

// Each row holds its number, so a scroll shows as the numbers moving up.
ScreenModel NumberedScreen() {
  ScreenModel screen;
  for (int row = 1; row <= kScreenRows; ++row) {
    screen.SetCursor(1, row);
    // The longest text, "row 25", ends in column 6, so filling the last row does not scroll.
    screen.Write("row " + std::to_string(row));
  }
  return screen;
}

TEST(ScreenModel, ScrollingMovesEveryRowUpAndBlanksRow25) {
  struct Case {
    const char* name;
    void (*act)(ScreenModel&);
  };
  const Case cases[] = {
      {"line end on row 25",
       [](ScreenModel& s) {
         s.SetCursor(7, 25);
         s.LineEnd();
       }},
      {"text reaching column 80 of row 25",
       [](ScreenModel& s) {
         s.SetCursor(78, 25);
         s.Write("xyz");
       }},
  };
  for (const Case& c : cases) {
    ScreenModel screen = NumberedScreen();
    // The numbers were written in colour 7; with 5 set before the scroll, the checks on row 25
    // show that the new row is blanked in the current colour.
    screen.SetColour(5);
    c.act(screen);
    EXPECT_EQ(screen.RowTextTrimmed(1), "row 2") << c.name;
    // Row 24 is not compared here because the two cases leave it different: the second has put
    // "xyz" at the end of the old row 25.
    EXPECT_EQ(screen.RowTextTrimmed(23), "row 24") << c.name;
    EXPECT_EQ(screen.At(1, 25), (Cell{' ', 5})) << c.name;
    EXPECT_EQ(screen.At(80, 25), (Cell{' ', 5})) << c.name;
  }
}

TEST(ScreenModel, TextReachingColumn80OfRow25KeepsItsEndOnRow24) {
  ScreenModel screen = NumberedScreen();
  screen.SetCursor(78, 25);
  screen.Write("xyz");
  // The three characters fill columns 78 to 80 of row 25 before the scroll, which then carries
  // them up with their row.
  EXPECT_EQ(screen.At(78, 24).ch, 'x');
  EXPECT_EQ(screen.At(80, 24).ch, 'z');
  EXPECT_EQ(screen.RowTextTrimmed(25), "");
  EXPECT_EQ(Cursor(screen), std::make_pair(1, 25));
}

TEST(ScreenModel, EraseBackBlanksTheCellLeftOfTheCursor) {
  ScreenModel screen;
  screen.SetCursor(1, 13);
  screen.SetColour(11);
  screen.Write("ab");
  // The cursor stands at column 3 after "ab", so it steps back to column 2 and blanks the "b"
  // there.
  screen.EraseBack();
  EXPECT_EQ(screen.At(2, 13), (Cell{' ', 11}));
  EXPECT_EQ(Cursor(screen), std::make_pair(2, 13));

  screen.SetCursor(1, 14);  // an answer that wrapped: back into column 80 above
  screen.EraseBack();
  EXPECT_EQ(Cursor(screen), std::make_pair(80, 13));

  screen.SetCursor(1, 1);
  // At (1, 1) there is no cell to step back to, so the cursor stays.
  screen.EraseBack();
  EXPECT_EQ(Cursor(screen), std::make_pair(1, 1));
}

TEST(ScreenModel, ListenerHearsEachRowAsItIsFinished) {
  struct Case {
    const char* name;
    void (*act)(ScreenModel&);
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"line end, also of an empty row",
       [](ScreenModel& s) {
         s.Write("one");
         s.LineEnd();
         s.LineEnd();
       },
       {"one|", "|"}},
      {"moving the cursor to another row",
       [](ScreenModel& s) {
         s.Write("title");
         s.SetCursor(1, 12);
         s.Write("prompt");
         s.SetCursor(20, 12);  // same row: not finished yet
       },
       {"title"}},
      {"wrap finishes the full row",
       [](ScreenModel& s) { s.Write(std::string(80, 'w') + "next"); },
       {std::string(80, 'w')}},
      {"blanks alone give no line",
       [](ScreenModel& s) {
         s.SetCursor(1, 12);
         // The 91 blanks fill row 12 and 11 cells of row 13. Neither the wrap nor the later cursor
         // move reports a row, as blanks do not mark one pending.
         s.Write(std::string(91, ' '));
         s.SetCursor(1, 20);
       },
       {}},
      {"clear finishes what is pending",
       [](ScreenModel& s) {
         s.Write("before clear");
         s.Clear();
       },
       {"before clear"}},
      {"scroll finishes row 25 before it moves up",
       [](ScreenModel& s) {
         s.SetCursor(70, 25);
         // Columns 70 to 80 take "0123456789a", and that row is reported before it scrolls. The
         // "b" lands on the new row 25 and is still pending when the case ends.
         s.Write("0123456789ab");
       },
       {std::string(69, ' ') + "0123456789a"}},
      {"a finished row is not heard again",
       [](ScreenModel& s) {
         s.Write("once");
         // This move reports "once" and clears the row's pending mark, so the next move and the
         // Clear find nothing to tell.
         s.SetCursor(1, 2);
         s.SetCursor(1, 3);
         s.Clear();
       },
       {"once"}},
      {"explicit finish after a wrap of the same text",
       [](ScreenModel& s) {
         s.SetCursor(1, 7);
         // The first 80 characters finish their row by the wrap, hence no "|"; the other five wait
         // in row 8 for the line end.
         s.Write(std::string(85, 'r'));
         s.LineEnd();
       },
       {std::string(80, 'r'), "rrrrr|"}},
  };
  for (const Case& c : cases) {
    ScreenModel screen;
    RowLog log;
    screen.SetRowListener(&log);
    c.act(screen);
    EXPECT_EQ(log.lines, c.lines) << c.name;
  }
}

// A row left by the cursor is told of when a write put anything but blanks on it,
// wherever in the written text that stood; blanks alone, of any length, say nothing.
TEST(ScreenModel, ARowIsToldOfWhenAnyByteWrittenOnItWasNoBlank) {
  for (size_t length = 0; length <= 40; ++length) {
    // With `at` equal to `length` the text stays all blanks, or empty for length 0, and no line is
    // expected. Length 3 with `at` 1 writes " x ", logged as " x" once trimmed.
    for (size_t at = 0; at <= length; ++at) {
      ScreenModel screen;
      RowLog log;
      screen.SetRowListener(&log);
      std::string text(length, ' ');
      if (at < length) text[at] = 'x';
      screen.SetCursor(1, 5);
      screen.Write(text);
      screen.SetCursor(1, 6);
      const std::vector<std::string> expected =
          at < length ? std::vector<std::string>{std::string(at, ' ') + "x"}
                      : std::vector<std::string>{};
      ASSERT_EQ(log.lines, expected) << "length " << length << ", x at " << at;
    }
  }
}

TEST(ScreenModel, FinishPendingRowsReportsTheUnfinishedRowOnce) {
  ScreenModel screen;
  RowLog log;
  screen.SetRowListener(&log);
  screen.SetCursor(1, 13);
  screen.Write("Path & Filename : ");
  screen.FinishPendingRows();
  // The first call cleared the pending mark, so this one adds no second line. The log has no "|"
  // because this way of finishing a row is not a line end.
  screen.FinishPendingRows();
  EXPECT_EQ(log.lines, std::vector<std::string>{"Path & Filename :"});
}

}  // namespace
}  // namespace loftwick
