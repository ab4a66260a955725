#include "platform/terminal_renderer.h"

#include "platform/cp437.h"

namespace loftwick {
namespace {

// DOS colour 0..7 (black blue green cyan red magenta brown grey) to ANSI's 0..7 (black
// red green yellow blue magenta cyan white).
constexpr int kAnsiOfDos[8] = {0, 4, 2, 6, 1, 5, 3, 7};

std::string CursorTo(int column, int row) {
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

// Appends the changed cells of one row, each run of them after a cursor move.
void RenderRow(const TerminalFrame* previous, const TerminalFrame& current, int row, bool utf8,
               int* colour, std::string* out) {
  const auto& cells = current.cells[row - 1];
  int terminal_column = 0;  // where the terminal's cursor stands on this row; 0 unknown
  for (int column = 1; column <= kScreenColumns; ++column) {
    const Cell& cell = cells[column - 1];
    if (previous != nullptr && previous->cells[row - 1][column - 1] == cell) continue;
    if (terminal_column != column) *out += CursorTo(column, row);
    if (*colour != cell.attr) {
      *out += AttributeSequence(cell.attr);
      *colour = cell.attr;
    }
    AppendGlyph(cell.ch, utf8, out);
    // After column 80 the terminal's cursor waits at the edge; the next run moves it.
    terminal_column = column < kScreenColumns ? column + 1 : 0;
  }
}

}  // namespace

TerminalFrame FrameOf(const ScreenModel& screen) {
  return TerminalFrame{screen.frame(), screen.column(), screen.row()};
}

std::string AttributeSequence(uint8_t attr) {
  int foreground = attr & 15;
  int background = (attr >> 4) & 7;
  int foreground_code = (foreground < 8 ? 30 : 90) + kAnsiOfDos[foreground & 7];
  return "\x1b[0;" + std::to_string(foreground_code) + ";" +
         std::to_string(40 + kAnsiOfDos[background]) + "m";
}

std::string RenderUpdate(const TerminalFrame* previous, const TerminalFrame& current, bool utf8) {
  if (previous != nullptr && *previous == current) return {};
  std::string out;
  int colour = -1;  // the terminal's colour is not known until the first cell sets it
  for (int row = 1; row <= kScreenRows; ++row)
    RenderRow(previous, current, row, utf8, &colour, &out);
  out += CursorTo(current.column, current.row);
  return out;
}

}  // namespace loftwick
