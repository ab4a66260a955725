#include "platform/key_input_posix.h"

#include <errno.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace loftwick {
namespace {

constexpr int kEscape = 27;
constexpr int kEscapeWaitMs = 30;
constexpr size_t kChunk = 4096;

}  // namespace

FdKeyInput::FdKeyInput(int fd, bool terminal, bool utf8, const BreakSignals& signals)
    : fd_(fd), terminal_(terminal), utf8_(utf8), signals_(signals) {}

int FdKeyInput::ReadKey() {
  if (lone_escape_) {
    lone_escape_ = false;
    return kEscape;
  }
  for (;;) {
    int byte = NextByte();
    if (byte == kEndOfInput || byte == kScreenLost) return byte;
    // The Escape key alone sends what an escape sequence begins with. It is given as two
    // Escapes, which the console takes as one whole key instead of waiting for the rest
    // of a sequence.
    if (byte == kEscape && terminal_ && !MoreFollowSoon()) lone_escape_ = true;
    if (!utf8_) return byte;
    int key = decoder_.Feed(static_cast<uint8_t>(byte));
    if (key != Utf8ToCp437::kNothing) return key;
  }
}

int FdKeyInput::KeyWithin(int milliseconds) {
  if (!terminal_) return kEndOfInput;
  if (lone_escape_ || position_ < buffer_.size()) return ReadKey();
  pollfd request{fd_, POLLIN, 0};
  const int ready = poll(&request, 1, milliseconds);
  if (ready > 0) return ReadKey();
  if (ready < 0 && errno == EINTR && !BreakPending() && ScreenLosses() != losses_seen_) {
    losses_seen_ = ScreenLosses();
    return kScreenLost;
  }
  return kNoKey;  // the time is up, or a signal came: a break is the caller's to act on
}

void FdKeyInput::DropPendingKeys() {
  buffer_.clear();
  position_ = 0;
  lone_escape_ = false;
  if (terminal_) tcflush(fd_, TCIFLUSH);
}

int FdKeyInput::BreakExitCode() {
  int signal_number = signals_.Pending();
  return signal_number == 0 ? kBreakExitCode : BreakExitCodeOf(signal_number);
}

int FdKeyInput::NextByte() {
  if (position_ < buffer_.size()) return static_cast<unsigned char>(buffer_[position_++]);
  int filled = Fill();
  return filled == 0 ? static_cast<unsigned char>(buffer_[position_++]) : filled;
}

int FdKeyInput::Fill() {
  buffer_.resize(kChunk);
  position_ = 0;
  for (;;) {
    ssize_t got = read(fd_, buffer_.data(), kChunk);
    if (got > 0) {
      buffer_.resize(static_cast<size_t>(got));
      return 0;
    }
    buffer_.clear();
    if (got < 0 && errno == EINTR && !BreakPending()) {
      // Continued after a stop, or the window resized: the screen is to be drawn again.
      if (terminal_ && ScreenLosses() != losses_seen_) {
        losses_seen_ = ScreenLosses();
        return kScreenLost;
      }
      continue;  // another signal that is not a break
    }
    return kEndOfInput;  // the end of the input, a read error, or a break to act on
  }
}

bool FdKeyInput::MoreFollowSoon() {
  if (position_ < buffer_.size()) return true;
  pollfd request{fd_, POLLIN, 0};
  return poll(&request, 1, kEscapeWaitMs) > 0;
}

}  // namespace loftwick
