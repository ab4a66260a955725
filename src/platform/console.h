// The console the program talks through: the screen model plus where it is shown (a
// terminal, a plain transcript, or nowhere in unit tests) and where keys come from.
//
// A keyboard break (Ctrl-C, SIGINT) is acted on at the next key read or screen write:
// "^C" and a line end are written at the cursor and KeyboardBreak is thrown. The end of
// the input while the program waits for a key or a line is handled the same way.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "platform/screen_model.h"
#include "platform/stops.h"

namespace loftwick {

inline constexpr int kEndOfInput = -1;
// Given instead of a key when what the terminal shows was lost while the program waited
// (a stop and continue, a resized window): the console puts out the screen again and goes
// on waiting.
inline constexpr int kScreenLost = -2;
// Given by KeyWithin when no key was typed in the time.
inline constexpr int kNoKey = -3;

// Where keys come from: a raw terminal, a pipe, or a script in tests.
class KeyInput {
 public:
  virtual ~KeyInput() = default;
  // One key as a byte, kEndOfInput or kScreenLost. Blocks until a key is there.
  virtual int ReadKey() = 0;
  // True once a break (Ctrl-C, SIGINT) has come and not yet been acted on.
  virtual bool BreakPending() = 0;
  // Drops keys typed ahead (a break discards them).
  virtual void DropPendingKeys() = 0;
  // The exit code of the pending break: 255 for a keyboard break, 128 + the signal's
  // number when SIGTERM or SIGHUP asked the program to end.
  virtual int BreakExitCode() { return kBreakExitCode; }
  // Waits at most `milliseconds` for a key typed on a terminal: the key, kNoKey when none
  // came in that time, or kScreenLost. An input no key can be watched on (a pipe, whose
  // bytes are the answers of the prompts to come; a script) gives kEndOfInput at once.
  virtual int KeyWithin(int milliseconds) {
    (void)milliseconds;
    return kEndOfInput;
  }
};

// Where the screen is shown.
class ScreenSink {
 public:
  virtual ~ScreenSink() = default;
  // Brings what is shown up to date with the model (a terminal redraws what changed).
  // May hold back a redraw that comes too soon after the last one.
  virtual void Show(const ScreenModel& screen) = 0;
  // Brings what is shown up to date at once (before a key read or a pause).
  virtual void ShowNow(const ScreenModel& screen) { Show(screen); }
  // Called at most once, as the program ends: leave the last screen visible and give the
  // terminal back in the state it was found in.
  virtual void Finish(const ScreenModel& screen) = 0;
};

class Console {
 public:
  // `sink` may be null (nothing shown). `input` may be null: every read is then the end
  // of the input.
  Console(ScreenSink* sink, KeyInput* input);

  void Clear();
  void SetCursor(int column, int row);
  void SetColour(uint8_t attr);
  void Write(std::string_view text);
  void WriteLine(std::string_view text);  // the text, then a line end
  void WriteNumber(long value);           // decimal, a minus sign when negative
  void LineEnd();
  // Typed line with echo in the current colour and Backspace editing; Enter ends it and
  // moves the cursor to column 1 of the next row.
  std::string ReadLine();
  // One key, not shown and not used.
  void WaitKey();
  // A key typed within `milliseconds` while the program works (the screen is shown
  // first): the key, kNoKey when none came, kScreenLost after the screen was put out
  // again, or kEndOfInput at once when the input cannot be watched (the caller then waits
  // by its clock). A break is acted on as at every read, Ctrl-C typed included.
  int KeyWithin(int milliseconds);
  // Shows the screen now (before a pause, say). Writes also show it when enough time has
  // gone by, so long runs stay visible without redrawing on every piece of text.
  void Flush();
  // The program ends: show the last screen and give the terminal back.
  void Finish();
  // Acts on a break that has come (a signal, Ctrl-C) as every write and read does; for
  // long work between them, such as reading a long listing.
  void CheckBreak();

  ScreenModel& screen() { return screen_; }
  const ScreenModel& screen() const { return screen_; }

  // While one lives, writes and cursor moves are not shown one by one: the screen goes to
  // its sink once, as the last one ends. A screen event of many texts (an entry's line)
  // reaches the sink as one. Key reads, pauses and Flush show the screen as ever.
  // The showing may fail as a write does (IoFailureStop), so the end may throw; when a
  // stop or a break already ends the program, nothing more is shown.
  class ShowAfter {
   public:
    explicit ShowAfter(Console& console)
        : console_(console), exceptions_(std::uncaught_exceptions()) {
      ++console_.show_holds_;
    }
    ~ShowAfter() noexcept(false) {
      --console_.show_holds_;
      if (std::uncaught_exceptions() == exceptions_) console_.MaybeShow();
    }
    ShowAfter(const ShowAfter&) = delete;
    ShowAfter& operator=(const ShowAfter&) = delete;

   private:
    Console& console_;
    const int exceptions_;  // those in flight when it began
  };

 private:
  [[noreturn]] void Break();
  void MaybeShow();
  void ShowNow();
  // The next key, break checked first; the LF of a CR LF pair is passed over.
  int NextKey();
  // Reads the rest of an escape sequence whose ESC has been read; yields the key to act
  // on after it, or 0 when the sequence was swallowed whole.
  int SwallowEscape();
  // Reads the rest of a control string (ESC ] and its kind) up to its BEL or ESC \;
  // yields 0, or the control key that cut it short, to act on.
  int SwallowControlString();

  ScreenModel screen_;
  ScreenSink* sink_;
  KeyInput* input_;
  bool finished_ = false;
  bool after_cr_ = false;     // the last key was the CR of an Enter
  bool break_taken_ = false;  // a break has been acted on: the program is ending
  int show_holds_ = 0;        // the ShowAfter that live
};

}  // namespace loftwick
