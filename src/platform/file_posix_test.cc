// The look an open file of this machine takes right after this run's own append: where the
// kernel's notices watch the file it asks for the size and identity alone, and every change
// another program makes right after still shows; where no notices watch it, the whole stamp
// is taken as before.
#include "platform/file_posix.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/stat.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/file_system_posix.h"
#include "support/forbidden_calls.h"
#include "support/temp_dir.h"

namespace loftwick {
namespace {

namespace stdfs = std::filesystem;

constexpr const char* kDir = "C:\\BBS\\DATA\\GAMES.DIR";
constexpr uint64_t kTimes = STATX_ATIME | STATX_MTIME | STATX_CTIME | STATX_BTIME;

class AppendLookTest : public ::testing::Test {
 protected:
  AppendLookTest() : fs_(Drives()) {}

  DriveMap Drives() const {
    DriveMap drives;
    drives.Set('C', tmp_.path());
    return drives;
  }

  void SetUp() override { tmp_.WriteFile("bbs/data/games.dir", std::string(146, 'r')); }

  std::string DirPath() const { return tmp_.Path("bbs/data/games.dir"); }

  // Opens the .dir file and takes its first look; false when it could not.
  bool OpenAndLook(std::unique_ptr<File>* file, FileStamp* look) {
    return fs_.Open(kDir, OpenMode::kAppendedRecords, file).ok() && (*file)->Stamp(look).ok();
  }

  // Appends one record of 146 bytes, with the stamp after it in `*after`.
  static bool Append(File& file, std::optional<FileStamp>* after) {
    const std::string record(146, 'n');
    size_t written = 0;
    int64_t offset = -1;
    return file.AppendAndStamp(record.data(), record.size(), &written, &offset, after).ok() &&
           written == record.size() && after->has_value();
  }

  TempDir tmp_;
  PosixFileSystem fs_;
};

void WriteAt(const std::string& path, const std::string& bytes, off_t offset) {
  const int fd = open(path.c_str(), O_WRONLY);
  ASSERT_GE(fd, 0) << path;
  ASSERT_EQ(pwrite(fd, bytes.data(), bytes.size(), offset), static_cast<ssize_t>(bytes.size()));
  close(fd);
}

void AppendTo(const std::string& path, const std::string& bytes) {
  const int fd = open(path.c_str(), O_WRONLY | O_APPEND);
  ASSERT_GE(fd, 0) << path;
  ASSERT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  close(fd);
}

// After the append, any call that asks the kernel for the watched file's times ends the
// child (a whole fstat, or statx with a time in its mask): the look takes the size and
// identity alone, which still tell where the record landed. A look that does want the
// times is ended so, which shows that the filter catches them.
TEST_F(AppendLookTest, TheLookAfterAnAppendToAWatchedFileAsksForNoTime) {
  const auto forbid_times = [] {
    return ForbidSystemCalls({ForbiddenCall::Any(SYS_newfstatat), ForbiddenCall::Any(SYS_fstat),
                              ForbiddenCall::WithAnyBitOf(SYS_statx, 3, kTimes)});
  };
  EXPECT_EXIT(
      {
        std::unique_ptr<File> file;
        FileStamp look;
        if (!OpenAndLook(&file, &look) || !look.watched || !forbid_times()) _exit(1);
        std::optional<FileStamp> after;
        if (!Append(*file, &after)) _exit(2);
        const bool as_expected = after->size == 292 && after->watched && !after->times_taken &&
                                 after->later_changes_show && after->identity == look.identity &&
                                 after->notices > look.notices;
        _exit(as_expected ? 0 : 3);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(
      {
        std::unique_ptr<File> file;
        FileStamp look;
        if (!OpenAndLook(&file, &look) || !forbid_times()) _exit(1);
        AppendTo(DirPath(), std::string(146, 'o'));
        (void)file->Stamp(&look);
        _exit(0);
      },
      ::testing::KilledBySignal(SIGSYS), "");
}

// Whatever another program does to the watched file right after this run's append, however
// soon (within the same tick of the clock, which leaves the times as they were), the next
// look shows it: an append of its own, a cover of the record just written, a rewrite of the
// same size, another file renamed over it. With nothing done, the next look gives the same
// state.
TEST_F(AppendLookTest, EveryChangeRightAfterTheRunsOwnAppendShows) {
  struct Case {
    const char* name;
    std::function<void()> change;  // null: nothing changes
  };
  const Case cases[] = {
      {"nothing", nullptr},
      {"another program's append", [&] { AppendTo(DirPath(), std::string(146, 'o')); }},
      {"a cover of the record", [&] { WriteAt(DirPath(), std::string(146, 'o'), 146); }},
      {"a rewrite of the same size", [&] { WriteAt(DirPath(), std::string(146, 'r'), 0); }},
      {"a file of the same size renamed over it",
       [&] {
         tmp_.WriteFile("bbs/data/other.dir", std::string(146, 'r') + std::string(146, 'n'));
         stdfs::rename(tmp_.Path("bbs/data/other.dir"), DirPath());
       }},
  };
  for (const Case& c : cases) {
    tmp_.WriteFile("bbs/data/games.dir", std::string(146, 'r'));
    std::unique_ptr<File> file;
    FileStamp look;
    ASSERT_TRUE(OpenAndLook(&file, &look)) << c.name;
    ASSERT_TRUE(look.watched) << c.name;
    std::optional<FileStamp> after;
    ASSERT_TRUE(Append(*file, &after)) << c.name;
    EXPECT_FALSE(after->times_taken) << c.name;
    if (c.change) c.change();
    FileStamp later;
    ASSERT_TRUE(file->Stamp(&later).ok()) << c.name;
    EXPECT_EQ(later.SameState(*after), c.change == nullptr) << c.name;
    if (c.change) {
      EXPECT_GT(later.notices, after->notices) << c.name;
    } else {
      // The identity is the one a look at the path gives, by which a replaced file is told.
      FileStamp of_path;
      ASSERT_TRUE(fs_.StampOf(kDir, &of_path).ok());
      EXPECT_EQ(after->identity, of_path.identity);
    }
  }
}

// A file the notices no longer watch (its directory moved away) keeps the whole stamp after
// an append: its times are what tell a rewrite of the same size right after, or the stamp
// says that a change now might not show.
TEST_F(AppendLookTest, AnUnwatchedFileKeepsItsWholeStampAfterAnAppend) {
  std::unique_ptr<File> file;
  FileStamp look;
  ASSERT_TRUE(OpenAndLook(&file, &look));
  ASSERT_TRUE(look.watched);
  stdfs::rename(tmp_.Path("bbs/data"), tmp_.Path("bbs/moved"));
  ASSERT_TRUE(file->Stamp(&look).ok());
  ASSERT_FALSE(look.watched);
  std::optional<FileStamp> after;
  ASSERT_TRUE(Append(*file, &after));
  EXPECT_TRUE(after->times_taken);
  EXPECT_FALSE(after->watched);
  EXPECT_EQ(after->size, 292);
  WriteAt(tmp_.Path("bbs/moved/games.dir"), std::string(146, 'n'), 146);
  FileStamp later;
  ASSERT_TRUE(file->Stamp(&later).ok());
  EXPECT_TRUE(!later.SameState(*after) || !after->later_changes_show);
}

// A stamp without times is never taken for the same state as one with them, whatever its
// other fields hold.
TEST(FileStampTest, AStampWithoutTimesIsNeverTheSameStateAsAWholeOne) {
  FileStamp whole;
  whole.size = 292;
  whole.identity = 7;
  whole.notices = 2;
  FileStamp sized = whole;
  sized.times_taken = false;
  EXPECT_FALSE(sized.SameState(whole));
  EXPECT_FALSE(whole.SameState(sized));
  EXPECT_TRUE(sized.SameState(sized));
}

}  // namespace
}  // namespace loftwick
