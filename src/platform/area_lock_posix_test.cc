/*
 * Exercises the lock with real files in a temporary directory. Two lock objects in one process
 * stand for two runs: each opens the file itself, and flock treats separate opens as rivals even
 * within a process. A forked child covers the case of a holder that is killed, and the last test
 * covers the choice of directory.
 */
#include "platform/area_lock_posix.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/temp_dir.h"

namespace loftwick {
namespace {

constexpr uint64_t kGames = 0x1234'5678'9abc'def0;
constexpr uint64_t kUtils = 0x0fed'cba9'8765'4321;

TEST(PosixAreaLock, OneRunAtATimeInAnArea) {
  TempDir tmp;
  PosixAreaLock first(tmp.path());
  PosixAreaLock second(tmp.path());
  std::string problem;
  EXPECT_TRUE(first.TryTake(kGames, &problem));
  EXPECT_EQ(problem, "");
  EXPECT_TRUE(first.TryTake(kGames, &problem)) << "taken again by the run that holds it";
  EXPECT_FALSE(second.TryTake(kGames, &problem));
  EXPECT_EQ(problem, "");
  EXPECT_TRUE(second.TryTake(kUtils, &problem)) << "another area is free";
  first.Release();
  // Taking kGames makes `second` give up kUtils, as an object holds one lock at a time.
  EXPECT_TRUE(second.TryTake(kGames, &problem));
  EXPECT_FALSE(first.TryTake(kGames, &problem));
}

TEST(PosixAreaLock, TheLockFileIsLoftwicksOwnAndReadableByAll) {
  TempDir tmp;
  PosixAreaLock lock(tmp.path());
  std::string problem;
  ASSERT_TRUE(lock.TryTake(kGames, &problem));
  EXPECT_EQ(lock.LockPath(kGames), tmp.path() + "/loftwick-area-123456789abcdef0.lock");
  struct stat info {};
  // lstat does not follow a link, so a link in the file's place would fail the next check.
  ASSERT_EQ(lstat(lock.LockPath(kGames).c_str(), &info), 0);
  EXPECT_TRUE(S_ISREG(info.st_mode));
  EXPECT_EQ(info.st_mode & 0777, 0644u);
  EXPECT_EQ(info.st_size, 0);
  // Left in place when given back: removing it would race with the next run's open.
  lock.Release();
  EXPECT_TRUE(tmp.Exists("loftwick-area-123456789abcdef0.lock"));
}

// A lock that cannot be had at all leaves the run as it was before there were locks: it
// goes on, with a line for standard error. A symbolic link in the lock's place is never
// followed.
TEST(PosixAreaLock, NoLockToBeHadLetsTheRunGoOnAndSaysSo) {
  TempDir tmp;
  PosixAreaLock planted(tmp.path());
  // The link's target does not exist, so following it while creating would make "elsewhere"; its
  // absence below shows that this did not happen.
  std::filesystem::create_symlink(tmp.Path("elsewhere"), planted.LockPath(kGames));
  std::string problem;
  EXPECT_TRUE(planted.TryTake(kGames, &problem));
  EXPECT_NE(problem.find("cannot open the area lock"), std::string::npos) << problem;
  EXPECT_FALSE(tmp.Exists("elsewhere"));
  PosixAreaLock nowhere("");
  EXPECT_TRUE(nowhere.TryTake(kGames, &problem));
  EXPECT_NE(problem.find("no directory for the area lock"), std::string::npos) << problem;
}

TEST(PosixAreaLock, EndsWithTheProcessThatHeldIt) {
  TempDir tmp;
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  // Forked before the parent has a lock object, since a descriptor inherited across fork would
  // share the child's lock instead of competing for it.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    PosixAreaLock lock(tmp.path());
    std::string problem;
    const bool taken = lock.TryTake(kGames, &problem);
    (void)!write(ready[1], taken ? "y" : "n", 1);
    pause();  // until killed, the lock held
    _exit(0);
  }
  char taken = 0;
  // Waits for the child's byte, sent after its TryTake, so the parent's attempt can't come too
  // early.
  ASSERT_EQ(read(ready[0], &taken, 1), 1);
  EXPECT_EQ(taken, 'y');
  PosixAreaLock lock(tmp.path());
  std::string problem;
  EXPECT_FALSE(lock.TryTake(kGames, &problem));
  kill(child, SIGKILL);
  // Once the child is reaped its descriptors are closed, so the next attempt does not depend on
  // timing.
  waitpid(child, nullptr, 0);
  EXPECT_TRUE(lock.TryTake(kGames, &problem));
  close(ready[0]);
  close(ready[1]);
}

TEST(ChooseLockDirectory, TakesTheFirstWritableAbsoluteDirectory) {
  TempDir tmp;
  tmp.WriteFile("a-file", "x");
  // The first three fail in turn as relative, missing and not a directory; "/" comes after the
  // match and is not looked at.
  EXPECT_EQ(ChooseLockDirectory(
                {"relative/dir", tmp.Path("missing"), tmp.Path("a-file"), tmp.path(), "/"}),
            tmp.path());
  EXPECT_EQ(ChooseLockDirectory({tmp.Path("missing")}), "");
  EXPECT_EQ(LockDirectoryCandidates().front(), "/run/lock");
  EXPECT_EQ(LockDirectoryCandidates().back(), "/tmp");
}

}  // namespace
}  // namespace loftwick
