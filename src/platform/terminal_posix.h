// The console's side of this machine: standard output as bytes, the terminal's raw mode,
// and the signals that end the program the way a keyboard break does.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/console_output.h"
#include "platform/stops.h"

struct termios;

namespace loftwick {

bool IsTerminal(int fd);

class BreakSignals;

// Writes to a file descriptor, whole. A failed write throws IoFailureStop at `place`:
// 101 when the device is full or takes nothing, 5 for every other error (a closed pipe,
// a terminal that has gone). After that the output is dead and takes bytes silently, so
// the program's last words cannot fail a second time.
//
// Once a signal of `signals` (when given) is pending, a write never waits: an output that
// cannot take bytes at once (a pipe nobody reads, a terminal held) is given up, dead as
// above, and KeyboardBreak is thrown with the signal's exit code, so the program ends
// at once instead of sitting in a write nobody will let finish.
class FdOutput : public ConsoleOutput {
 public:
  FdOutput(int fd, FailurePlace place, const BreakSignals* signals = nullptr)
      : fd_(fd), place_(place), signals_(signals) {}
  void Put(std::string_view bytes) override;
  // The output was given up for a pending signal: nothing more is to be written to it.
  bool given_up() const { return given_up_; }

 private:
  [[noreturn]] void Fail(int code, int os_error);
  // With a signal pending: how many bytes may be written now without waiting (0: none).
  size_t TakesWithoutWaiting(size_t wanted) const;

  int fd_;
  FailurePlace place_;
  const BreakSignals* signals_;
  bool dead_ = false;
  bool given_up_ = false;
};

// Puts a terminal in the mode the console reads keys in: each byte as it is typed, no
// echo; Ctrl-C still raises SIGINT. Restore() (also run by the destructor) gives the
// terminal back as it was found. Until then, Ctrl-Z gives the terminal back too, with
// the cursor below the screen drawn on `screen_fd` (-1: none), and the program stops;
// when it is continued, the mode is set again and ScreenLosses() counts one more, as it
// does when the window is resized. This also holds for a screen on a terminal whose keys
// come from a pipe. One instance per process.
class RawTerminalMode {
 public:
  RawTerminalMode(int fd, int screen_fd);
  ~RawTerminalMode();
  RawTerminalMode(const RawTerminalMode&) = delete;
  RawTerminalMode& operator=(const RawTerminalMode&) = delete;
  void Restore();

 private:
  int fd_;
  std::unique_ptr<termios> saved_;  // null when `fd` is no terminal or is given back
  bool signals_set_ = false;        // the stop, continue and resize handlers are in place
};

// How many times what the terminal shows was lost while RawTerminalMode was in place:
// the program was continued after a stop (the shell wrote over the screen), or the window
// was resized (which may cut or move what it showed). The screen must be drawn again whole.
int ScreenLosses();

// SIGINT, SIGTERM and SIGHUP only note that a break has come; the console acts on it at
// its next read or write. They are installed without SA_RESTART, so that a read blocked
// on a key returns. SIGPIPE is ignored: a closed output is an error of the write.
// One instance per process.
class BreakSignals {
 public:
  BreakSignals();
  ~BreakSignals() { Restore(); }
  BreakSignals(const BreakSignals&) = delete;
  BreakSignals& operator=(const BreakSignals&) = delete;
  // The first signal that came, 0 for none.
  int Pending() const;
  // Back to the default actions (SIGPIPE stays ignored for the program's last words).
  void Restore();

 private:
  bool active_ = false;
};

// 255 for SIGINT, the keyboard break; 128 + the signal's number for the others.
int BreakExitCodeOf(int signal_number);

}  // namespace loftwick
