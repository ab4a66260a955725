// The console as plain text, for a standard output that is not a terminal (a file, a
// pipe, cron's mail): each screen row is written as one line as it is finished
// (ScreenModel's RowListener), its trailing blanks removed. No escape sequence is ever
// written: every byte shows as its code page 437 glyph in UTF-8, or, when the locale is
// not UTF-8, printable ASCII as it is and "?" for the rest.
#pragma once

#include <string_view>

#include "platform/console.h"
#include "platform/console_output.h"

namespace loftwick {

class TranscriptSink : public ScreenSink, public RowListener {
 public:
  TranscriptSink(ConsoleOutput& out, bool utf8) : out_(out), utf8_(utf8) {}

  void RowFinished(std::string_view row_text, bool explicit_end) override;
  // Rows are written as they are finished; nothing is drawn.
  void Show(const ScreenModel&) override {}
  void Finish(const ScreenModel&) override {}

 private:
  ConsoleOutput& out_;
  bool utf8_;
};

}  // namespace loftwick
