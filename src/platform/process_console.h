// The program's console on this machine, made once by main: a terminal when standard
// output is one (raw keys, ANSI drawing), else a plain transcript; keys from the terminal
// or from whatever standard input is. Finish() (and the destructor, for every other way
// out) gives the terminal back as it was, with the last screen left visible.
#pragma once

#include <memory>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/key_input_posix.h"
#include "platform/terminal_posix.h"

namespace loftwick {

// Whether the locale the environment names (LC_ALL, else LC_CTYPE, else LANG) is UTF-8.
// Read from the environment rather than set with setlocale, which would change how the
// rest of the program classifies bytes.
bool LocaleIsUtf8(const char* lc_all, const char* lc_ctype, const char* lang);

class ProcessConsole {
 public:
  // `clock` must outlive the console: the screen's output is timed by it.
  explicit ProcessConsole(Clock& clock);
  ~ProcessConsole();
  ProcessConsole(const ProcessConsole&) = delete;
  ProcessConsole& operator=(const ProcessConsole&) = delete;

  Console& console() { return *console_; }
  bool is_terminal() const { return is_terminal_; }
  // Standard input is a terminal: keys come as they are typed.
  bool keys_are_typed() const { return keys_typed_; }
  // Standard output was given up when a signal came while it could take nothing: the
  // program's last words must not wait for it either.
  bool output_given_up() const { return output_.given_up(); }
  // Shows the last screen and restores the terminal and the signals; only the first call
  // acts. Never throws: a console that cannot be written to any more is given up here.
  // For the IoFailureStop of a failed last write, call console().Finish() before.
  void Finish();

 private:
  BreakSignals signals_;
  bool is_terminal_;
  bool utf8_;
  bool keys_typed_;
  RawTerminalMode raw_mode_;
  FdOutput output_;
  std::unique_ptr<ScreenSink> sink_;
  FdKeyInput keys_;
  std::unique_ptr<Console> console_;
  bool finished_ = false;
};

}  // namespace loftwick
