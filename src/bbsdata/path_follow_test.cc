// Following a record file kept open by its path: the file kept while the path names it,
// another opened in its place, a missing one waited for and then made anew.
#include "bbsdata/path_follow.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/stops.h"
#include "support/fixed_clock.h"
#include "support/memory_file_system.h"

namespace loftwick {
namespace {

const std::string kDir = "C:\\BBS\\DATA\\GAMES.DIR";

// Notes what it is told, and runs `at_look` (the restore of a test) between the looks.
class NotedListener : public ReopenListener {
 public:
  void BetweenLooks() override {
    ++looks;
    if (at_look) at_look(looks);
  }
  void Reopened(const std::string& path, uint64_t identity, bool created) override {
    reopened.push_back(path + (created ? " created" : " opened"));
    last_identity = identity;
  }
  std::function<void(int)> at_look;
  int looks = 0;
  std::vector<std::string> reopened;
  uint64_t last_identity = 0;
};

struct Followed {
  Followed() {
    disk.AddFile(kDir, "old");
    EXPECT_TRUE(disk.Open(kDir, OpenMode::kAppendedRecords, &file).ok());
  }
  std::string Read() {
    std::string bytes(64, '\0');
    size_t got = 0;
    EXPECT_TRUE(file->Seek(0).ok());
    EXPECT_TRUE(file->Read(bytes.data(), bytes.size(), &got).ok());
    return bytes.substr(0, got);
  }
  IoStatus Follow() { return FollowPath(disk, clock, kDir, listener, &file, &identity, &reopened); }

  MemoryFileSystem disk;
  FixedClock clock;
  NotedListener listener;
  std::unique_ptr<File> file;
  uint64_t identity = 0;
  bool reopened = false;
};

TEST(FollowPath, KeepsTheOpenFileWhileThePathNamesIt) {
  Followed f;
  f.disk.AppendBytes(kDir, "+more");  // changed, but the same file
  ASSERT_TRUE(f.Follow().ok());
  EXPECT_FALSE(f.reopened);
  EXPECT_TRUE(f.listener.reopened.empty());
  EXPECT_TRUE(f.clock.pauses().empty());
  EXPECT_EQ(f.Read(), "old+more");
}

TEST(FollowPath, OpensTheFileThatReplacedTheOpenOne) {
  Followed f;
  File* old = f.file.get();
  f.disk.ReplaceFile(kDir, "new");
  f.disk.ClearLog();
  ASSERT_TRUE(f.Follow().ok());
  // One look at each, the new file opened and its identity taken; the old one put on disk
  // and closed.
  const std::vector<std::string> calls = {"stamp " + kDir, "stamp " + kDir, "open " + kDir,
                                          "sync " + kDir,  "close " + kDir, "stamp " + kDir};
  EXPECT_EQ(f.disk.log(), calls);
  EXPECT_TRUE(f.reopened);
  EXPECT_NE(f.file.get(), old);
  EXPECT_EQ(f.Read(), "new");
  EXPECT_EQ(f.listener.reopened, std::vector<std::string>{kDir + " opened"});
  FileStamp stamp;
  ASSERT_TRUE(f.disk.StampOf(kDir, &stamp).ok());
  EXPECT_EQ(f.listener.last_identity, stamp.identity);
  // The next look is at the path alone, and finds the new one in place.
  f.disk.ClearLog();
  ASSERT_TRUE(f.Follow().ok());
  EXPECT_FALSE(f.reopened);
  EXPECT_EQ(f.disk.log(), std::vector<std::string>{"stamp " + kDir});
}

// A delete and the restore of a backup: the path is looked at again until the file is back.
TEST(FollowPath, WaitsForADeletedFileToBeRestored) {
  struct Case {
    const char* name;
    int restored_at_look;  // 0: never
    int looks;
    const char* reopened;
    const char* contents;
  };
  const int all_looks = kRestoreWaitMs / kRestoreLookMs;
  const Case cases[] = {
      {"restored at once", 1, 1, " opened", "backup"},
      {"restored late", all_looks, all_looks, " opened", "backup"},
      {"never restored: made anew", 0, all_looks, " created", ""},
  };
  for (const Case& c : cases) {
    Followed f;
    f.disk.RemoveFile(kDir);
    f.listener.at_look = [&](int look) {
      if (look == c.restored_at_look) f.disk.AddFile(kDir, "backup");
    };
    ASSERT_TRUE(f.Follow().ok()) << c.name;
    EXPECT_TRUE(f.reopened) << c.name;
    EXPECT_EQ(f.listener.looks, c.looks) << c.name;
    EXPECT_EQ(f.clock.pauses(), std::vector<int>(c.looks, kRestoreLookMs)) << c.name;
    EXPECT_EQ(f.listener.reopened, std::vector<std::string>{kDir + c.reopened}) << c.name;
    EXPECT_EQ(f.Read(), c.contents) << c.name;
    EXPECT_EQ(f.disk.Contents(kDir), c.contents) << c.name;
  }
}

TEST(FollowPath, AStopBetweenTheLooksEndsTheWait) {
  Followed f;
  f.disk.RemoveFile(kDir);
  f.listener.at_look = [](int look) {
    if (look == 2) throw KeyboardBreak{};
  };
  EXPECT_THROW((void)f.Follow(), KeyboardBreak);
  EXPECT_EQ(f.clock.pauses().size(), 1u);
  EXPECT_FALSE(f.disk.Exists(kDir));  // nothing made
}

// A path that cannot be looked at says nothing of the open file; a new file that cannot be
// opened for appending is a failure, and the old one stays open.
TEST(FollowPath, KeepsTheOpenFileWhenThePathCannotBeTaken) {
  {
    Followed f;
    f.disk.RemoveFile(kDir);
    f.disk.AddDirectory(kDir);  // a directory in its place: error 5
    ASSERT_TRUE(f.Follow().ok());
    EXPECT_FALSE(f.reopened);
    EXPECT_EQ(f.Read(), "old");
  }
  {
    Followed f;
    f.disk.ReplaceFile(kDir, "new");
    f.disk.SetReadOnly(kDir);
    const IoStatus status = f.Follow();
    EXPECT_EQ(status.code, kDosAccessDenied);
    EXPECT_FALSE(f.reopened);
    EXPECT_EQ(f.Read(), "old");
    EXPECT_TRUE(f.listener.reopened.empty());
  }
}

}  // namespace
}  // namespace loftwick
