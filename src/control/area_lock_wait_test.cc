#include "control/area_lock_wait.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bbsdata/dir_file.h"
#include "control/area_picker.h"
#include "control/cycle_request.h"
#include "control/followed_area_files.h"
#include "output/notices.h"
#include "support/upload_test_tree.h"

namespace loftwick {
namespace {

using namespace testing_tree;

// Another LOFTWICK that holds the area for the first `held_tries` tries; then the lock is
// taken, or, with a `problem`, refused.
class HeldLock : public AreaLock {
 public:
  explicit HeldLock(int held_tries, std::string problem = "")
      : held_tries_(held_tries), problem_(std::move(problem)) {}
  LockTry TryTake(const std::string& dir_native_path, uint64_t dir_identity,
                  std::string* problem) override {
    paths.push_back(dir_native_path);
    identities.push_back(dir_identity);
    if (static_cast<int>(paths.size()) <= held_tries_) return LockTry::kHeld;
    *problem = problem_;
    return problem_.empty() ? LockTry::kTaken : LockTry::kRefused;
  }
  void Release() override { ++releases; }
  std::vector<std::string> paths;
  std::vector<uint64_t> identities;
  int releases = 0;

 private:
  int held_tries_;
  std::string problem_;
};

// A clock whose pauses take their time, as the lock's waits do.
class PassingClock : public FixedClock {
 public:
  void Pause(int milliseconds) override {
    // The base call keeps the pause for `pauses()`; the advance after it is what lets an
    // unattended wait reach its limit instead of looping on.
    FixedClock::Pause(milliseconds);
    AdvanceSteadyMilliseconds(milliseconds);
  }
};

struct LockTree : UploadTree {
  LockTree() {
    EXPECT_TRUE(DirFile::Open(fs, clock, kDirPath, &area.dir).ok());
    request.unattended_mode = true;
  }
  Next Take(AreaLock* lock) {
    Platform waiting{console, fs, passing, lock};
    return TakeAreaLock(request, area, waiting, lock, notices);
  }
  CycleRequest request;
  AreaChoice area;
  PassingClock passing;
  Notices notices;
};

TEST(TakeAreaLock, AFreeAreaIsTakenAtOnceByTheDirFilesPathAndIdentity) {
  LockTree tree;
  HeldLock lock(0);
  EXPECT_TRUE(tree.Take(&lock).go_on());
  FileStamp stamp;
  ASSERT_TRUE(tree.area.dir->file().Stamp(&stamp).ok());
  EXPECT_EQ(lock.identities, std::vector<uint64_t>{stamp.identity});
  EXPECT_EQ(lock.paths, std::vector<std::string>{tree.fs.NativePath(kDirPath)});
  EXPECT_TRUE(tree.passing.pauses().empty());
  EXPECT_EQ(tree.console.screen().RowTextTrimmed(25), "");
  EXPECT_TRUE(tree.notices.lines().empty());
}

// The wait is shown on the last row and tried again every 100 ms until the other run is
// done; interactive runs wait for as long as it takes.
TEST(TakeAreaLock, AHeldAreaIsWaitedForOnTheLastRow) {
  for (const bool unattended : {true, false}) {
    SCOPED_TRACE(unattended);
    LockTree tree;
    tree.request.unattended_mode = unattended;
    const int tries = unattended ? 50 : 20000;  // interactive: well past the unattended limit
    HeldLock lock(tries);
    EXPECT_TRUE(tree.Take(&lock).go_on());
    EXPECT_EQ(static_cast<int>(lock.paths.size()), tries + 1);
    EXPECT_EQ(tree.passing.pauses(), std::vector<int>(tries, kLockRetryMs));
    EXPECT_EQ(tree.console.screen().RowTextTrimmed(25), "") << "the wait's line is cleared";
    const std::string waited = unattended ? "5.0" : "2000.0";
    EXPECT_EQ(tree.notices.lines(),
              std::vector<std::string>{"waited " + waited +
                                       " s for another LOFTWICK entering files into "
                                       "the area of " +
                                       kDirPath});
  }
}

TEST(TakeAreaLock, AnUnattendedWaitEndsAfterTenMinutesWithItsOwnExitCode) {
  LockTree tree;
  HeldLock lock(1 << 30);
  const Next next = tree.Take(&lock);
  EXPECT_EQ(next.kind, Next::Kind::kEndProgram);
  EXPECT_EQ(next.exit_code, 41);
  // The limit is reached after 6000 pauses of 100 ms, and the try that follows the last of them
  // fails too.
  EXPECT_EQ(tree.passing.SteadyMilliseconds(), 10 * 60 * 1000);
  // A wait that runs out returns before the row is cleared, so its text is still there.
  EXPECT_EQ(tree.console.screen().RowTextTrimmed(25), kWaitingForAreaText);
  ASSERT_EQ(tree.notices.lines().size(), 1u);
  EXPECT_EQ(tree.notices.lines()[0], "another LOFTWICK held the area of " + kDirPath +
                                         " for 10 minutes; nothing was entered (exit code 41): run "
                                         "again once it is done");
}

TEST(TakeAreaLock, ABreakEndsTheWait) {
  LockTree tree;
  tree.request.unattended_mode = false;
  tree.keys.BreakAfter(0, 143);
  HeldLock lock(1 << 30);
  EXPECT_THROW(tree.Take(&lock), KeyboardBreak);
}

// A lock never fails open: one that cannot be taken safely, at once or after a wait, ends
// the program before anything is entered, with the place and the cause on the screen and
// on standard error.
TEST(TakeAreaLock, NoLockToBeTakenSafelyEntersNothing) {
  for (const int held_tries : {0, 3}) {
    SCOPED_TRACE(held_tries);
    LockTree tree;
    HeldLock lock(held_tries, "the area lock X cannot be taken safely (it is a FIFO)");
    const Next next = tree.Take(&lock);
    EXPECT_EQ(next.kind, Next::Kind::kEndProgram);
    EXPECT_EQ(next.exit_code, kAreaHeldExitCode);
    const std::string line =
        "the area lock X cannot be taken safely (it is a FIFO): nothing was entered (exit code "
        "41); let only the users who run LOFTWICK create files beside the .dir file";
    EXPECT_EQ(tree.notices.lines().back(), line);
    EXPECT_NE(tree.console.screen().RowText(12).find("cannot be taken safely"), std::string::npos);
  }
  LockTree tree;
  EXPECT_TRUE(tree.Take(nullptr).go_on());
}

// A .dir file opened again mid-run: the lock moves to the new file's identity, waited for as
// at the start; a long description store's reopen is only told. Each reopen is one line.
// A .dir file opened again mid-run: the lock moves to the new file's identity, waited for as
// at the start; a long description store's reopen is only told. Each reopen is one line.
TEST(FollowedAreaFiles, ALockIsTakenForTheDirFileThatReplacedTheOpenOne) {
  LockTree tree;
  HeldLock lock(3);
  Platform waiting{tree.console, tree.fs, tree.passing, &lock};
  FollowedAreaFiles followed(tree.request, kDirPath, waiting, tree.notices);
  followed.Reopened(kExtendedPath, 77, false);
  EXPECT_TRUE(lock.identities.empty());
  followed.Reopened(kDirPath, 42, false);
  followed.Reopened(kDirPath, 43, true);
  EXPECT_EQ(lock.identities, (std::vector<uint64_t>{42, 42, 42, 42, 43}));
  EXPECT_EQ(lock.paths, std::vector<std::string>(5, tree.fs.NativePath(kDirPath)));
  EXPECT_EQ(followed.reopens(), 3);
  const std::vector<std::string> lines = {
      ReopenedText(kExtendedPath, false, 1), ReopenedText(kDirPath, false, 1),
      "waited 0.3 s for another LOFTWICK entering files into the area of " + kDirPath,
      ReopenedText(kDirPath, true, 2)};
  EXPECT_EQ(tree.notices.lines(), lines);
  EXPECT_NE(lines[3].find("(reopen 2 of this file)"), std::string::npos);
}

TEST(FollowedAreaFiles, ALockThatCannotBeTakenSafelyMidRunEndsTheProgram) {
  LockTree tree;
  HeldLock lock(0, "the area lock X cannot be taken safely (it is a FIFO)");
  Platform waiting{tree.console, tree.fs, tree.passing, &lock};
  FollowedAreaFiles followed(tree.request, kDirPath, waiting, tree.notices);
  EXPECT_THROW(followed.Reopened(kDirPath, 42, false), AreaHeldStop);
  EXPECT_NE(tree.notices.lines().back().find(": nothing more was entered (exit code 41)"),
            std::string::npos);
}

TEST(FollowedAreaFiles, AnUnattendedWaitForTheNewDirFileEndsTheProgram) {
  LockTree tree;
  HeldLock lock(1'000'000);
  Platform waiting{tree.console, tree.fs, tree.passing, &lock};
  FollowedAreaFiles followed(tree.request, kDirPath, waiting, tree.notices);
  EXPECT_THROW(followed.Reopened(kDirPath, 42, false), AreaHeldStop);
  EXPECT_NE(tree.notices.lines().back().find("; nothing more was entered (exit code 41)"),
            std::string::npos);
}

}  // namespace
}  // namespace loftwick
