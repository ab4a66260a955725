#include "platform/terminal_sink.h"

#include <string>
#include <utility>

namespace loftwick {
namespace {

constexpr char kResetAndClear[] = "\x1b[0m\x1b[2J\x1b[H";
// From column 1 of row 25 one row down. A cursor-down stops at the terminal's last row,
// so on a terminal of just 25 rows the last screen stays whole and the shell's prompt
// takes the empty row 25; a line end scrolls, so it is used when row 25 holds text.
constexpr char kLeaveBelowEmptyRow[] = "\x1b[0m\x1b[25;1H\x1b[B";
constexpr char kLeaveBelowText[] = "\x1b[0m\x1b[25;1H\r\n";

}  // namespace

TerminalSink::TerminalSink(ConsoleOutput& out, bool utf8, std::function<int64_t()> now_ms,
                           std::function<int()> losses)
    : out_(out),
      utf8_(utf8),
      now_ms_(std::move(now_ms)),
      losses_(std::move(losses)),
      losses_drawn_(losses_()) {}

void TerminalSink::Show(const ScreenModel& screen) {
  if (shown_ && now_ms_() - last_draw_ms_ < kRedrawIntervalMs) return;
  Draw(screen);
}

void TerminalSink::ShowNow(const ScreenModel& screen) {
  Draw(screen);
}

void TerminalSink::Finish(const ScreenModel& screen) {
  Draw(screen);
  out_.Put(screen.RowTextTrimmed(kScreenRows).empty() ? kLeaveBelowEmptyRow : kLeaveBelowText);
}

void TerminalSink::Draw(const ScreenModel& screen) {
  if (const int losses = losses_(); losses != losses_drawn_) {
    losses_drawn_ = losses;
    shown_.reset();  // what the terminal shows is no longer known
  }
  TerminalFrame frame = FrameOf(screen);
  std::string bytes;
  if (!shown_) bytes = kResetAndClear;
  bytes += RenderUpdate(shown_ ? &*shown_ : nullptr, frame, utf8_);
  last_draw_ms_ = now_ms_();
  shown_ = frame;
  if (!bytes.empty()) out_.Put(bytes);
}

}  // namespace loftwick
