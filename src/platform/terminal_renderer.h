// Turns the screen model into the bytes that show it in the top-left 80x25 cells of an
// ANSI/VT terminal. Given the frame the terminal shows already, only the cells that
// changed are sent: the cursor is moved to each run of changed cells, and the colour is
// set only where it differs from the cell before. Every cell byte is sent as its code
// page 437 glyph (see cp437.h), so the bytes of a file never reach the terminal raw.
#pragma once

#include <string>

#include "platform/screen_model.h"

namespace loftwick {

// What the terminal shows: the cells and where its cursor stands.
struct TerminalFrame {
  ScreenModel::Frame cells{};
  int column = 1;
  int row = 1;
  bool operator==(const TerminalFrame&) const = default;
};

TerminalFrame FrameOf(const ScreenModel& screen);

// The SGR sequence for a DOS text attribute: foreground attr & 15 (8 to 15 the bright
// ones), background (attr >> 4) & 7. DOS numbers its colours blue-green-red where ANSI
// goes red-green-blue.
std::string AttributeSequence(uint8_t attr);

// The bytes that bring a terminal showing `previous` (nullptr: unknown, draw it all) up
// to date with `current`; empty when nothing changed. The terminal's colour after them is
// that of the last cell sent.
std::string RenderUpdate(const TerminalFrame* previous, const TerminalFrame& current, bool utf8);

}  // namespace loftwick
