#include "platform/process_console.h"

#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/failure_places.h"
#include "platform/terminal_sink.h"
#include "platform/transcript_sink.h"

namespace loftwick {
namespace {

constexpr int kStandardInput = 0;
constexpr int kStandardOutput = 1;

bool NamesUtf8(std::string_view locale) {
  std::string lower;
  for (char ch : locale) {
    if (ch != '-') lower.push_back(static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch + 32 : ch));
  }
  return lower.find(".utf8") != std::string::npos || lower == "utf8";
}

bool LocaleFromEnvironmentIsUtf8() {
  return LocaleIsUtf8(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG"));
}

}  // namespace

bool LocaleIsUtf8(const char* lc_all, const char* lc_ctype, const char* lang) {
  for (const char* setting : {lc_all, lc_ctype, lang}) {
    if (setting != nullptr && *setting != '\0') return NamesUtf8(setting);
  }
  return false;
}

ProcessConsole::ProcessConsole(Clock& clock)
    : is_terminal_(IsTerminal(kStandardOutput)),
      utf8_(LocaleFromEnvironmentIsUtf8()),
      keys_typed_(IsTerminal(kStandardInput)),
      raw_mode_(kStandardInput, is_terminal_ ? kStandardOutput : -1),
      output_(kStandardOutput,
              is_terminal_ ? platform_place::kTerminalWrite : platform_place::kTranscriptWrite,
              &signals_),
      keys_(kStandardInput, keys_typed_, utf8_, signals_) {
  // The screen goes out at most every so many milliseconds, as the clock's tick counts
  // them: the clock is looked at for every row.
  auto now_ms = [&clock] { return clock.CoarseMilliseconds(); };
  if (is_terminal_) {
    sink_ = std::make_unique<TerminalSink>(output_, utf8_, now_ms, ScreenLosses);
    console_ = std::make_unique<Console>(sink_.get(), &keys_);
  } else {
    auto transcript = std::make_unique<TranscriptSink>(output_, utf8_, now_ms);
    console_ = std::make_unique<Console>(transcript.get(), &keys_);
    console_->screen().SetRowListener(transcript.get());
    sink_ = std::move(transcript);
  }
}

ProcessConsole::~ProcessConsole() {
  Finish();
}

void ProcessConsole::Finish() {
  if (finished_) return;
  finished_ = true;
  try {
    console_->Finish();
  } catch (const IoFailureStop&) {
    // The output has gone; what is left to do is give the terminal back.
  } catch (const KeyboardBreak&) {
    // A signal came while the output could take nothing: it is given up.
  }
  raw_mode_.Restore();
  signals_.Restore();
}

}  // namespace loftwick
