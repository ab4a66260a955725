/*
 * Feeds the bytes of RenderUpdate to a small terminal emulator and compares its cells and cursor
 * with the ScreenModel they were drawn from, then pins the exact bytes for small changes. The
 * emulator turns each colour sequence and glyph back into a DOS attribute and a code page 437
 * byte, so full draws and updates can be checked cell by cell. An update is only valid on top of
 * the frame the terminal already shows, so the tests take that frame before they change the
 * screen.
 */
#include "platform/terminal_renderer.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/cp437.h"

namespace loftwick {
namespace {

// A small terminal for the tests: it knows the cursor move (CSI row;col H) and the colour
// sequence the renderer sends (CSI 0;fg;bg m), takes printable ASCII and UTF-8 glyphs, and
// fails on any other byte, so a raw control byte in the output is caught.
class TestTerminal {
 public:
  void Feed(const std::string& bytes) {
    size_t i = 0;
    while (i < bytes.size()) {
      if (bytes[i] == '\x1b') {
        i = Sequence(bytes, i);
      } else {
        Glyph(bytes, &i);
      }
      // A failed ASSERT leaves only Glyph, perhaps before i has moved on; without this exit the
      // loop could meet the same byte forever.
      if (::testing::Test::HasFatalFailure()) return;
    }
  }
  // The cell as the screen model would hold it: the glyph's code page 437 byte.
  Cell At(int column, int row) const { return cells_[row - 1][column - 1]; }
  int column() const { return column_; }
  int row() const { return row_; }

 private:
  // Takes the sequence that starts at the escape and returns the index just after its final
  // letter. For a malformed one it returns the end of the bytes, which ends Feed's loop.
  size_t Sequence(const std::string& bytes, size_t i) {
    size_t end = bytes.find_first_of("Hm", i + 1);
    if (i + 1 >= bytes.size() || bytes[i + 1] != '[' || end == std::string::npos) {
      ADD_FAILURE() << "not a sequence of the renderer at byte " << i;
      return bytes.size();
    }
    // For ESC [12;40H at i = 0, end is 7 and the five characters from index 2 are "12;40".
    std::string params = bytes.substr(i + 2, end - i - 2);
    int a = 0, b = 0, c = 0;
    if (bytes[end] == 'H') {
      EXPECT_EQ(sscanf(params.c_str(), "%d;%d", &a, &b), 2) << params;
      row_ = a;
      column_ = b;
    } else {
      EXPECT_EQ(sscanf(params.c_str(), "%d;%d;%d", &a, &b, &c), 3) << params;
      EXPECT_EQ(a, 0);
      // Undoes AttributeSequence: 94 gives fg 12, whose bit 8 is kept as the bright bit and whose
      // low part 4 maps to DOS blue, 1; with background 40 the attribute is 9.
      int fg = b >= 90 ? b - 90 + 8 : b - 30;
      constexpr int kDosOfAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
      colour_ = static_cast<uint8_t>((kDosOfAnsi[c - 40] << 4) | (fg & 8) | kDosOfAnsi[fg & 7]);
    }
    return end + 1;
  }
  void Glyph(const std::string& bytes, size_t* i) {
    unsigned char lead = bytes[*i];
    ASSERT_TRUE(lead >= 0x20 && lead != 0x7f) << "raw control byte " << int{lead};
    int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    std::string glyph = bytes.substr(*i, length);
    *i += length;
    // ASCII stands for itself. Other glyphs are looked up backwards: AppendGlyph is run on
    // candidate bytes until one yields the same glyph, and -1 means none found yet.
    int byte = length == 1 ? lead : -1;
    for (int b = 128; b < 256 && byte < 0; ++b) {
      std::string shown;
      AppendGlyph(static_cast<uint8_t>(b), true, &shown);
      if (shown == glyph) byte = b;
    }
    for (int b = 1; b < 32 && byte < 0; ++b) {
      std::string shown;
      AppendGlyph(static_cast<uint8_t>(b), true, &shown);
      if (shown == glyph) byte = b;
    }
    if (glyph == "\u2302") byte = 0x7f;
    ASSERT_GE(byte, 0) << glyph;
    ASSERT_TRUE(column_ >= 1 && column_ <= kScreenColumns && row_ >= 1 && row_ <= kScreenRows)
        << "cell sent outside the 80x25 area at " << column_ << "," << row_;
    ASSERT_GE(colour_, 0) << "cell sent before any colour";
    cells_[row_ - 1][column_ - 1] = Cell{static_cast<uint8_t>(byte), static_cast<uint8_t>(colour_)};
    // There is no wrap here: after column 80 this becomes 81, so a further glyph without a cursor
    // move fails the range check above.
    ++column_;
  }

  ScreenModel::Frame cells_{};
  int column_ = 1;
  int row_ = 1;
  int colour_ = -1;
};

// Byte 0 shows as a blank, the one byte whose glyph is another byte's.
void ExpectShows(const TestTerminal& terminal, const ScreenModel& screen, const char* name) {
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      Cell expected = screen.At(column, row);
      if (expected.ch == 0) expected.ch = ' ';
      // ASSERT_EQ leaves the helper at the first wrong cell, so a shifted screen does not report
      // up to 2000 failures.
      ASSERT_EQ(terminal.At(column, row), expected) << name << " at " << column << "," << row;
    }
  }
  EXPECT_EQ(terminal.column(), screen.column()) << name;
  EXPECT_EQ(terminal.row(), screen.row()) << name;
}

TEST(TerminalRenderer, DosColoursBecomeAnsiColours) {
  // In 0x1E the foreground 14 is bright yellow, 90 + 3, and the background 1 is blue, 40 + 4. In
  // 0xCF the background is 12 & 7 = 4, red, hence 41.
  const std::pair<uint8_t, const char*> cases[] = {
      {0, "\x1b[0;30;40m"},    {1, "\x1b[0;34;40m"},    {2, "\x1b[0;32;40m"},
      {3, "\x1b[0;36;40m"},    {4, "\x1b[0;31;40m"},    {5, "\x1b[0;35;40m"},
      {6, "\x1b[0;33;40m"},    {7, "\x1b[0;37;40m"},    {8, "\x1b[0;90;40m"},
      {9, "\x1b[0;94;40m"},    {11, "\x1b[0;96;40m"},   {12, "\x1b[0;91;40m"},
      {14, "\x1b[0;93;40m"},   {15, "\x1b[0;97;40m"},   {0x1E, "\x1b[0;93;44m"},
      {0x47, "\x1b[0;37;41m"}, {0xCF, "\x1b[0;97;41m"},  // the blink bit is not shown
  };
  for (const auto& [attr, sequence] : cases)
    EXPECT_EQ(AttributeSequence(attr), sequence) << int{attr};
}

// A screen like the program's: the title, a prompt, an answer, colours and odd bytes.
ScreenModel SampleScreen() {
  ScreenModel screen;
  screen.Clear();
  screen.SetColour(9);
  screen.Write("LOFTWICK v3.1 ");
  screen.SetColour(11);
  screen.Write("(04-10-95)");
  screen.SetCursor(1, 8);
  screen.SetColour(14);
  screen.Write("GAME.ZIP \x1b[2J\x07\x1a \xb3\xdb\xfe ends in column 80 ->");
  screen.SetCursor(61, 8);
  // The 19 signs fill columns 61 to 79 and the "!" lands in column 80, the edge after which
  // RenderRow treats the terminal's column as unknown.
  screen.Write(std::string(19, '=') + "!");
  // Leaves the cursor on the bottom row, which the line end case needs in order to scroll.
  screen.SetCursor(1, 25);
  screen.SetColour(9);
  screen.Write("Fields BEFORE Description: ");
  return screen;
}

TEST(TerminalRenderer, FullDrawShowsEveryCellAndPlacesTheCursor) {
  ScreenModel screen = SampleScreen();
  TestTerminal terminal;
  terminal.Feed(RenderUpdate(nullptr, FrameOf(screen), true));
  ExpectShows(terminal, screen, "full draw");
}

TEST(TerminalRenderer, UpdatesBringTheTerminalFromOneScreenToTheNext) {
  struct Case {
    const char* name;
    void (*change)(ScreenModel&);
  };
  const Case cases[] = {
      {"typed answer", [](ScreenModel& s) { s.Write("2"); }},
      {"line end scrolls", [](ScreenModel& s) { s.LineEnd(); }},
      {"new screen", [](ScreenModel& s) { s.Clear(); }},
      {"colour of one cell",
       [](ScreenModel& s) {
         s.SetCursor(3, 1);
         s.SetColour(12);
         s.Write("F");
       }},
      {"every byte value",
       [](ScreenModel& s) {
         s.SetCursor(1, 10);
         // The length is given explicitly so that byte 0 is written too and not taken as the end
         // of a string.
         for (int b = 0; b < 256; ++b) s.Write(std::string(1, static_cast<char>(b)));
       }},
  };
  for (const Case& c : cases) {
    ScreenModel screen = SampleScreen();
    TestTerminal terminal;
    terminal.Feed(RenderUpdate(nullptr, FrameOf(screen), true));
    // Must be copied before the change: it stands for what the terminal shows after the full draw,
    // and the update is the difference from it.
    TerminalFrame before = FrameOf(screen);
    c.change(screen);
    terminal.Feed(RenderUpdate(&before, FrameOf(screen), true));
    ExpectShows(terminal, screen, c.name);
  }
}

TEST(TerminalRenderer, SendsOnlyWhatChanged) {
  struct Case {
    const char* name;
    void (*change)(ScreenModel&);
    std::string bytes;
  };
  // Any change ends with a move to the model's cursor, even where the terminal's cursor already
  // stands there. Each update also sets its first colour afresh, because RenderUpdate starts with
  // none known.
  const Case cases[] = {
      {"nothing", [](ScreenModel&) {}, ""},
      {"cursor only", [](ScreenModel& s) { s.SetCursor(40, 12); }, "\x1b[12;40H"},
      {"one cell",
       [](ScreenModel& s) {
         s.SetCursor(5, 3);
         s.Write("X");
       },
       "\x1b[3;5H\x1b[0;37;40mX\x1b[3;6H"},
      {"one run, one colour",
       [](ScreenModel& s) {
         s.SetCursor(5, 3);
         s.Write("abc");
       },
       "\x1b[3;5H\x1b[0;37;40mabc\x1b[3;8H"},
      {"two runs on a row",
       [](ScreenModel& s) {
         s.SetCursor(5, 3);
         s.Write("a");
         // The first cell leaves the terminal at column 6, so column 9 needs a move of its own;
         // the colour still holds and is not sent again.
         s.SetCursor(9, 3);
         s.Write("b");
       },
       "\x1b[3;5H\x1b[0;37;40ma\x1b[3;9Hb\x1b[3;10H"},
      {"colour change inside a run",
       [](ScreenModel& s) {
         s.SetCursor(1, 4);
         s.SetColour(9);
         s.Write("a");
         s.SetColour(0x0B);
         s.Write("b");
       },
       "\x1b[4;1H\x1b[0;94;40ma\x1b[0;96;40mb\x1b[4;3H"},
      {"column 80 then column 1 of the next row",
       [](ScreenModel& s) {
         s.SetCursor(80, 3);
         s.Write("yz");
       },
       "\x1b[3;80H\x1b[0;37;40my\x1b[4;1Hz\x1b[4;2H"},
      {"escape and controls go as glyphs",
       [](ScreenModel& s) {
         s.SetCursor(1, 2);
         // Each control byte becomes one three-byte UTF-8 glyph but fills one cell, so the cursor
         // ends in column 3.
         s.Write("\x1b\x07");
       },
       "\x1b[2;1H\x1b[0;37;40m\xe2\x86\x90\xe2\x80\xa2\x1b[2;3H"},
  };
  for (const Case& c : cases) {
    ScreenModel screen;
    TerminalFrame before = FrameOf(screen);
    c.change(screen);
    EXPECT_EQ(RenderUpdate(&before, FrameOf(screen), true), c.bytes) << c.name;
  }
}

TEST(TerminalRenderer, WithoutUtf8OtherBytesAreQuestionMarks) {
  ScreenModel screen;
  TerminalFrame before = FrameOf(screen);
  // The literal is split because "\x7fb" would be read as one hex escape. Five bytes fill five
  // cells, which puts the cursor in column 6.
  screen.Write(
      "a\x1b\xb3\x7f"
      "b");
  EXPECT_EQ(RenderUpdate(&before, FrameOf(screen), false), "\x1b[1;1H\x1b[0;37;40ma???b\x1b[1;6H");
}

}  // namespace
}  // namespace loftwick
