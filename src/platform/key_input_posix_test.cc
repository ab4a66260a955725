/*
 * Runs FdKeyInput on real descriptors, with pipes for redirected input and a pseudo-terminal for a
 * keyboard. A test sets up its BreakSignals and descriptor before the reader, which borrows both
 * and closes neither. Bytes written at the far end come back as key codes, which are compared with
 * those expected.
 */
#include "platform/key_input_posix.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace loftwick {
namespace {

struct Pipe {
  Pipe() { EXPECT_EQ(pipe(fds), 0); }
  ~Pipe() {
    CloseWriteEnd();
    close(fds[0]);
  }
  void Write(const std::string& bytes) {
    // The same thread writes first and reads later, so the bytes must fit in the pipe's own
    // buffer, or this write would block for good.
    EXPECT_EQ(write(fds[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  void CloseWriteEnd() {
    if (fds[1] >= 0) close(fds[1]);
    // The -1 marks the end as closed, so the destructor does not close the descriptor twice.
    fds[1] = -1;
  }
  int fds[2] = {-1, -1};
};

std::vector<int> ReadAll(KeyInput& keys) {
  std::vector<int> got;
  // On a pipe the write end must be closed beforehand, or the last ReadKey blocks instead of
  // giving kEndOfInput.
  for (int key = keys.ReadKey(); key != kEndOfInput; key = keys.ReadKey()) got.push_back(key);
  return got;
}

TEST(FdKeyInput, PipedInputGivesItsBytesThenTheEnd) {
  struct Case {
    const char* name;
    bool utf8;
    std::string input;
    std::vector<int> keys;
  };
  // In the UTF-8 row C3 A9 gives the single key 0x82, as ReadKey reads on while the decoder has
  // nothing to give. The Escape ending the first row comes once, because only a terminal's is
  // doubled.
  const Case cases[] = {
      {"bytes as they are", false, "Q\r\n\xe9\x1b", {'Q', '\r', '\n', 0xE9, 27}},
      {"utf-8 typed", true, "caf\xc3\xa9\r", {'c', 'a', 'f', 0x82, '\r'}},
      {"empty", false, "", {}},
  };
  for (const Case& c : cases) {
    BreakSignals signals;
    Pipe pipe;
    pipe.Write(c.input);
    pipe.CloseWriteEnd();
    FdKeyInput keys(pipe.fds[0], false, c.utf8, signals);
    EXPECT_EQ(ReadAll(keys), c.keys) << c.name;
    EXPECT_EQ(keys.ReadKey(), kEndOfInput) << c.name << ": the end stays the end";
    EXPECT_FALSE(keys.BreakPending()) << c.name;
  }
}

TEST(FdKeyInput, BreakSignalEndsABlockedRead) {
  struct Case {
    int signal_number;
    int exit_code;
  };
  // For SIGTERM the code is 128 + 15 = 143; SIGINT gives 255, not 130.
  for (const Case& c : {Case{SIGINT, 255}, Case{SIGTERM, 143}}) {
    BreakSignals signals;
    Pipe pipe;  // nothing is ever written: the read blocks
    FdKeyInput keys(pipe.fds[0], false, false, signals);
    pthread_t reader = pthread_self();
    std::thread sender([reader, &c] {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      // Aimed at the reading thread, since its read must be the call that fails with EINTR; the
      // pause before it lets that read block.
      pthread_kill(reader, c.signal_number);
    });
    EXPECT_EQ(keys.ReadKey(), kEndOfInput);
    sender.join();
    EXPECT_TRUE(keys.BreakPending());
    EXPECT_EQ(keys.BreakExitCode(), c.exit_code);
  }
}

struct PseudoTerminal {
  PseudoTerminal() {
    // O_NOCTTY keeps the pair from becoming the controlling terminal of the test process.
    master = posix_openpt(O_RDWR | O_NOCTTY);
    EXPECT_EQ(grantpt(master), 0);
    EXPECT_EQ(unlockpt(master), 0);
    slave = open(ptsname(master), O_RDWR | O_NOCTTY);
    EXPECT_GE(slave, 0);
  }
  ~PseudoTerminal() {
    close(slave);
    close(master);
  }
  void Type(const std::string& bytes) {
    EXPECT_EQ(write(master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  int master = -1;
  int slave = -1;
};

TEST(FdKeyInput, TerminalKeys) {
  struct Case {
    const char* name;
    std::string typed;
    std::vector<int> keys;
  };
  const Case cases[] = {
      {"letters and enter", "ab\r", {'a', 'b', '\r'}},
      {"an arrow key comes whole", "\x1b[A", {27, '[', 'A'}},
      {"a lone escape is given twice", "\x1b", {27, 27}},
      {"utf-8 typed", "\xe2\x96\x91", {0xB0}},
  };
  for (const Case& c : cases) {
    BreakSignals signals;
    PseudoTerminal pty;
    // Raw mode comes before the typing: in line mode "ab" would be held back until a line end.
    RawTerminalMode raw(pty.slave, -1);
    FdKeyInput keys(pty.slave, true, true, signals);
    pty.Type(c.typed);
    // Counts keys instead of reading to the end, which a terminal does not reach while its master
    // is open.
    std::vector<int> got;
    while (got.size() < c.keys.size()) got.push_back(keys.ReadKey());
    EXPECT_EQ(got, c.keys) << c.name;
  }
}

// While a run goes on a terminal is watched for a key for a while; a pipe is not, its
// bytes being the answers of the prompts to come.
TEST(FdKeyInput, KeyWithinWatchesATerminalOnly) {
  BreakSignals signals;
  PseudoTerminal pty;
  RawTerminalMode raw(pty.slave, -1);
  FdKeyInput keys(pty.slave, true, false, signals);
  EXPECT_EQ(keys.KeyWithin(10), kNoKey);
  pty.Type(" x");
  // The 5000 ms is only a limit: poll returns once the bytes are there.
  EXPECT_EQ(keys.KeyWithin(5000), ' ');
  EXPECT_EQ(keys.KeyWithin(0), 'x');  // typed ahead: no wait
  EXPECT_EQ(keys.KeyWithin(0), kNoKey);

  Pipe pipe;
  pipe.Write("q");
  FdKeyInput piped(pipe.fds[0], false, false, signals);
  // Here kEndOfInput means "not watched"; the q is still in the pipe for ReadKey.
  EXPECT_EQ(piped.KeyWithin(10), kEndOfInput);
  EXPECT_EQ(piped.ReadKey(), 'q');
}

TEST(FdKeyInput, DropPendingKeysDiscardsWhatWasTypedAhead) {
  BreakSignals signals;
  PseudoTerminal pty;
  RawTerminalMode raw(pty.slave, -1);
  FdKeyInput keys(pty.slave, true, false, signals);
  pty.Type("xyz");
  EXPECT_EQ(keys.ReadKey(), 'x');
  // Lets the rest of the typing arrive, so that the drop meets it in buffer_ or in the terminal's
  // queue.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  keys.DropPendingKeys();
  pty.Type("k");
  EXPECT_EQ(keys.ReadKey(), 'k');
}

}  // namespace
}  // namespace loftwick
