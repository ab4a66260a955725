#include "platform/area_lock_posix.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace loftwick {
namespace {

constexpr uint64_t kGames = 0x1234'5678'9abc'def0;
constexpr uint64_t kUtils = 0x0fed'cba9'8765'4321;

// A data directory with two areas' .dir files, and a directory of LOFTWICK's own to be.
struct DataDirectory {
  DataDirectory() {
    tmp.WriteFile("data/GAMES.DIR", "");
    tmp.WriteFile("data/utils.dir", "");
  }
  std::string games() const { return tmp.Path("data/GAMES.DIR"); }
  std::string utils() const { return tmp.Path("data/utils.dir"); }
  std::string lock_of_games() const {
    return tmp.Path("data/.loftwick-area-123456789abcdef0.lock");
  }
  std::string own() const { return tmp.Path("own"); }
  TempDir tmp;
};

TEST(PosixAreaLock, OneRunAtATimeInAnArea) {
  DataDirectory data;
  PosixAreaLock first(data.own());
  PosixAreaLock second(data.own());
  std::string problem;
  EXPECT_EQ(first.TryTake(data.games(), kGames, &problem), LockTry::kTaken);
  EXPECT_EQ(problem, "");
  EXPECT_EQ(first.TryTake(data.games(), kGames, &problem), LockTry::kTaken)
      << "taken again by the run that holds it";
  EXPECT_EQ(second.TryTake(data.games(), kGames, &problem), LockTry::kHeld);
  EXPECT_EQ(problem, "");
  EXPECT_EQ(second.TryTake(data.utils(), kUtils, &problem), LockTry::kTaken)
      << "another area is free";
  first.Release();
  EXPECT_EQ(second.TryTake(data.games(), kGames, &problem), LockTry::kTaken);
  EXPECT_EQ(first.TryTake(data.games(), kGames, &problem), LockTry::kHeld);
}

// Beside the .dir file, under a name no directory search or scan takes for a file, open to
// nobody but the .dir file's owner: no other user can open it to hold it.
TEST(PosixAreaLock, TheLockFileStandsBesideTheDirFileForItsOwnerAlone) {
  DataDirectory data;
  PosixAreaLock lock(data.own());
  std::string problem;
  ASSERT_EQ(lock.TryTake(data.games(), kGames, &problem), LockTry::kTaken);
  EXPECT_EQ(PosixAreaLock::LockPathBeside(data.games(), kGames), data.lock_of_games());
  EXPECT_EQ(PosixAreaLock::LockName(kUtils), "loftwick-area-0fedcba987654321.lock");
  EXPECT_FALSE(data.tmp.Exists("own")) << "made only when the .dir file's directory takes no file";
  struct stat info {};
  ASSERT_EQ(lstat(data.lock_of_games().c_str(), &info), 0);
  EXPECT_TRUE(S_ISREG(info.st_mode));
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(info.st_size, 0);
  // Left in place when given back: removing it would race with the next run's open.
  lock.Release();
  EXPECT_TRUE(data.tmp.Exists("data/.loftwick-area-123456789abcdef0.lock"));
}

// The file system is told of the lock file a run makes beside the .dir file, once, so
// that what it keeps of the data directory stays whole.
TEST(PosixAreaLock, TellsOfTheLockFileItMakes) {
  struct Created : CreatedFileNotice {
    void NoteCreated(const std::string& directory, const std::string& name,
                     int64_t modified_before_ns) override {
      files.push_back(directory + name);
      EXPECT_GT(modified_before_ns, 0);
    }
    std::vector<std::string> files;
  } created;
  DataDirectory data;
  std::string problem;
  for (int run = 0; run < 2; ++run) {
    PosixAreaLock lock(data.own(), &created);
    ASSERT_EQ(lock.TryTake(data.games(), kGames, &problem), LockTry::kTaken) << problem;
  }
  EXPECT_EQ(created.files, std::vector<std::string>{data.lock_of_games()});
}

TEST(PosixAreaLock, TheDirFilesGroupSharesItWhereItMayWriteTheDirFile) {
  DataDirectory data;
  ASSERT_EQ(chmod(data.games().c_str(), 0664), 0);
  PosixAreaLock lock(data.own());
  std::string problem;
  ASSERT_EQ(lock.TryTake(data.games(), kGames, &problem), LockTry::kTaken);
  struct stat info {};
  ASSERT_EQ(lstat(data.lock_of_games().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0660u);
}

// A lock never fails open: what stands at the lock's place and cannot be trusted refuses
// the run, naming the place and the cause. A symbolic link is never followed.
TEST(PosixAreaLock, WhatCannotBeTrustedIsRefusedNeverPassedBy) {
  struct Case {
    const char* what;
    std::function<void(const DataDirectory&)> plant;
    const char* cause;
  };
  const std::vector<Case> cases = {
      {"a link",
       [](const DataDirectory& d) {
         std::filesystem::create_symlink(d.tmp.Path("elsewhere"), d.lock_of_games());
       },
       "it is a symbolic link"},
      {"a directory",
       [](const DataDirectory& d) {
         d.tmp.MakeDirectory("data/.loftwick-area-123456789abcdef0.lock");
       },
       "it is a directory"},
      {"a FIFO",
       [](const DataDirectory& d) { ASSERT_EQ(mkfifo(d.lock_of_games().c_str(), 0600), 0); },
       "it is a FIFO"},
      {"the .dir file gone", [](const DataDirectory& d) { std::filesystem::remove(d.games()); },
       "the .dir file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DataDirectory data;
    c.plant(data);
    PosixAreaLock lock(data.own());
    std::string problem;
    EXPECT_EQ(lock.TryTake(data.games(), kGames, &problem), LockTry::kRefused);
    EXPECT_NE(problem.find("the area lock " + data.lock_of_games() + " cannot be taken safely"),
              std::string::npos)
        << problem;
    EXPECT_NE(problem.find(c.cause), std::string::npos) << problem;
    EXPECT_FALSE(data.tmp.Exists("elsewhere"));
  }
}

// A lock file of this user's that others may open has that access taken away.
TEST(PosixAreaLock, AccessOfOthersToAnOwnLockFileIsTakenAway) {
  DataDirectory data;
  data.tmp.WriteFile("data/.loftwick-area-123456789abcdef0.lock", "");
  ASSERT_EQ(chmod(data.lock_of_games().c_str(), 0644), 0);
  PosixAreaLock lock(data.own());
  std::string problem;
  EXPECT_EQ(lock.TryTake(data.games(), kGames, &problem), LockTry::kTaken) << problem;
  struct stat info {};
  ASSERT_EQ(lstat(data.lock_of_games().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
}

// A lock file removed while it is held: the next try takes the file now at its place.
TEST(PosixAreaLock, ALockFileRemovedWhileHeldIsTakenAnew) {
  DataDirectory data;
  PosixAreaLock first(data.own());
  PosixAreaLock second(data.own());
  std::string problem;
  ASSERT_EQ(first.TryTake(data.games(), kGames, &problem), LockTry::kTaken);
  std::filesystem::remove(data.lock_of_games());
  ASSERT_EQ(second.TryTake(data.games(), kGames, &problem), LockTry::kTaken);
  EXPECT_EQ(first.TryTake(data.games(), kGames, &problem), LockTry::kHeld);
}

// A data directory that takes no new file (as for a user who may write the .dir file but
// not its directory): the lock goes to LOFTWICK's own directory, made for it, which is
// taken only when no other user may write to it.
TEST(PosixAreaLock, WhereTheDataDirectoryTakesNoFileTheOwnDirectoryHoldsIt) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes into a directory whatever its mode";
  DataDirectory data;
  ASSERT_EQ(chmod(data.tmp.Path("data").c_str(), 0555), 0);
  PosixAreaLock first(data.own());
  PosixAreaLock second(data.own());
  std::string problem;
  EXPECT_EQ(first.TryTake(data.games(), kGames, &problem), LockTry::kTaken) << problem;
  EXPECT_EQ(second.TryTake(data.games(), kGames, &problem), LockTry::kHeld);
  EXPECT_TRUE(data.tmp.Exists("own/loftwick-area-123456789abcdef0.lock"));
  struct stat info {};
  ASSERT_EQ(lstat(data.own().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0755u);
  first.Release();
  ASSERT_EQ(chmod(data.own().c_str(), 0777), 0);
  EXPECT_EQ(first.TryTake(data.games(), kGames, &problem), LockTry::kRefused);
  EXPECT_NE(problem.find("every user may write to it"), std::string::npos) << problem;
  ASSERT_EQ(chmod(data.tmp.Path("data").c_str(), 0755), 0);
}

TEST(PosixAreaLock, EndsWithTheProcessThatHeldIt) {
  DataDirectory data;
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    PosixAreaLock lock(data.own());
    std::string problem;
    const bool taken = lock.TryTake(data.games(), kGames, &problem) == LockTry::kTaken;
    (void)!write(ready[1], taken ? "y" : "n", 1);
    pause();  // until killed, the lock held
    _exit(0);
  }
  char taken = 0;
  ASSERT_EQ(read(ready[0], &taken, 1), 1);
  EXPECT_EQ(taken, 'y');
  PosixAreaLock lock(data.own());
  std::string problem;
  EXPECT_EQ(lock.TryTake(data.games(), kGames, &problem), LockTry::kHeld);
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  EXPECT_EQ(lock.TryTake(data.games(), kGames, &problem), LockTry::kTaken);
  close(ready[0]);
  close(ready[1]);
}

}  // namespace
}  // namespace loftwick
