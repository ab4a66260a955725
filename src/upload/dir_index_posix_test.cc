// The .dir index over a file of this machine, watched by the kernel's notices: the look
// right after this run's own append takes the size alone, and whatever another program does
// to the file right after, the next check answers as a scan of every record from record 0.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bbsdata/record_file.h"
#include "platform/file_system_posix.h"
#include "support/fixed_clock.h"
#include "support/temp_dir.h"
#include "upload/dir_index.h"
#include "upload/file_names.h"

namespace loftwick {
namespace {

namespace stdfs = std::filesystem;

constexpr const char* kDir = "C:\\DATA\\GAMES.DIR";

FileEntryRecord RecordNamed(const std::string& name, uint8_t fill) {
  FileEntryRecord r;
  r.bytes.fill(fill);
  r.SetFileName(PaddedFileName(name));
  return r;
}

std::string BytesOf(const FileEntryRecord& r) {
  return std::string(r.view());
}

void WriteAt(const std::string& path, const std::string& bytes, off_t offset, bool append) {
  const int fd = open(path.c_str(), append ? O_WRONLY | O_APPEND : O_WRONLY);
  ASSERT_GE(fd, 0) << path;
  const ssize_t n = append ? write(fd, bytes.data(), bytes.size())
                           : pwrite(fd, bytes.data(), bytes.size(), offset);
  ASSERT_EQ(n, static_cast<ssize_t>(bytes.size()));
  close(fd);
}

// The duplicate scan record by record from record 0.
ListedCheck ScanEveryRecord(File& dir, std::string_view name) {
  int64_t count = 0;
  EXPECT_TRUE(CountRecords(dir, FileEntryRecord::kSize, &count).ok());
  FileEntryRecord record;
  for (int64_t n = 0; n < count; ++n) {
    if (!ReadRecord(dir, n, &record).ok()) return ListedCheck::kUnreadable;
    if (CompactFileName(record.FileName()) == name) return ListedCheck::kListed;
  }
  return ListedCheck::kNotListed;
}

struct Change {
  const char* name;
  std::function<void(const std::string& path, TempDir& tmp)> make;
  const char* now_listed;  // a name only the change wrote
};

// What another program may do to a .dir file holding OLD.ZIP and then OURS.ZIP: append,
// cover OURS.ZIP, rewrite record 0 with the same length, or rename another file over the
// path.
std::vector<Change> ChangesOfAnotherProgram(const std::string& old_bytes) {
  return {
      {"another program's append",
       [](const std::string& path, TempDir&) {
         WriteAt(path, BytesOf(RecordNamed("BBS.ZIP", 3)), 0, true);
       },
       "BBS.ZIP"},
      {"a cover of the run's record",
       [](const std::string& path, TempDir&) {
         WriteAt(path, BytesOf(RecordNamed("BBS.ZIP", 3)), FileEntryRecord::kSize, false);
       },
       "BBS.ZIP"},
      {"record 0 rewritten at the same length",
       [](const std::string& path, TempDir&) {
         WriteAt(path, BytesOf(RecordNamed("NEW.ZIP", 4)), 0, false);
       },
       "NEW.ZIP"},
      {"another file renamed over it",
       [old_bytes](const std::string& path, TempDir& tmp) {
         tmp.WriteFile("data/other.dir", old_bytes + BytesOf(RecordNamed("OURS.ZIP", 2)));
         stdfs::rename(tmp.Path("data/other.dir"), path);
       },
       nullptr},
  };
}

// Right after the run appends OURS.ZIP (as the entry upload does: the look after the write
// handed to the index), another program changes the file; each change shows in the next
// check.
TEST(DirIndexOnThisMachine, AChangeRightAfterTheRunsOwnAppendIsSeen) {
  const std::string old_bytes = BytesOf(RecordNamed("OLD.ZIP", 1));
  for (const Change& c : ChangesOfAnotherProgram(old_bytes)) {
    TempDir tmp;
    tmp.WriteFile("data/games.dir", old_bytes);
    DriveMap drives;
    drives.Set('C', tmp.path());
    PosixFileSystem fs(drives);
    std::unique_ptr<File> dir;
    ASSERT_TRUE(fs.Open(kDir, OpenMode::kAppendedRecords, &dir).ok()) << c.name;
    DirIndex index;
    FileEntryRecord work;
    ListedCheck result = ListedCheck::kUnreadable;
    ASSERT_TRUE(index.Check(*dir, "OURS.ZIP", &work, &result).ok()) << c.name;
    ASSERT_EQ(result, ListedCheck::kNotListed) << c.name;

    const FileEntryRecord ours = RecordNamed("OURS.ZIP", 2);
    FixedClock clock;
    int64_t number = 0;
    std::optional<FileStamp> before;
    std::optional<FileStamp> after;
    ASSERT_TRUE(AppendRecord(*dir, ours.kSize, ours.data(), clock, &number, &before, &after).ok());
    ASSERT_TRUE(after.has_value()) << c.name;
    EXPECT_FALSE(after->times_taken) << c.name;
    index.NoteAppended(*dir, number, ours.view(), before ? &*before : nullptr, &*after);
    c.make(tmp.Path("data/games.dir"), tmp);

    for (const char* name : {"OURS.ZIP", "OLD.ZIP", "BBS.ZIP", "NEW.ZIP"}) {
      ASSERT_TRUE(index.Check(*dir, name, &work, &result).ok()) << c.name;
      EXPECT_EQ(result, ScanEveryRecord(*dir, name)) << c.name << ": " << name;
      if (c.now_listed != nullptr && std::string(name) == c.now_listed) {
        EXPECT_EQ(result, ListedCheck::kListed) << c.name << ": " << name;
      }
    }
  }
}

}  // namespace
}  // namespace loftwick
