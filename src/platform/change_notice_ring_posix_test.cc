#include "platform/change_notice_ring_posix.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/change_notice_pool_posix.h"
#include "platform/change_notice_queue_posix.h"
#include "platform/change_notices_posix.h"
#include "support/forbidden_calls.h"
#include "support/temp_dir.h"

namespace loftwick {
namespace {

// Files watched through a queue whose instance a ring reads, as the kernel gives one.
class NoticeRingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!RingsGiven()) GTEST_SKIP() << "the kernel gives no ring that repeats a read";
  }
  void TearDown() override {
    for (int fd : fds_) close(fd);
  }

  // Whether a ring that repeats a read can be had here (kernel 6.7 on, io_uring allowed).
  static bool RingsGiven() {
    ChangeNoticePool pool;
    NoticeInstance instance = pool.Take();
    return instance.ring() != nullptr;
  }
  int OpenFile(const std::string& name) {
    tmp_.WriteFile(name, "record");
    const int fd = open(tmp_.Path(name).c_str(), O_RDWR | O_CLOEXEC);
    EXPECT_GE(fd, 0) << name;
    fds_.push_back(fd);
    return fd;
  }
  std::shared_ptr<ChangeNoticeQueue> QueueOf(NoticeRingShape shape = {}) {
    pool_ = std::make_shared<ChangeNoticePool>(NoticeReading::kRingWhereGiven, shape);
    return std::make_shared<ChangeNoticeQueue>(pool_);
  }

  TempDir tmp_;
  std::shared_ptr<ChangeNoticePool> pool_;
  std::vector<int> fds_;
};

// A record appended at the end, as the run appends.
bool Append(int fd) {
  iovec piece{const_cast<char*>("appended"), 8};
  return pwritev2(fd, &piece, 1, -1, RWF_APPEND) == 8;
}

struct Change {
  const char* name;
  int rounds;  // how many times in a row it can be made to the file watched
  // Changes the file `path`, open as `fd` in this process; false when it could not.
  std::function<bool(const std::string& path, int fd)> make;
};

// What the run does to a .dir file or the store, and what another program may do: a
// record appended, one rewritten in place with the same bytes, the file renamed over.
std::vector<Change> Changes() {
  return {
      {"an append", 100, [](const std::string&, int fd) { return Append(fd); }},
      {"a rewrite of the same size", 100,
       [](const std::string&, int fd) { return pwrite(fd, "record", 6, 0) == 6; }},
      // Once: the path names another file after it.
      {"a rename over the path", 1,
       [](const std::string& path, int) {
         const std::string other = path + ".new";
         const int made = open(other.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
         if (made < 0) return false;
         close(made);
         return rename(other.c_str(), path.c_str()) == 0;
       }},
  };
}

// The run's own change: the kernel brings its notice into the ring as the call returns,
// so the next look finds it with no system call of its own, and the look after finds
// none.
TEST_F(NoticeRingTest, ALookAfterTheRunsOwnChangeFindsItsNoticeWithNoCall) {
  for (const Change& change : Changes()) {
    const std::string name = std::string("own ") + change.name + ".dir";
    std::shared_ptr<ChangeNoticeQueue> queue = QueueOf();
    ChangeNotices notices(queue);
    const int fd = OpenFile(name);
    ASSERT_TRUE(notices.Watch(fd)) << change.name;
    ASSERT_TRUE(queue->read_through_ring()) << change.name;
    EXPECT_FALSE(notices.ChangedSinceLastLook()) << change.name;
    const int64_t calls = queue->calls();
    for (int round = 0; round < change.rounds; ++round) {
      ASSERT_TRUE(change.make(tmp_.Path(name), fd)) << change.name;
      EXPECT_TRUE(notices.ChangedSinceLastLook()) << change.name << ", round " << round;
      EXPECT_FALSE(notices.ChangedSinceLastLook()) << change.name << ", round " << round;
    }
    EXPECT_EQ(queue->calls(), calls) << change.name;
  }
}

// The same, proved by the kernel: in a child process that may make neither a read nor an
// entry into a ring, a thousand appends are each seen by the look right after.
TEST_F(NoticeRingTest, NoReadAndNoEntryIntoTheRingFollowTheRunsOwnAppend) {
  const int fd = OpenFile("games.dir");
  EXPECT_EXIT(
      {
        std::shared_ptr<ChangeNoticeQueue> queue = QueueOf();
        ChangeNotices notices(queue);
        if (!notices.Watch(fd) || notices.ChangedSinceLastLook()) _exit(1);
        if (!ForbidSystemCalls({ForbiddenCall::Any(SYS_read), ForbiddenCall::Any(SYS_pread64),
                                ForbiddenCall::Any(SYS_io_uring_enter)})) {
          _exit(2);
        }
        for (int round = 0; round < 1000; ++round) {
          if (!Append(fd)) _exit(3);
          if (!notices.ChangedSinceLastLook() || notices.ChangedSinceLastLook()) _exit(4);
        }
        _exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

// What a helper process is asked to do (the number of a change, or kQuit) and what it
// did (kNotYet, kDone or kFailed), in memory both processes share.
struct Mailbox {
  static constexpr int kQuit = 1000;
  static constexpr int kNotYet = 0;
  static constexpr int kDone = 1;
  static constexpr int kFailed = 2;
  std::atomic<int> asked{-1};
  std::atomic<int> told{kNotYet};
};

// Makes each change asked of it to the file it names, as another program, until told to
// quit. It waits in user space, and so does the one who asks.
[[noreturn]] void ChangeAsAsked(Mailbox* mailbox, const std::vector<std::string>& paths) {
  const std::vector<Change> changes = Changes();
  for (;;) {
    int asked;
    while ((asked = mailbox->asked.load()) < 0) {
    }
    if (asked == Mailbox::kQuit) _exit(0);
    const std::string& path = paths[static_cast<size_t>(asked)];
    const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
    const bool made = fd >= 0 && changes[static_cast<size_t>(asked)].make(path, fd);
    if (fd >= 0) close(fd);
    mailbox->asked.store(-1);
    mailbox->told.store(made ? Mailbox::kDone : Mailbox::kFailed);
  }
}

// Another program's change: its wake of the ring's read leaves work for this process
// before its call returns, and the look brings it in. The other program is a process
// made before the ring, asked through shared memory, so that this process need make no
// call between the change and the look (a call would bring the notice in by itself).
TEST_F(NoticeRingTest, AnotherProcesssChangeIsSeenByTheNextLook) {
  const std::vector<Change> changes = Changes();
  std::vector<std::string> paths;
  for (const Change& change : changes) {
    const std::string name = std::string("other ") + change.name + ".dir";
    tmp_.WriteFile(name, "record");
    paths.push_back(tmp_.Path(name));
  }
  void* shared =
      mmap(nullptr, sizeof(Mailbox), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(shared, MAP_FAILED);
  auto* mailbox = new (shared) Mailbox;
  const pid_t helper = fork();
  ASSERT_GE(helper, 0);
  if (helper == 0) ChangeAsAsked(mailbox, paths);
  for (size_t i = 0; i < changes.size(); ++i) {
    std::shared_ptr<ChangeNoticeQueue> queue = QueueOf();
    ChangeNotices notices(queue);
    const int fd = open(paths[i].c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    fds_.push_back(fd);
    ASSERT_TRUE(notices.Watch(fd)) << changes[i].name;
    EXPECT_FALSE(notices.ChangedSinceLastLook()) << changes[i].name;
    mailbox->told.store(Mailbox::kNotYet);
    mailbox->asked.store(static_cast<int>(i));
    int told;
    while ((told = mailbox->told.load()) == Mailbox::kNotYet) {
    }
    const bool seen = notices.ChangedSinceLastLook();
    ASSERT_EQ(told, Mailbox::kDone) << changes[i].name;
    EXPECT_TRUE(seen) << changes[i].name;
    EXPECT_FALSE(notices.ChangedSinceLastLook()) << changes[i].name;
  }
  mailbox->asked.store(Mailbox::kQuit);
  int status = 0;
  waitpid(helper, &status, 0);
  munmap(shared, sizeof(Mailbox));
}

// A ring with two buffers: the notices of four files changed in turn fill both, the read
// stops for want of one, and the rest wait in the kernel. The look hands the buffers back,
// sets the read again and takes the rest: every file's notice is told.
TEST_F(NoticeRingTest, ARingOutOfBuffersLosesNoNotice) {
  std::shared_ptr<ChangeNoticeQueue> queue = QueueOf({2, 512});
  std::vector<std::unique_ptr<ChangeNotices>> watched;
  for (int file = 0; file < 4; ++file) {
    watched.push_back(std::make_unique<ChangeNotices>(queue));
    ASSERT_TRUE(watched.back()->Watch(OpenFile("area" + std::to_string(file) + ".dir")));
  }
  EXPECT_FALSE(watched[0]->ChangedSinceLastLook());
  for (int round = 0; round < 3; ++round) {
    for (int fd : fds_) ASSERT_EQ(pwrite(fd, "record", 6, 0), 6);
    const int64_t calls = queue->calls();
    EXPECT_TRUE(watched[0]->ChangedSinceLastLook()) << round;
    EXPECT_GT(queue->calls(), calls) << round;  // the read set again
    for (size_t file = 1; file < watched.size(); ++file) {
      EXPECT_TRUE(watched[file]->ChangedAsLastReadTold()) << round << ", file " << file;
    }
    EXPECT_TRUE(queue->read_through_ring()) << round;
  }
}

// A read the kernel ends for good: the notices it could not take are read with read(),
// and so is every later one. Each case runs in a child process, which may refuse itself
// the entry into the ring that would set the read again.
TEST_F(NoticeRingTest, AReadThatEndsFallsBackToReadWithoutLosingANotice) {
  struct Case {
    const char* name;
    NoticeRingShape shape;
    bool refuse_entry;  // into the ring, after the watch starts
    int appends;        // before the look
  };
  const Case cases[] = {
      {"buffers smaller than a notice: the kernel fails the read", {4, 8}, false, 1},
      {"two buffers taken, the read cannot be set again", {2, 512}, true, 3},
  };
  const int fd = OpenFile("games.dir");
  for (const Case& c : cases) {
    EXPECT_EXIT(
        {
          std::shared_ptr<ChangeNoticeQueue> queue = QueueOf(c.shape);
          ChangeNotices notices(queue);
          if (!notices.Watch(fd) || !queue->read_through_ring()) _exit(1);
          if (notices.ChangedSinceLastLook()) _exit(2);
          if (c.refuse_entry && !RefuseSystemCalls({SYS_io_uring_enter}, EPERM)) _exit(3);
          for (int i = 0; i < c.appends; ++i) {
            if (!Append(fd)) _exit(4);
          }
          if (!notices.ChangedSinceLastLook() || queue->read_through_ring()) _exit(5);
          if (notices.ChangedSinceLastLook()) _exit(6);
          if (!Append(fd) || !notices.ChangedSinceLastLook() || !notices.watching()) _exit(7);
          _exit(0);
        },
        ::testing::ExitedWithCode(0), "")
        << c.name;
  }
}

// A child process forked after the watch started shares the instance, but the ring's read
// is its parent's: the kernel brings the read's completions into the ring only as the
// parent runs. A look in the child gives the watch up, which tells its own append, and
// leaves the ring to the parent: a watch the child starts anew reads through a ring of its
// own, and the parent is told of the child's change.
TEST_F(NoticeRingTest, AForkedChildsLookGivesTheWatchUpAndLeavesTheRingToItsParent) {
  std::shared_ptr<ChangeNoticeQueue> queue = QueueOf();
  ChangeNotices notices(queue);
  const int fd = OpenFile("games.dir");
  ASSERT_TRUE(notices.Watch(fd));
  ASSERT_TRUE(queue->read_through_ring());
  EXPECT_FALSE(notices.ChangedSinceLastLook());
  EXPECT_EXIT(
      {
        if (!Append(fd)) _exit(1);
        if (!notices.ChangedSinceLastLook() || notices.watching()) _exit(2);
        if (!notices.Watch(fd) || !queue->read_through_ring()) _exit(3);
        if (notices.ChangedSinceLastLook()) _exit(4);
        if (!Append(fd) || !notices.ChangedSinceLastLook()) _exit(5);
        _exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_TRUE(notices.ChangedSinceLastLook());
  ASSERT_TRUE(notices.Watch(fd));
  EXPECT_FALSE(notices.ChangedSinceLastLook());
  ASSERT_TRUE(Append(fd));
  EXPECT_TRUE(notices.ChangedSinceLastLook());
  EXPECT_TRUE(queue->read_through_ring());
}

// Where the kernel refuses io_uring (a container's filter, kernel.io_uring_disabled,
// no io_uring at all), the instance is read with read(), and the pool tries no ring again.
TEST_F(NoticeRingTest, ARefusedRingFallsBackToRead) {
  const int fd = OpenFile("games.dir");
  for (const int error : {EPERM, ENOSYS}) {
    EXPECT_EXIT(
        {
          if (!RefuseSystemCalls({SYS_io_uring_setup}, error)) _exit(1);
          auto pool = std::make_shared<ChangeNoticePool>();
          auto queue = std::make_shared<ChangeNoticeQueue>(pool);
          ChangeNotices notices(queue);
          if (!notices.Watch(fd) || queue->read_through_ring() || !pool->rings_refused()) {
            _exit(2);
          }
          if (notices.ChangedSinceLastLook()) _exit(3);
          if (!Append(fd) || !notices.ChangedSinceLastLook()) _exit(4);
          notices.Stop();
          if (!notices.Watch(fd) || pool->rings_made() != 0) _exit(5);
          _exit(0);
        },
        ::testing::ExitedWithCode(0), "")
        << error;
  }
}

}  // namespace
}  // namespace loftwick
