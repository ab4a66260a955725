#include "platform/terminal_posix.h"

#include <errno.h>
#include <limits.h>
#include <poll.h>
#include <signal.h>
#include <string.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "platform/dos_error.h"

namespace loftwick {
namespace {

// A signal handler can only reach the program through variables of static storage:
// these, read only through BreakSignals, RawTerminalMode and ScreenLosses.
volatile sig_atomic_t pending_signal = 0;

void NoteSignal(int signal_number) {
  if (pending_signal == 0) pending_signal = signal_number;
}

// What a stop (Ctrl-Z) and the continue after it need: the terminal's modes, with and
// without the console's changes, and where the screen is drawn. Written only while their
// handlers are not installed.
struct JobControlState {
  int input_fd = -1;
  int screen_fd = -1;  // -1 when the screen is not drawn on the terminal
  termios found{};
  termios raw{};
};
JobControlState job_control;
volatile sig_atomic_t raw_mode_on = 0;
volatile sig_atomic_t screen_losses = 0;

// Colours reset and the cursor below row 25, where the shell reports the stop.
constexpr char kLeaveForTheShell[] = "\x1b[0m\x1b[25;1H\r\n";

constexpr int kBreakSignals[] = {SIGINT, SIGTERM, SIGHUP};

void SetAction(int signal_number, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a blocked read returns with EINTR
  sigaction(signal_number, &action, nullptr);
}

// Ctrl-Z: the terminal is given back as it was found before the program stops, so the
// shell has its own modes, and the cursor goes below the screen.
void OnStopRequest(int) {
  const int saved_errno = errno;
  if (job_control.screen_fd >= 0) {
    (void)!write(job_control.screen_fd, kLeaveForTheShell, sizeof kLeaveForTheShell - 1);
  }
  if (raw_mode_on) tcsetattr(job_control.input_fd, TCSADRAIN, &job_control.found);
  // Stops for real: the default action, with the signal let through for the moment.
  SetAction(SIGTSTP, SIG_DFL);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  sigset_t before;
  sigprocmask(SIG_UNBLOCK, &stop, &before);
  raise(SIGTSTP);
  sigprocmask(SIG_SETMASK, &before, nullptr);
  SetAction(SIGTSTP, OnStopRequest);
  errno = saved_errno;
}

// Continued (fg, or SIGCONT after any stop): the console's modes again; the screen is
// drawn again whole at its next output, since the shell has written over it.
void OnContinue(int) {
  const int saved_errno = errno;
  if (raw_mode_on) tcsetattr(job_control.input_fd, TCSADRAIN, &job_control.raw);
  screen_losses = screen_losses + 1;
  errno = saved_errno;
}

// A resized window may have cut or moved what it showed.
void OnWindowChange(int) {
  screen_losses = screen_losses + 1;
}

void SetTerminalSignals(void (*stop)(int), void (*resume)(int), void (*resize)(int)) {
  SetAction(SIGTSTP, stop);
  SetAction(SIGCONT, resume);
  SetAction(SIGWINCH, resize);
}

}  // namespace

bool IsTerminal(int fd) {
  return isatty(fd) == 1;
}

void FdOutput::Put(std::string_view bytes) {
  while (!dead_ && !bytes.empty()) {
    size_t size = bytes.size();
    const int pending = signals_ != nullptr ? signals_->Pending() : 0;
    if (pending != 0) {
      size = TakesWithoutWaiting(size);
      if (size == 0) {
        dead_ = true;
        given_up_ = true;
        throw KeyboardBreak{BreakExitCodeOf(pending)};
      }
    }
    ssize_t written = write(fd_, bytes.data(), size);
    // A signal came: the loop looks again whether it is one that ends the program.
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && (errno == ENOSPC || errno == EFBIG || errno == EDQUOT)) {
      Fail(kDosDiskFull, errno);
    }
    if (written < 0) Fail(kDosAccessDenied, errno);
    if (written == 0) Fail(kDosDiskFull, 0);
    bytes.remove_prefix(static_cast<size_t>(written));
  }
}

// A pipe that poll reports writable has room for at least one page, and a write of up
// to PIPE_BUF bytes then lands without waiting; a file or a terminal that is writable
// takes such a piece at once as well.
size_t FdOutput::TakesWithoutWaiting(size_t wanted) const {
  pollfd request{fd_, POLLOUT, 0};
  int ready;
  do {
    ready = poll(&request, 1, 0);
  } while (ready < 0 && errno == EINTR);
  if (ready <= 0 || (request.revents & POLLOUT) == 0) return 0;
  return std::min<size_t>(wanted, PIPE_BUF);
}

void FdOutput::Fail(int code, int os_error) {
  dead_ = true;
  std::string message = os_error != 0 ? strerror(os_error) : "nothing was written";
  throw IoFailureStop{code, place_, "standard output", "write", message};
}

RawTerminalMode::RawTerminalMode(int fd, int screen_fd) : fd_(fd) {
  auto saved = std::make_unique<termios>();
  termios raw{};
  if (tcgetattr(fd_, saved.get()) == 0) {
    raw = *saved;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
    raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    if (tcsetattr(fd_, TCSANOW, &raw) != 0) saved.reset();  // TCSANOW: keys typed ahead stay
  } else {
    saved.reset();  // not a terminal: nothing to change
  }
  // Keys from a pipe with the screen on a terminal: the screen still needs the signals.
  if (!saved && screen_fd < 0) return;
  job_control = JobControlState{fd_, screen_fd, saved ? *saved : termios{}, raw};
  raw_mode_on = saved ? 1 : 0;
  SetTerminalSignals(OnStopRequest, OnContinue, OnWindowChange);
  signals_set_ = true;
  saved_ = std::move(saved);
}

RawTerminalMode::~RawTerminalMode() {
  Restore();
}

void RawTerminalMode::Restore() {
  raw_mode_on = 0;
  if (signals_set_) SetTerminalSignals(SIG_DFL, SIG_DFL, SIG_DFL);
  signals_set_ = false;
  if (saved_) tcsetattr(fd_, TCSADRAIN, saved_.get());
  saved_.reset();
}

int ScreenLosses() {
  return screen_losses;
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
