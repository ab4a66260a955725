#include "platform/terminal_posix.h"

#include <errno.h>
#include <signal.h>
#include <string.h>
#include <termios.h>
#include <unistd.h>

#include <string>

#include "platform/dos_error.h"

namespace loftwick {
namespace {

// A signal handler can only reach the program through a variable of static storage; this
// is the one such variable, read only through BreakSignals.
volatile sig_atomic_t pending_signal = 0;

void NoteSignal(int signal_number) {
  if (pending_signal == 0) pending_signal = signal_number;
}

constexpr int kBreakSignals[] = {SIGINT, SIGTERM, SIGHUP};

void SetAction(int signal_number, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a blocked read returns with EINTR
  sigaction(signal_number, &action, nullptr);
}

}  // namespace

bool IsTerminal(int fd) {
  return isatty(fd) == 1;
}

void FdOutput::Put(std::string_view bytes) {
  while (!dead_ && !bytes.empty()) {
    ssize_t written = write(fd_, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;  // a signal came; its break waits its turn
    if (written < 0 && (errno == ENOSPC || errno == EFBIG || errno == EDQUOT)) {
      Fail(kDosDiskFull, errno);
    }
    if (written < 0) Fail(kDosAccessDenied, errno);
    if (written == 0) Fail(kDosDiskFull, 0);
    bytes.remove_prefix(static_cast<size_t>(written));
  }
}

void FdOutput::Fail(int code, int os_error) {
  dead_ = true;
  std::string message = os_error != 0 ? strerror(os_error) : "nothing was written";
  throw IoFailureStop{code, place_, "standard output", "write", message};
}

RawTerminalMode::RawTerminalMode(int fd) : fd_(fd) {
  auto saved = std::make_unique<termios>();
  if (tcgetattr(fd_, saved.get()) != 0) return;  // not a terminal: nothing to change
  termios raw = *saved;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
  raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  if (tcsetattr(fd_, TCSANOW, &raw) == 0) saved_ = std::move(saved);  // keys typed ahead stay
}

RawTerminalMode::~RawTerminalMode() {
  Restore();
}

void RawTerminalMode::Restore() {
  if (!saved_) return;
  tcsetattr(fd_, TCSADRAIN, saved_.get());
  saved_.reset();
}

BreakSignals::BreakSignals() {
  pending_signal = 0;
  for (int signal_number : kBreakSignals) SetAction(signal_number, NoteSignal);
  // A closed output and a file-size limit are write errors to report (5, 101), not
  // signals that kill the program before the terminal is given back.
  SetAction(SIGPIPE, SIG_IGN);
  SetAction(SIGXFSZ, SIG_IGN);
  active_ = true;
}

int BreakSignals::Pending() const {
  return pending_signal;
}

void BreakSignals::Restore() {
  if (!active_) return;
  active_ = false;
  for (int signal_number : kBreakSignals) SetAction(signal_number, SIG_DFL);
}

int BreakExitCodeOf(int signal_number) {
  return signal_number == SIGINT ? kBreakExitCode : 128 + signal_number;
}

}  // namespace loftwick
