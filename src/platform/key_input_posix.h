// Keys from standard input: a terminal in raw mode, or the bytes of a pipe or file
// (kEndOfInput at its end). When the locale is UTF-8, typed characters are turned into
// code page 437 bytes. A pending signal of BreakSignals is the break; a screen lost
// (ScreenLosses) ends the wait with kScreenLost.
#pragma once

#include <string>

#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/terminal_posix.h"

namespace loftwick {

class FdKeyInput : public KeyInput {
 public:
  // `terminal`: `fd` is a terminal in raw mode (RawTerminalMode), else a pipe or a file.
  FdKeyInput(int fd, bool terminal, bool utf8, const BreakSignals& signals);

  int ReadKey() override;
  bool BreakPending() override { return signals_.Pending() != 0; }
  void DropPendingKeys() override;
  int BreakExitCode() override;
  // Only a terminal is watched: a pipe's bytes are left for the prompts.
  int KeyWithin(int milliseconds) override;

 private:
  // The next byte of the input, kEndOfInput (its end, a read error, a break) or
  // kScreenLost.
  int NextByte();
  // Reads more input: 0 when bytes came, else what NextByte gives instead of a byte.
  int Fill();
  // True when more bytes follow within a moment, as they do in a key's escape sequence.
  bool MoreFollowSoon();

  int fd_;
  bool terminal_;
  bool utf8_;
  const BreakSignals& signals_;
  Utf8ToCp437 decoder_;
  std::string buffer_;
  size_t position_ = 0;
  bool lone_escape_ = false;  // the second half of a lone Escape is still to come
  int losses_seen_ = ScreenLosses();
};

}  // namespace loftwick
