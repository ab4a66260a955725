// Shows the screen model on a terminal: the first drawing clears the terminal, later ones
// send only what changed (terminal_renderer.h). A long run writes many small pieces of
// text; they are drawn at most every kRedrawIntervalMs unless a key read, a pause or the
// program's end asks for the screen now. After the program was stopped and continued, or
// the window was resized, the next drawing clears the terminal and draws the whole screen
// again.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "platform/console.h"
#include "platform/console_output.h"
#include "platform/terminal_renderer.h"

namespace loftwick {

class TerminalSink : public ScreenSink {
 public:
  static constexpr int64_t kRedrawIntervalMs = 30;

  // `now_ms` reads a steady clock in milliseconds; `losses` counts the times what the
  // terminal shows was lost (ScreenLosses).
  TerminalSink(
      ConsoleOutput& out, bool utf8, std::function<int64_t()> now_ms,
      std::function<int()> losses = [] { return 0; });

  void Show(const ScreenModel& screen) override;
  void ShowNow(const ScreenModel& screen) override;
  // The last screen stays; colours are reset and the cursor goes to the start of the line
  // below row 25, so that the shell's prompt comes below it. On a terminal of 25 rows an
  // empty row 25 takes the prompt instead, so the title is not scrolled away.
  void Finish(const ScreenModel& screen) override;

 private:
  void Draw(const ScreenModel& screen);

  ConsoleOutput& out_;
  bool utf8_;
  std::function<int64_t()> now_ms_;
  std::function<int()> losses_;
  int losses_drawn_;                    // the count when the terminal last showed the whole screen
  std::optional<TerminalFrame> shown_;  // what the terminal shows; none before the first draw
  int64_t last_draw_ms_ = 0;
};

}  // namespace loftwick
