#include "platform/console.h"

#include "platform/text_lines.h"

namespace loftwick {
namespace {

constexpr int kCtrlC = 3;
constexpr int kBackspace = 8;
constexpr int kDelete = 127;
constexpr int kEscape = 27;
constexpr int kBell = 7;

bool IsEnter(int key) {
  return key == '\r' || key == '\n';
}
bool IsBackspace(int key) {
  return key == kBackspace || key == kDelete;
}

// ESC ] (operating system command), ESC P (device control), ESC X, ESC ^ and ESC _: a
// string follows, up to BEL or ESC \.
bool IntroducesControlString(int key) {
  return key == ']' || key == 'P' || key == 'X' || key == '^' || key == '_';
}

}  // namespace

Console::Console(ScreenSink* sink, KeyInput* input) : sink_(sink), input_(input) {}

void Console::Clear() {
  CheckBreak();
  screen_.Clear();
  MaybeShow();
}

void Console::SetCursor(int column, int row) {
  CheckBreak();
  screen_.SetCursor(column, row);
  MaybeShow();
}

void Console::SetColour(uint8_t attr) {
  screen_.SetColour(attr);
}

void Console::Write(std::string_view text) {
  CheckBreak();
  screen_.Write(text);
  MaybeShow();
}

void Console::WriteLine(std::string_view text) {
  CheckBreak();
  screen_.Write(text);
  screen_.LineEnd();
  MaybeShow();
}

void Console::WriteNumber(long value) {
  Write(std::to_string(value));
}

void Console::LineEnd() {
  CheckBreak();
  screen_.LineEnd();
  MaybeShow();
}

std::string Console::ReadLine() {
  CheckBreak();
  ShowNow();
  std::string answer;
  for (;;) {
    int key = NextKey();
    if (key == kEscape) key = SwallowEscape();
    if (key == kCtrlC) Break();
    if (IsEnter(key)) break;
    if (IsBackspace(key)) {
      if (answer.empty()) continue;
      answer.pop_back();
      screen_.EraseBack();
    } else if (key >= ' ' && answer.size() < kMaxTextLength) {
      // Other control keys (Tab, a lone Escape, NUL) have no meaning in an answer.
      answer.push_back(static_cast<char>(key));
      screen_.Write(answer.substr(answer.size() - 1));
    } else {
      continue;
    }
    ShowNow();
  }
  screen_.LineEnd();
  ShowNow();
  return answer;
}

void Console::WaitKey() {
  CheckBreak();
  ShowNow();
  int key = NextKey();
  if (key == kEscape) key = SwallowEscape();
  if (key == kCtrlC) Break();
}

int Console::KeyWithin(int milliseconds) {
  CheckBreak();
  ShowNow();
  if (input_ == nullptr) return kEndOfInput;
  const int key = input_->KeyWithin(milliseconds);
  CheckBreak();
  if (key == kScreenLost) ShowNow();
  if (key == kCtrlC) Break();
  return key;
}

void Console::Flush() {
  ShowNow();
}

void Console::Finish() {
  if (finished_) return;
  finished_ = true;
  screen_.FinishPendingRows();
  if (sink_ != nullptr) sink_->Finish(screen_);
}

void Console::CheckBreak() {
  if (!break_taken_ && input_ != nullptr && input_->BreakPending()) Break();
}

void Console::Break() {
  break_taken_ = true;
  int exit_code = kBreakExitCode;
  if (input_ != nullptr) {
    exit_code = input_->BreakExitCode();
    input_->DropPendingKeys();
  }
  // A signal that asks the program to end (SIGTERM, SIGHUP) is no keyboard break: the
  // screen is left as it stands.
  if (exit_code == kBreakExitCode) {
    screen_.Write("^C");
    screen_.LineEnd();
  }
  ShowNow();
  throw KeyboardBreak{exit_code};
}

void Console::MaybeShow() {
  if (show_holds_ == 0 && sink_ != nullptr) sink_->Show(screen_);
}

void Console::ShowNow() {
  if (sink_ != nullptr) sink_->ShowNow(screen_);
}

int Console::NextKey() {
  for (;;) {
    CheckBreak();
    if (input_ == nullptr) Break();
    int key = input_->ReadKey();
    CheckBreak();
    if (key == kEndOfInput) Break();
    if (key == kScreenLost) {
      ShowNow();
      continue;
    }
    // Piped input ends its lines with CR LF; the pair is one Enter.
    bool second_of_pair = after_cr_ && key == '\n';
    after_cr_ = key == '\r';
    if (!second_of_pair) return key;
  }
}

int Console::SwallowEscape() {
  int key = NextKey();
  if (key == '[') {
    // A control sequence: parameter and intermediate bytes, then its final byte.
    do key = NextKey();
    while (key >= 0x20 && key < 0x40);
  } else if (key == 'O') {
    key = NextKey();  // the one byte of a keypad or function key
  } else if (IntroducesControlString(key)) {
    return SwallowControlString();
  } else {
    // Intermediate bytes (ESC ( B, ESC # 8), then the final byte.
    while (key >= 0x20 && key < 0x30) key = NextKey();
  }
  // What ends the sequence is swallowed with it: a final byte, the key of an Alt
  // combination, a second ESC. A control key there (Enter, Backspace, Ctrl-C) is acted on.
  if (key >= ' ' || key == kEscape) return 0;
  return key;
}

int Console::SwallowControlString() {
  for (;;) {
    const int key = NextKey();
    if (key == kBell) return 0;
    if (key == kEscape) {
      NextKey();  // the backslash of ESC \, or whatever cut the string short
      return 0;
    }
    // Enter, Backspace or Ctrl-C in the middle: the string was no sequence of the
    // terminal's, and the key is acted on.
    if (key < ' ') return key;
  }
}

}  // namespace loftwick
