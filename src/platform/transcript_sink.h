// The console as plain text, for a standard output that is not a terminal (a file, a
// pipe, cron's mail): each screen row is written as one line as it is finished
// (ScreenModel's RowListener), its trailing blanks removed. No escape sequence is ever
// written: every byte shows as its code page 437 glyph in UTF-8, or, when the locale is
// not UTF-8, printable ASCII as it is and "?" for the rest.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/console.h"
#include "platform/console_output.h"

namespace loftwick {

class TranscriptSink : public ScreenSink, public RowListener {
 public:
  // `now_ms` reads a steady clock in milliseconds.
  TranscriptSink(ConsoleOutput& out, bool utf8, std::function<int64_t()> now_ms)
      : out_(out), utf8_(utf8), now_ms_(std::move(now_ms)) {}

  void RowFinished(std::string_view row_text, bool explicit_end) override;
  // Rows are gathered as they are finished and written out at most every few tenths of a
  // second during a run, so a long run costs a write per block of lines, not per line;
  // before every key read or pause, and at the end, they are written at once.
  void Show(const ScreenModel&) override;
  void ShowNow(const ScreenModel&) override { WritePending(); }
  void Finish(const ScreenModel&) override { WritePending(); }

 private:
  void WritePending();

  ConsoleOutput& out_;
  bool utf8_;
  std::function<int64_t()> now_ms_;
  std::string pending_;
  std::string writing_;         // the rows being written
  bool rows_unlooked_ = false;  // rows gathered since Show last read the clock
  int64_t last_write_ms_ = 0;
};

}  // namespace loftwick
