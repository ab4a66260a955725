#include "platform/terminal_posix.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/dos_error.h"
#include "platform/failure_places.h"

namespace loftwick {
namespace {

constexpr FailurePlace kPlace{platform_place::kSegment, 0x0CFF};

// A pipe whose ends are closed with the test.
struct Pipe {
  Pipe() { EXPECT_EQ(pipe(fds), 0); }
  ~Pipe() {
    for (int fd : fds) {
      if (fd >= 0) close(fd);
    }
  }
  void CloseReadEnd() {
    close(fds[0]);
    fds[0] = -1;
  }
  std::string Drain() {
    std::string got(4096, '\0');
    ssize_t n = read(fds[0], got.data(), got.size());
    got.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return got;
  }
  int fds[2] = {-1, -1};
};

// A pseudo-terminal: the program's side (slave) and the user's (master).
struct PseudoTerminal {
  PseudoTerminal() {
    master = posix_openpt(O_RDWR | O_NOCTTY);
    EXPECT_GE(master, 0);
    EXPECT_EQ(grantpt(master), 0);
    EXPECT_EQ(unlockpt(master), 0);
    slave = open(ptsname(master), O_RDWR | O_NOCTTY);
    EXPECT_GE(slave, 0);
  }
  ~PseudoTerminal() {
    close(slave);
    close(master);
  }
  termios Mode() const {
    termios mode{};
    tcgetattr(slave, &mode);
    return mode;
  }
  int master = -1;
  int slave = -1;
};

TEST(FdOutput, WritesEveryByte) {
  Pipe pipe;
  FdOutput out(pipe.fds[1], kPlace);
  out.Put("LOFTWICK ");
  out.Put(std::string("\0v3.1", 5));
  EXPECT_EQ(pipe.Drain(), std::string("LOFTWICK \0v3.1", 14));
}

TEST(FdOutput, FailedWriteIsTheFailureStopAndThenTheOutputIsDead) {
  struct Case {
    const char* name;
    int code;
  };
  const Case cases[] = {{"closed pipe", kDosAccessDenied}, {"full device", kDosDiskFull}};
  signal(SIGPIPE, SIG_IGN);
  for (const Case& c : cases) {
    Pipe pipe;
    int fd = -1;
    if (c.code == kDosAccessDenied) {
      pipe.CloseReadEnd();
      fd = pipe.fds[1];
    } else {
      fd = open("/dev/full", O_WRONLY);
      ASSERT_GE(fd, 0) << "/dev/full";
    }
    FdOutput out(fd, kPlace);
    try {
      out.Put("screen");
      FAIL() << c.name << ": no failure";
    } catch (const IoFailureStop& stop) {
      EXPECT_EQ(stop.code, c.code) << c.name;
      EXPECT_EQ(stop.place.segment, platform_place::kSegment) << c.name;
      EXPECT_EQ(stop.place.offset, 0x0CFF) << c.name;
      EXPECT_EQ(stop.operation, "write") << c.name;
      EXPECT_EQ(stop.path, "standard output") << c.name;
      EXPECT_FALSE(stop.os_message.empty()) << c.name;
    }
    EXPECT_NO_THROW(out.Put("last words")) << c.name;
    if (c.code == kDosDiskFull) close(fd);
  }
}

// Fills a pipe until it takes nothing more; its write end waits again afterwards.
void FillPipe(int write_fd) {
  const int flags = fcntl(write_fd, F_GETFL);
  fcntl(write_fd, F_SETFL, flags | O_NONBLOCK);
  const std::string block(65536, 'x');
  while (write(write_fd, block.data(), block.size()) > 0) {
  }
  fcntl(write_fd, F_SETFL, flags);
}

// A pipe nobody reads: a signal pending before a write, or coming while the write waits,
// ends the output with the signal's exit code instead of waiting on; then it is dead.
TEST(FdOutput, APendingSignalGivesUpAnOutputThatTakesNothing) {
  for (const bool while_waiting : {false, true}) {
    SCOPED_TRACE(while_waiting ? "signal while the write waits" : "signal pending before");
    Pipe pipe;
    FillPipe(pipe.fds[1]);
    BreakSignals signals;
    FdOutput out(pipe.fds[1], kPlace, &signals);
    std::thread sender;
    if (while_waiting) {
      const pthread_t writer = pthread_self();
      sender = std::thread([writer] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        pthread_kill(writer, SIGTERM);
      });
    } else {
      raise(SIGTERM);
    }
    try {
      out.Put("a screen row");
      ADD_FAILURE() << "the write did not end";
    } catch (const KeyboardBreak& stop) {
      EXPECT_EQ(stop.exit_code, 128 + SIGTERM);
    }
    if (sender.joinable()) sender.join();
    EXPECT_TRUE(out.given_up());
    EXPECT_NO_THROW(out.Put("last words"));
  }
}

// With a signal pending, what the output can take at once is still written: the last
// screen reaches a reader that keeps up.
TEST(FdOutput, APendingSignalStillWritesWhatTheOutputTakesAtOnce) {
  Pipe pipe;
  BreakSignals signals;
  FdOutput out(pipe.fds[1], kPlace, &signals);
  raise(SIGINT);
  out.Put("last screen");
  EXPECT_FALSE(out.given_up());
  EXPECT_EQ(pipe.Drain(), "last screen");
}

TEST(RawTerminalMode, TakesKeysOneByOneWithoutEchoAndGivesTheModeBack) {
  PseudoTerminal pty;
  termios before = pty.Mode();
  {
    RawTerminalMode raw(pty.slave, -1);
    termios mode = pty.Mode();
    EXPECT_FALSE(mode.c_lflag & ICANON);
    EXPECT_FALSE(mode.c_lflag & ECHO);
    EXPECT_TRUE(mode.c_lflag & ISIG) << "Ctrl-C must still raise SIGINT";
    EXPECT_FALSE(mode.c_iflag & ICRNL);
    EXPECT_EQ(mode.c_cc[VMIN], 1);
  }
  termios after = pty.Mode();
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
}

// Ctrl-Z in a child process: while it is stopped the terminal is as it was found and the
// cursor has been put below the screen; once continued, the console's mode is back and
// the continue is counted.
TEST(RawTerminalMode, AStopGivesTheTerminalBackAndAContinueTakesItAgain) {
  for (const bool keys_from_terminal : {true, false}) {
    SCOPED_TRACE(keys_from_terminal ? "keys from the terminal" : "keys from a pipe");
    PseudoTerminal pty;
    Pipe keys;
    Pipe screen;
    const int input = keys_from_terminal ? pty.slave : keys.fds[0];
    const termios found = pty.Mode();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // A group of its own whose parent is outside it: a stop of an orphaned group would
      // be dropped.
      setpgid(0, 0);
      RawTerminalMode raw(input, screen.fds[1]);
      const int before = ScreenLosses();
      raise(SIGTSTP);
      termios mode{};
      tcgetattr(pty.slave, &mode);
      const bool raw_again = !keys_from_terminal || (mode.c_lflag & (ICANON | ECHO)) == 0;
      _exit(raw_again && ScreenLosses() == before + 1 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, WUNTRACED), child);
    ASSERT_TRUE(WIFSTOPPED(status)) << "the child did not stop";
    const termios while_stopped = pty.Mode();
    EXPECT_EQ(while_stopped.c_lflag, found.c_lflag);
    EXPECT_EQ(while_stopped.c_iflag, found.c_iflag);
    EXPECT_EQ(screen.Drain(), "\x1b[0m\x1b[25;1H\r\n");
    kill(child, SIGCONT);
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the mode or the count is wrong after the continue";
  }
}

TEST(RawTerminalMode, AResizedWindowCountsAsAScreenLostOnlyWhileTheModeIsOn) {
  PseudoTerminal pty;
  const int before = ScreenLosses();
  {
    RawTerminalMode raw(pty.slave, -1);
    raise(SIGWINCH);
    EXPECT_EQ(ScreenLosses(), before + 1);
  }
  raise(SIGWINCH);  // the default action again: nothing happens
  EXPECT_EQ(ScreenLosses(), before + 1);
}

TEST(RawTerminalMode, LeavesWhatIsNoTerminalAlone) {
  Pipe pipe;
  RawTerminalMode raw(pipe.fds[0], -1);
  raw.Restore();
  raw.Restore();
}

TEST(BreakSignals, NoteTheFirstSignalAndItsExitCode) {
  struct Case {
    int first, second;
    int exit_code;
  };
  const Case cases[] = {{SIGINT, SIGTERM, 255}, {SIGTERM, SIGINT, 143}, {SIGHUP, 0, 129}};
  for (const Case& c : cases) {
    BreakSignals signals;
    EXPECT_EQ(signals.Pending(), 0);
    raise(c.first);
    if (c.second != 0) raise(c.second);
    EXPECT_EQ(signals.Pending(), c.first);
    EXPECT_EQ(BreakExitCodeOf(signals.Pending()), c.exit_code);
  }
}

TEST(BreakSignals, RestoreGivesBackTheDefaultActions) {
  { BreakSignals signals; }
  struct sigaction action {};
  sigaction(SIGINT, nullptr, &action);
  EXPECT_EQ(action.sa_handler, SIG_DFL);
  sigaction(SIGPIPE, nullptr, &action);
  EXPECT_EQ(action.sa_handler, SIG_IGN) << "a closed output stays a write error";
  sigaction(SIGXFSZ, nullptr, &action);
  EXPECT_EQ(action.sa_handler, SIG_IGN) << "a file-size limit stays a write error (101)";
}

}  // namespace
}  // namespace loftwick
