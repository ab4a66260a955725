#include "platform/file_system_posix.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/directory_search.h"
#include "support/file_text.h"
#include "support/forbidden_calls.h"
#include "support/temp_dir.h"

namespace loftwick {
namespace {

using testing_files::ReadAll;
using testing_files::WriteText;

namespace stdfs = std::filesystem;

std::vector<std::string> NamesIn(const std::string& directory) {
  std::vector<std::string> names;
  for (const auto& entry : stdfs::directory_iterator(directory)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Sets a directory's modification time, to make its last change look old or to put a
// change back within the same file time.
void SetModified(const std::string& path, const struct timespec& when) {
  struct timespec times[2] = {when, when};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

struct timespec ModifiedOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
  return info.st_mtim;
}

// A BBS tree on drive C: with its names in lower case, as a Linux copy of it often is.
class PosixFileSystemTest : public ::testing::Test {
 protected:
  PosixFileSystemTest() : fs_(Drives()) {}

  DriveMap Drives() const {
    DriveMap drives;
    drives.Set('C', tmp_.path());
    return drives;
  }

  void SetUp() override {
    tmp_.WriteFile("bbs/data/users.dat", "user record");
    tmp_.WriteFile("bbs/data/games.dir", std::string(146, 'r'));
    tmp_.WriteFile("bbs/logs/sysop.log", "log\r\n");
    tmp_.WriteFile("area/game.zip", std::string(1000, 'g'));
    tmp_.WriteFile("area/Mixed.Zip", "m");
    tmp_.WriteFile("area/.hidden", "h");
    tmp_.WriteFile("area/longname.text", "l");
    tmp_.WriteFile("area/aux", "a");
    tmp_.WriteFile("area/two words", "w");
    tmp_.WriteFile("target.zip", "t");
    stdfs::create_symlink(tmp_.Path("area/subdir.zip"), tmp_.Path("area/dirlink.zip"));
    stdfs::create_symlink(tmp_.Path("target.zip"), tmp_.Path("area/filelink.zip"));
    stdfs::create_symlink("../target.zip", tmp_.Path("area/uplink.zip"));
    stdfs::create_symlink("game.zip", tmp_.Path("area/inlink.zip"));
    stdfs::create_symlink(tmp_.Path("area/game.zip"), tmp_.Path("area/absin.zip"));
    tmp_.WriteFile("area/subdir.zip/deep.zip", "deep");
    stdfs::create_symlink("subdir.zip/deep.zip", tmp_.Path("area/sublink.zip"));
    stdfs::create_symlink("subdir.zip/../../target.zip", tmp_.Path("area/twisty.zip"));
    stdfs::create_symlink(tmp_.Path("nowhere"), tmp_.Path("area/dangling.zip"));
    ASSERT_EQ(mkfifo(tmp_.Path("area/pipe.zip").c_str(), 0666), 0);
  }

  TempDir tmp_;
  PosixFileSystem fs_;
};

TEST_F(PosixFileSystemTest, OpensDosPathsWithoutRegardToCase) {
  const char* const paths[] = {
      "C:\\BBS\\DATA\\USERS.DAT",
      "c:\\bbs\\data\\users.dat",
      "C:/Bbs/Data/Users.Dat",
      "C:BBS\\DATA\\USERS.DAT",
  };
  for (const char* path : paths) {
    std::unique_ptr<File> file;
    IoStatus status = fs_.Open(path, OpenMode::kRecordShared, &file);
    ASSERT_TRUE(status.ok()) << path << ": " << status.message;
    EXPECT_EQ(ReadAll(*file), "user record") << path;
  }
  std::unique_ptr<File> native;
  ASSERT_TRUE(fs_.Open(tmp_.Path("BBS/DATA/USERS.DAT"), OpenMode::kReadOnly, &native).ok());
  EXPECT_EQ(fs_.NativePath("C:\\BBS\\DATA\\USERS.DAT"), tmp_.Path("bbs/data/users.dat"));
}

// The files of a directory as the machine names them: ordinary files and links to them,
// whatever their names' form; no directory, fifo, broken link or hidden file.
TEST_F(PosixFileSystemTest, ListsTheFilesOfADirectory) {
  for (const char* directory : {"C:\\AREA\\", "c:\\area", "C:/Area/"}) {
    std::vector<std::string> names;
    ASSERT_TRUE(fs_.ListFiles(directory, &names).ok()) << directory;
    std::sort(names.begin(), names.end());
    // Links that lead out of the directory to a file are given, for a scan to count them
    // missing as the search takes them; a link to a directory or to nothing is left out.
    EXPECT_EQ(names, (std::vector<std::string>{
                         "Mixed.Zip", "absin.zip", "aux", "filelink.zip", "game.zip", "inlink.zip",
                         "longname.text", "sublink.zip", "twisty.zip", "two words", "uplink.zip"}))
        << directory;
  }
  std::vector<std::string> names{"stale"};
  EXPECT_EQ(fs_.ListFiles("C:\\NOSUCH\\", &names).code, kDosPathNotFound);
  EXPECT_TRUE(names.empty());
}

// A file is opened again by the name it was found under last time; when that name has
// gone, it is looked for afresh, so a file renamed or made anew meanwhile is still found.
TEST_F(PosixFileSystemTest, ReopensAFileThatChangedMeanwhile) {
  const std::string path = "C:\\BBS\\DATA\\USERS.DAT";
  const struct {
    const char* what;
    std::function<void(TempDir&)> change;
    const char* contents;
  } cases[] = {
      {"unchanged", [](TempDir&) {}, "user record"},
      {"written anew", [](TempDir& t) { t.WriteFile("bbs/data/users.dat", "new"); }, "new"},
      {"renamed to upper case",
       [](TempDir& t) {
         stdfs::rename(t.Path("bbs/data/users.dat"), t.Path("bbs/data/USERS.DAT"));
       },
       "user record"},
      {"its directory renamed",
       [](TempDir& t) { stdfs::rename(t.Path("bbs/data"), t.Path("bbs/Data")); }, "user record"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir tmp;
    tmp.WriteFile("bbs/data/users.dat", "user record");
    DriveMap drives;
    drives.Set('C', tmp.path());
    PosixFileSystem fs(drives);
    std::unique_ptr<File> file;
    ASSERT_TRUE(fs.Open(path, OpenMode::kRecordShared, &file).ok());
    file->Close();
    c.change(tmp);
    IoStatus status = fs.Open(path, OpenMode::kRecordShared, &file);
    ASSERT_TRUE(status.ok()) << status.message;
    EXPECT_EQ(ReadAll(*file), c.contents);
  }
}

TEST_F(PosixFileSystemTest, UsesLongPathsWhole) {
  std::string deep = "bbs/" + std::string(70, 'd') + "/" + std::string(40, 'e');
  tmp_.WriteFile(deep + "/files.dir", "long");
  std::string dos =
      "C:\\BBS\\" + std::string(70, 'D') + "\\" + std::string(40, 'E') + "\\FILES.DIR";
  ASSERT_GT(dos.size(), 79u);
  std::unique_ptr<File> file;
  ASSERT_TRUE(fs_.Open(dos, OpenMode::kRecordShared, &file).ok());
  EXPECT_EQ(ReadAll(*file), "long");
}

// The errors every file system gives are in file_system_contract_test.cc; these are the
// machine's own: a path two directories deep that is missing, a drive not mapped, and a
// directory named as a file.
TEST_F(PosixFileSystemTest, OpenErrors) {
  struct Case {
    const char* path;
    OpenMode mode;
    int code;
  };
  const Case cases[] = {
      {"C:\\NO\\SUCH\\USERS.DAT", OpenMode::kReadOnly, kDosPathNotFound},
      {"D:\\FILES.BBS", OpenMode::kReadOnly, kDosPathNotFound},
      {"C:\\BBS\\DATA", OpenMode::kReadOnly, kDosAccessDenied},
      {"C:\\BBS\\DATA\\", OpenMode::kRecordShared, kDosAccessDenied},
  };
  for (const Case& c : cases) {
    std::unique_ptr<File> file;
    IoStatus status = fs_.Open(c.path, c.mode, &file);
    EXPECT_EQ(status.code, c.code) << c.path << ": " << status.message;
    EXPECT_EQ(file, nullptr) << c.path;
    EXPECT_FALSE(status.message.empty()) << c.path;
  }
}

TEST_F(PosixFileSystemTest, UnmappedDriveNamesTheSetting) {
  std::unique_ptr<File> file;
  IoStatus status = fs_.Open("D:\\FILES.BBS", OpenMode::kReadOnly, &file);
  EXPECT_EQ(status.code, kDosPathNotFound);
  EXPECT_TRUE(status.message.starts_with("drive D: is not mapped; set LOFTWICK_DRIVES='"))
      << status.message;
  EXPECT_TRUE(status.message.ends_with(";D=/path/for/D'")) << status.message;
  FoundFile found;
  EXPECT_EQ(fs_.FindFile("D:\\CD\\GAME.ZIP", &found).code, kDosPathNotFound);
  EXPECT_EQ(fs_.Create("D:\\X.DIR", &file).code, kDosPathNotFound);
  EXPECT_EQ(fs_.NativePath("D:\\FILES.BBS"), "D:\\FILES.BBS");
}

// Runs `checks` as a user without special rights: root may write to any file, so as
// root the checks run in a child process that has given its rights up. The result is
// the number of the first check that failed, 0 when all held.
int AsOrdinaryUser(const TempDir& tmp, int (*checks)(PosixFileSystem&), DriveMap drives) {
  if (geteuid() != 0) {
    PosixFileSystem fs(std::move(drives));
    return checks(fs);
  }
  chmod(tmp.path().c_str(), 0755);
  pid_t child = fork();
  if (child == 0) {
    constexpr uid_t kNobody = 65534;
    if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(99);
    PosixFileSystem fs(std::move(drives));
    _exit(checks(fs));
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 98;
}

TEST_F(PosixFileSystemTest, ReadOnlyFileIsNeverOpenedForWriting) {
  ASSERT_EQ(chmod(tmp_.Path("bbs/data/games.dir").c_str(), 0444), 0);
  int failed = AsOrdinaryUser(
      tmp_,
      [](PosixFileSystem& fs) {
        std::unique_ptr<File> file;
        const char* dir = "C:\\BBS\\DATA\\GAMES.DIR";
        if (fs.Open(dir, OpenMode::kRecordShared, &file).code != kDosAccessDenied) return 1;
        if (fs.Open(dir, OpenMode::kLogAppend, &file).code != kDosAccessDenied) return 2;
        if (fs.Create(dir, &file).code != kDosAccessDenied) return 3;
        if (!fs.Open(dir, OpenMode::kReadOnly, &file).ok()) return 4;
        return 0;
      },
      Drives());
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(tmp_.ReadFile("bbs/data/games.dir"), std::string(146, 'r'));
}

// Beyond what every file system does on Create (file_system_contract_test.cc): the file
// it made in upper case is the one a later Create opens, as it is, and a directory's own
// path is refused.
TEST_F(PosixFileSystemTest, CreateNamesUpperCaseAndNeverEmptiesAFile) {
  std::unique_ptr<File> file;
  ASSERT_TRUE(fs_.Create("c:\\bbs\\data\\extended.dat", &file).ok());
  ASSERT_TRUE(WriteText(*file, "x").ok());
  ASSERT_TRUE(file->Close().ok());
  std::unique_ptr<File> existing;
  ASSERT_TRUE(fs_.Create("C:\\BBS\\DATA\\EXTENDED.DAT", &existing).ok());
  EXPECT_EQ(ReadAll(*existing), "x");
  EXPECT_EQ(NamesIn(tmp_.Path("bbs/data")),
            (std::vector<std::string>{"EXTENDED.DAT", "games.dir", "users.dat"}));

  std::unique_ptr<File> failed;
  EXPECT_EQ(fs_.Create("C:\\BBS\\DATA\\", &failed).code, kDosAccessDenied);
}

TEST_F(PosixFileSystemTest, FileOperations) {
  std::unique_ptr<File> dir, reader, log;
  ASSERT_TRUE(fs_.Open("C:\\BBS\\DATA\\GAMES.DIR", OpenMode::kRecordShared, &dir).ok());
  ASSERT_TRUE(fs_.Open("C:\\BBS\\DATA\\GAMES.DIR", OpenMode::kReadOnly, &reader).ok());
  ASSERT_TRUE(fs_.Open("C:\\BBS\\LOGS\\SYSOP.LOG", OpenMode::kLogAppend, &log).ok());

  // A record written at its offset is seen through the other handle.
  ASSERT_TRUE(dir->Seek(146).ok());
  ASSERT_TRUE(WriteText(*dir, std::string(146, 'n')).ok());
  EXPECT_EQ(ReadAll(*reader), std::string(146, 'r') + std::string(146, 'n'));
  int64_t size = 0;
  ASSERT_TRUE(reader->Size(&size).ok());
  EXPECT_EQ(size, 292);

  // The log's writes land at its end wherever its position was.
  ASSERT_TRUE(log->Seek(0).ok());
  ASSERT_TRUE(WriteText(*log, "one\r\n").ok());
  ASSERT_TRUE(WriteText(*log, "two\r\n").ok());
  EXPECT_EQ(tmp_.ReadFile("bbs/logs/sysop.log"), "log\r\none\r\ntwo\r\n");
  ASSERT_TRUE(log->Truncate(3).ok());
  ASSERT_TRUE(WriteText(*log, "!").ok());
  EXPECT_EQ(tmp_.ReadFile("bbs/logs/sysop.log"), "log!");

  ASSERT_TRUE(dir->Truncate(146).ok());
  ASSERT_TRUE(dir->Sync().ok());
  EXPECT_EQ(tmp_.ReadFile("bbs/data/games.dir"), std::string(146, 'r'));
}

TEST_F(PosixFileSystemTest, StampTellsWritesAndReplacedFiles) {
  std::unique_ptr<File> file;
  ASSERT_TRUE(fs_.Open("C:\\BBS\\DATA\\GAMES.DIR", OpenMode::kRecordShared, &file).ok());
  FileStamp first, written, replaced;
  ASSERT_TRUE(file->Stamp(&first).ok());
  EXPECT_EQ(first.size, 146);
  SetModified(tmp_.Path("bbs/data/games.dir"), {1000, 0});
  ASSERT_TRUE(file->Stamp(&written).ok());
  EXPECT_NE(written.modified_ns, first.modified_ns);
  EXPECT_EQ(written.identity, first.identity);

  tmp_.WriteFile("other.dir", std::string(146, 'o'));
  stdfs::rename(tmp_.Path("other.dir"), tmp_.Path("bbs/data/games.dir"));
  std::unique_ptr<File> reopened;
  ASSERT_TRUE(fs_.Open("C:\\BBS\\DATA\\GAMES.DIR", OpenMode::kRecordShared, &reopened).ok());
  ASSERT_TRUE(reopened->Stamp(&replaced).ok());
  EXPECT_NE(replaced.identity, first.identity);
}

// An append right after a look, with nothing between them, lands at the size the look
// found, and the stamp taken after it shows as much: the file's position is not asked
// (an lseek now ends the child that appends). Where another program appended between the
// look and the append, the stamp shows more, and the position tells where it landed.
TEST_F(PosixFileSystemTest, AnAppendTellsWhereItLandedFromTheStampItTakesAfter) {
  const std::string record(146, 'n');
  const auto append_after_look = [&](bool other_append_between, int64_t* offset,
                                     std::optional<FileStamp>* after) {
    tmp_.WriteFile("bbs/data/games.dir", std::string(146, 'r'));
    std::unique_ptr<File> file;
    if (!fs_.Open("C:\\BBS\\DATA\\GAMES.DIR", OpenMode::kAppendedRecords, &file).ok()) return false;
    FileStamp look;
    if (!file->Stamp(&look).ok() || !look.watched) return false;
    if (other_append_between) {
      int fd = open(tmp_.Path("bbs/data/games.dir").c_str(), O_WRONLY | O_APPEND);
      if (fd < 0 || write(fd, std::string(146, 'o').data(), 146) != 146) return false;
      close(fd);
    } else if (!ForbidSystemCalls({ForbiddenCall::Any(SYS_lseek)})) {
      return false;
    }
    size_t written = 0;
    return file->AppendAndStamp(record.data(), record.size(), &written, offset, after).ok() &&
           written == record.size();
  };
  EXPECT_EXIT(
      {
        int64_t offset = -1;
        std::optional<FileStamp> after;
        const bool appended = append_after_look(false, &offset, &after);
        _exit(appended && offset == 146 && after && after->size == 292 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  int64_t offset = -1;
  std::optional<FileStamp> after;
  ASSERT_TRUE(append_after_look(true, &offset, &after));
  EXPECT_EQ(offset, 292);
  ASSERT_TRUE(after.has_value());
  EXPECT_EQ(after->size, 438);
  EXPECT_EQ(tmp_.ReadFile("bbs/data/games.dir").substr(292), record);
}

// The change time moves with every write, and a look a few ticks of the clock after the
// last change proves that any later change will show in the stamp. A look right after a
// write proves it only where the file system stamps finely (it then tells so by a stamp
// later than the clock's tick), which the kernel decides: not checked here.
TEST_F(PosixFileSystemTest, StampTellsWhetherLaterChangesWillShow) {
  std::unique_ptr<File> file;
  ASSERT_TRUE(fs_.Open("C:\\BBS\\DATA\\GAMES.DIR", OpenMode::kRecordShared, &file).ok());
  FileStamp first, written, settled;
  ASSERT_TRUE(file->Stamp(&first).ok());
  ASSERT_TRUE(file->Seek(0).ok());
  ASSERT_TRUE(WriteText(*file, "G").ok());
  ASSERT_TRUE(file->Stamp(&written).ok());
  EXPECT_EQ(written.size, first.size);
  EXPECT_GE(written.changed_ns, first.changed_ns);
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  ASSERT_TRUE(file->Stamp(&settled).ok());
  EXPECT_TRUE(settled.SameState(written));
  EXPECT_TRUE(settled.later_changes_show);
}

// Each change another program makes to an open record file counts as a notice in the
// file's next stamp, however fine the file system's time stamps are: the same bytes
// written again, its times set back, another file renamed over its path, its path removed.
// Looks with no change in between give the same stamp, and every look proves later changes.
TEST_F(PosixFileSystemTest, StampCountsEveryChangeOfAnotherProgram) {
  const std::string path = tmp_.Path("bbs/data/games.dir");
  struct Case {
    const char* name;
    std::function<void()> change;
  };
  const Case cases[] = {
      {"the same bytes written again",
       [&] {
         int fd = open(path.c_str(), O_WRONLY);
         ASSERT_GE(fd, 0);
         ASSERT_EQ(pwrite(fd, std::string(146, 'r').data(), 146, 0), 146);
         close(fd);
       }},
      {"its times set",
       [&] {
         SetModified(path, {1000, 0});
       }},
      {"another file renamed over it",
       [&] {
         tmp_.WriteFile("other.dir", std::string(146, 'o'));
         stdfs::rename(tmp_.Path("other.dir"), path);
       }},
      {"its path removed", [&] { stdfs::remove(path); }},
  };
  for (const Case& c : cases) {
    tmp_.WriteFile("bbs/data/games.dir", std::string(146, 'r'));
    std::unique_ptr<File> file;
    ASSERT_TRUE(fs_.Open("C:\\BBS\\DATA\\GAMES.DIR", OpenMode::kRecordShared, &file).ok());
    FileStamp first, again, changed;
    ASSERT_TRUE(file->Stamp(&first).ok());
    ASSERT_TRUE(file->Stamp(&again).ok());
    EXPECT_TRUE(again.SameState(first)) << c.name;
    EXPECT_TRUE(again.later_changes_show) << c.name;
    c.change();
    ASSERT_TRUE(file->Stamp(&changed).ok());
    EXPECT_GT(changed.notices, again.notices) << c.name;
    EXPECT_FALSE(changed.SameState(again)) << c.name;
  }
}

// A file that stops watching gives its inotify instance back to its file system, and the
// next file that watches takes it: the first file's notices left in it, and its changes
// after it closed, are not the next file's; the next file's own changes are.
TEST_F(PosixFileSystemTest, AClosedFilesNoticeInstanceServesTheNextFile) {
  const std::string first_path = tmp_.Path("bbs/data/games.dir");
  const auto write_over_start = [](const std::string& path) {
    int fd = open(path.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0) << path;
    ASSERT_EQ(pwrite(fd, "x", 1, 0), 1);
    close(fd);
  };
  struct Case {
    const char* name;
    const char* second;
    const char* second_native;
  };
  const Case cases[] = {
      {"another file", "C:\\BBS\\DATA\\USERS.DAT", "bbs/data/users.dat"},
      {"the same file again", "C:\\BBS\\DATA\\GAMES.DIR", "bbs/data/games.dir"},
  };
  for (const Case& c : cases) {
    PosixFileSystem fs(Drives());
    std::unique_ptr<File> first;
    ASSERT_TRUE(fs.Open("C:\\BBS\\DATA\\GAMES.DIR", OpenMode::kRecordShared, &first).ok());
    FileStamp watched;
    ASSERT_TRUE(first->Stamp(&watched).ok());
    ASSERT_TRUE(watched.watched) << c.name;
    write_over_start(first_path);  // a notice the first file never takes
    ASSERT_TRUE(first->Close().ok());
    write_over_start(first_path);

    std::unique_ptr<File> second;
    ASSERT_TRUE(fs.Open(c.second, OpenMode::kRecordShared, &second).ok());
    FileStamp look, again, after_first_changed, changed;
    ASSERT_TRUE(second->Stamp(&look).ok());
    EXPECT_EQ(fs.notice_instances_made(), 1) << c.name;
    ASSERT_TRUE(second->Stamp(&again).ok());
    EXPECT_TRUE(again.watched) << c.name;
    EXPECT_TRUE(again.SameState(look)) << c.name;
    if (std::string(c.second_native) != "bbs/data/games.dir") {
      write_over_start(first_path);
      ASSERT_TRUE(second->Stamp(&after_first_changed).ok());
      EXPECT_TRUE(after_first_changed.SameState(again)) << c.name;
    }
    write_over_start(tmp_.Path(c.second_native));
    ASSERT_TRUE(second->Stamp(&changed).ok());
    EXPECT_GT(changed.notices, again.notices) << c.name;
    EXPECT_FALSE(changed.SameState(again)) << c.name;
  }
}

// What every file system's search sees and does not see is in file_system_contract_test.cc;
// these are the machine's own kinds of files: names in mixed case, links, fifos, hidden
// files, names with a blank.
TEST_F(PosixFileSystemTest, FindFileSeesWhatDosWouldSee) {
  struct Case {
    const char* path;
    int code;
    const char* name;
    uint32_t size;
  };
  const Case cases[] = {
      {"C:\\AREA\\MIXED.ZIP", kDosOk, "MIXED.ZIP", 1},
      // A link counts as its file when that lies in the directory or below it.
      {"C:\\AREA\\INLINK.ZIP", kDosOk, "INLINK.ZIP", 1000},
      {"C:\\AREA\\ABSIN.ZIP", kDosOk, "ABSIN.ZIP", 1000},
      {"C:\\AREA\\SUBLINK.ZIP", kDosOk, "SUBLINK.ZIP", 4},
      // One that leads out of it is missing, however it is written.
      {"C:\\AREA\\FILELINK.ZIP", kDosFileNotFound, "", 0},
      {"C:\\AREA\\UPLINK.ZIP", kDosFileNotFound, "", 0},
      {"C:\\AREA\\TWISTY.ZIP", kDosFileNotFound, "", 0},
      {"C:AREA\\GAME.ZIP", kDosOk, "GAME.ZIP", 1000},
      {"C:\\AREA\\DIRLINK.ZIP", kDosFileNotFound, "", 0},
      {"C:\\AREA\\DANGLING.ZIP", kDosFileNotFound, "", 0},
      {"C:\\AREA\\PIPE.ZIP", kDosFileNotFound, "", 0},
      {"C:\\AREA\\.HIDDEN", kDosFileNotFound, "", 0},
      {"C:\\AREA\\TWO WORDS", kDosFileNotFound, "", 0},
      {"C:\\AREA\\GAME.Z?P", kDosFileNotFound, "", 0},
      {"C:\\AREA\\.", kDosFileNotFound, "", 0},
      {"C:\\AREA\\GAME.ZIP\\X.ZIP", kDosPathNotFound, "", 0},
  };
  for (const Case& c : cases) {
    FoundFile found;
    IoStatus status = fs_.FindFile(c.path, &found);
    EXPECT_EQ(status.code, c.code) << c.path << ": " << status.message;
    EXPECT_EQ(found.name, c.name) << c.path;
    EXPECT_EQ(found.size, c.size) << c.path;
  }
}

// A search of one directory finds what FindFile finds of each joined path, the first time
// a name is asked (the directory read) and again once the directory is known and kept open,
// and names the same links refused. The search is made on a file system of its own, so that
// what it notes is its own.
TEST_F(PosixFileSystemTest, ASearchFindsWhatFindFileFinds) {
  SetModified(tmp_.Path("area"), {1000000000, 0});
  PosixFileSystem searching(Drives());
  const char* names[] = {"GAME.ZIP",        "game.zip",
                         "MIXED.ZIP",       "INLINK.ZIP",
                         "ABSIN.ZIP",       "SUBLINK.ZIP",
                         "FILELINK.ZIP",    "UPLINK.ZIP",
                         "TWISTY.ZIP",      "DIRLINK.ZIP",
                         "DANGLING.ZIP",    "PIPE.ZIP",
                         ".HIDDEN",         "TWO WORDS",
                         "GAME.Z?P",        ".",
                         "LONGNAME.TEXT",   "AUX",
                         "OTHER.ZIP",       "SUBDIR.ZIP\\DEEP.ZIP",
                         "GAME.ZIP\\X.ZIP", ""};
  for (const char* directory : {"C:\\AREA\\", "c:\\area\\", "C:\\AREA\\SUBDIR.ZIP\\",
                                "C:\\NOAREA\\", "C:\\AREA", "X:\\AREA\\"}) {
    std::unique_ptr<DirectorySearch> search = searching.SearchIn(directory);
    for (int round = 0; round < 2; ++round) {
      for (const char* name : names) {
        const std::string path = std::string(directory) + name;
        FoundFile by_path, searched;
        const IoStatus expected = fs_.FindFile(path, &by_path);
        const IoStatus status = search->Find(name, &searched);
        EXPECT_EQ(status.code, expected.code) << path << ": " << status.message;
        EXPECT_EQ(searched.name, by_path.name) << path;
        EXPECT_EQ(searched.size, by_path.size) << path;
      }
    }
  }
  EXPECT_EQ(searching.refusals(), fs_.refusals());
  EXPECT_FALSE(fs_.refusals().empty());
}

// The names of the directories this process holds open.
std::vector<std::string> OpenDirectories() {
  std::vector<std::string> open;
  for (const auto& entry : stdfs::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    const stdfs::path target = stdfs::read_symlink(entry.path(), error);
    if (!error && stdfs::is_directory(target, error)) open.push_back(target.string());
  }
  return open;
}

// During a run the directory changes: a file comes (in another case), grows, goes, and
// the directory itself is put aside and another made in its place. The search sees each
// as a search of the path would, and holds the directory open only while it lives.
TEST_F(PosixFileSystemTest, ASearchSeesTheDirectoryChangeAndLetsItGo) {
  const struct timespec long_ago = {1000000000, 0};
  SetModified(tmp_.Path("area"), long_ago);
  const std::string area = stdfs::canonical(tmp_.Path("area")).string();
  FoundFile found;
  {
    std::unique_ptr<DirectorySearch> search = fs_.SearchIn("C:\\AREA\\");
    ASSERT_TRUE(search->Find("GAME.ZIP", &found).ok());
    EXPECT_EQ(found.size, 1000u);
    const std::vector<std::string> open = OpenDirectories();
    EXPECT_EQ(std::count(open.begin(), open.end(), area), 1);
    tmp_.WriteFile("area/game.zip", "now shorter");
    ASSERT_TRUE(search->Find("GAME.ZIP", &found).ok());
    EXPECT_EQ(found.size, 11u);
    tmp_.WriteFile("area/New.Zip", "new");
    ASSERT_TRUE(search->Find("NEW.ZIP", &found).ok());
    EXPECT_EQ(found.name, "NEW.ZIP");
    stdfs::remove(tmp_.Path("area/New.Zip"));
    EXPECT_EQ(search->Find("NEW.ZIP", &found).code, kDosFileNotFound);
    // Put aside and replaced: the first name the old directory lacks finds the new one,
    // which is searched from then on.
    stdfs::rename(tmp_.Path("area"), tmp_.Path("old"));
    tmp_.WriteFile("area/game.zip", "replaced");
    tmp_.WriteFile("area/only.zip", "o");
    SetModified(tmp_.Path("area"), long_ago);
    ASSERT_TRUE(search->Find("ONLY.ZIP", &found).ok());
    ASSERT_TRUE(search->Find("GAME.ZIP", &found).ok());
    EXPECT_EQ(found.size, 8u);
    EXPECT_EQ(search->Find("MIXED.ZIP", &found).code, kDosFileNotFound);
  }
  for (const std::string& open : OpenDirectories()) {
    EXPECT_EQ(open.rfind(tmp_.path(), 0), std::string::npos) << open;
  }
}

TEST_F(PosixFileSystemTest, ALinkOutOfTheDirectoryIsNamedOnce) {
  FoundFile found;
  EXPECT_TRUE(fs_.refusals().empty());
  for (int look = 0; look < 2; ++look) {
    EXPECT_EQ(fs_.FindFile("C:\\AREA\\FILELINK.ZIP", &found).code, kDosFileNotFound);
  }
  EXPECT_TRUE(fs_.FindFile("C:\\AREA\\INLINK.ZIP", &found).ok());
  EXPECT_EQ(fs_.FindFile("C:\\AREA\\DANGLING.ZIP", &found).code, kDosFileNotFound);
  ASSERT_EQ(fs_.refusals().size(), 1u);
  const std::string target = stdfs::canonical(tmp_.Path("target.zip")).string();
  EXPECT_EQ(*fs_.refusals().begin(), "C:\\AREA\\FILELINK.ZIP (" + tmp_.Path("area") +
                                         "/filelink.zip) is a symbolic link to " + target +
                                         ", outside the area's directory: taken as missing");
}

// A scan lists the directory, then searches each name: the link is named once, by the
// DOS path it is searched as.
TEST_F(PosixFileSystemTest, ALinkOutOfTheDirectoryListedAndSearchedIsNamedOnce) {
  std::vector<std::string> names;
  ASSERT_TRUE(fs_.ListFiles("C:\\AREA\\", &names).ok());
  FoundFile found;
  EXPECT_EQ(fs_.FindFile("C:\\AREA\\FILELINK.ZIP", &found).code, kDosFileNotFound);
  std::vector<std::string> named;
  for (const std::string& line : fs_.refusals()) {
    if (line.find("filelink.zip") != std::string::npos) named.push_back(line);
  }
  ASSERT_EQ(named.size(), 1u);
  EXPECT_EQ(named[0].rfind("C:\\AREA\\FILELINK.ZIP (", 0), 0u) << named[0];
}

TEST_F(PosixFileSystemTest, FindFileReportsHugeFilesAtTheirSize) {
  std::unique_ptr<File> file;
  ASSERT_TRUE(fs_.Create("C:\\AREA\\HUGE.ISO", &file).ok());
  ASSERT_TRUE(file->Truncate(int64_t{5} << 30).ok());  // sparse: takes no room
  FoundFile found;
  ASSERT_TRUE(fs_.FindFile("C:\\AREA\\HUGE.ISO", &found).ok());
  EXPECT_EQ(found.size, uint64_t{5} << 30);
}

TEST_F(PosixFileSystemTest, FindFileSeesChangesToTheDirectory) {
  FoundFile found;
  EXPECT_EQ(fs_.FindFile("C:\\AREA\\NEW.ZIP", &found).code, kDosFileNotFound);
  tmp_.WriteFile("area/new.zip", "new");
  ASSERT_TRUE(fs_.FindFile("C:\\AREA\\NEW.ZIP", &found).ok());
  EXPECT_EQ(found.size, 3u);
  stdfs::remove(tmp_.Path("area/new.zip"));
  EXPECT_EQ(fs_.FindFile("C:\\AREA\\NEW.ZIP", &found).code, kDosFileNotFound);
}

TEST_F(PosixFileSystemTest, ReadsAnUnchangedDirectoryOnce) {
  // A directory last changed long ago is read once; a file slipped in while its time is
  // put back is therefore not seen, which shows the names come from memory.
  const struct timespec long_ago = {1000000000, 0};
  SetModified(tmp_.Path("area"), long_ago);
  FoundFile found;
  ASSERT_TRUE(fs_.FindFile("C:\\AREA\\GAME.ZIP", &found).ok());
  tmp_.WriteFile("area/slipped.zip", "s");
  SetModified(tmp_.Path("area"), long_ago);
  EXPECT_EQ(fs_.FindFile("C:\\AREA\\SLIPPED.ZIP", &found).code, kDosFileNotFound);
  // Any change of its time makes it read again.
  SetModified(tmp_.Path("area"), {long_ago.tv_sec + 1, 0});
  EXPECT_TRUE(fs_.FindFile("C:\\AREA\\SLIPPED.ZIP", &found).ok());
}

// A name the remembered listing holds is taken without a look at the directory, but the
// file itself is looked at every time: its size as it is now, and gone when it is gone.
TEST_F(PosixFileSystemTest, AFileOfAKnownDirectoryIsLookedAtEveryTime) {
  const struct timespec long_ago = {1000000000, 0};
  SetModified(tmp_.Path("area"), long_ago);
  FoundFile found;
  ASSERT_TRUE(fs_.FindFile("C:\\AREA\\GAME.ZIP", &found).ok());
  EXPECT_EQ(found.size, 1000u);
  tmp_.WriteFile("area/game.zip", "now shorter");
  SetModified(tmp_.Path("area"), long_ago);
  ASSERT_TRUE(fs_.FindFile("C:\\AREA\\GAME.ZIP", &found).ok());
  EXPECT_EQ(found.size, 11u);
  stdfs::remove(tmp_.Path("area/game.zip"));
  tmp_.MakeDirectory("area/game.zip");
  SetModified(tmp_.Path("area"), long_ago);
  EXPECT_EQ(fs_.FindFile("C:\\AREA\\GAME.ZIP", &found).code, kDosFileNotFound);
}

TEST_F(PosixFileSystemTest, ARecentlyChangedDirectoryIsNotTrustedYet) {
  // Two changes within one file time leave the same modification time: a directory
  // that changed just now is read again at every look.
  FoundFile found;
  struct timespec now = ModifiedOf(tmp_.Path("area"));
  EXPECT_EQ(fs_.FindFile("C:\\AREA\\LATE.ZIP", &found).code, kDosFileNotFound);
  tmp_.WriteFile("area/late.zip", "l");
  SetModified(tmp_.Path("area"), now);
  EXPECT_TRUE(fs_.FindFile("C:\\AREA\\LATE.ZIP", &found).ok());
}

// A whole disc creates one .DIR after another in the data directory and opens its files
// by names of another case, as the host writes them (users.dat, AREAn.dir): the directory
// is read once, however many areas there are, and what its names are stays right.
TEST_F(PosixFileSystemTest, CreatingFileAfterFileReadsTheDirectoryOnce) {
  for (const std::string& directory : {tmp_.path(), tmp_.Path("bbs"), tmp_.Path("bbs/data")}) {
    SetModified(directory, {1000000000, 0});
  }
  for (int area = 1; area <= 50; ++area) {
    const std::string dir = "C:\\BBS\\DATA\\AREA" + std::to_string(area) + ".dir";
    std::unique_ptr<File> file;
    EXPECT_EQ(fs_.Open(dir, OpenMode::kAppendedRecords, &file).code, kDosFileNotFound) << dir;
    ASSERT_TRUE(fs_.Create(dir, &file).ok()) << dir;
    ASSERT_TRUE(file->Close().ok());
    for (const std::string& path : {dir, std::string("C:\\BBS\\DATA\\USERS.DAT")}) {
      ASSERT_TRUE(fs_.Open(path, OpenMode::kRecordShared, &file).ok()) << path;
      ASSERT_TRUE(file->Close().ok());
      fs_.NativePath(path);
    }
    EXPECT_EQ(fs_.NativePath("C:\\BBS\\DATA\\EXTENDED.DAT"), tmp_.Path("bbs/data/EXTENDED.DAT"));
  }
  // The data directory and the two above it, whose names are in another case too.
  EXPECT_EQ(fs_.directory_listings_read(), 3);
  EXPECT_EQ(fs_.NativePath("C:\\BBS\\DATA\\area7.dir"), tmp_.Path("bbs/data/AREA7.DIR"));
  // A change by another program shows: the directory is read again.
  tmp_.WriteFile("bbs/data/EXTENDED.DAT", "x");
  SetModified(tmp_.Path("bbs/data"), {1000000001, 0});
  std::unique_ptr<File> file;
  EXPECT_EQ(fs_.Create("C:\\BBS\\DATA\\extended.dat", &file).ok(), true);
  EXPECT_EQ(ReadAll(*file), "x");
  EXPECT_EQ(fs_.directory_listings_read(), 4);
}

// A .dir file or extended.dat that is a symbolic link is opened only when it leads to a
// regular file in the BBS's tree (here drive C:, the test's directory); one that leads
// out of it, or to no regular file, is error 5 and is never written through.
TEST_F(PosixFileSystemTest, AppendedRecordFilesFollowLinksOnlyIntoTheBbsTree) {
  TempDir outside;
  outside.WriteFile("passwd", "root:x:0:0");
  const std::string outside_name = stdfs::path(outside.path()).filename().string();
  tmp_.WriteFile("backup/games.dir", std::string(146, 'b'));
  tmp_.MakeDirectory("bbs/data/adir");
  ASSERT_EQ(mkfifo(tmp_.Path("bbs/data/fifo").c_str(), 0666), 0);
  const struct {
    const char* name;  // in C:\BBS\DATA\ (bbs/data)
    std::string target;
    int code;
  } cases[] = {
      {"in.dir", tmp_.Path("backup/games.dir"), kDosOk},
      {"rel.dir", "../../backup/games.dir", kDosOk},
      {"out.dir", outside.Path("passwd"), kDosAccessDenied},
      {"up.dir", "../../../" + outside_name + "/passwd", kDosAccessDenied},
      {"todir.dir", tmp_.Path("bbs/data/adir"), kDosAccessDenied},
      {"tofifo.dir", tmp_.Path("bbs/data/fifo"), kDosAccessDenied},
  };
  fs_.SetBbsTree("C:\\BBS\\");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    stdfs::create_symlink(c.target, tmp_.Path("bbs/data/") + c.name);
    const std::string path = std::string("C:\\BBS\\DATA\\") + c.name;
    std::unique_ptr<File> file;
    EXPECT_EQ(fs_.Open(path, OpenMode::kAppendedRecords, &file).code, c.code);
    std::unique_ptr<File> created;
    EXPECT_EQ(fs_.Create(path, &created).code, c.code) << "Create";
  }
  // The BBS's other files are opened as before, wherever their links lead.
  std::unique_ptr<File> shared;
  EXPECT_TRUE(fs_.Open("C:\\BBS\\DATA\\OUT.DIR", OpenMode::kRecordShared, &shared).ok());
  EXPECT_EQ(outside.ReadFile("passwd"), "root:x:0:0");
}

TEST_F(PosixFileSystemTest, WithoutTheBbsTreeLinksAreFollowedAsBefore) {
  TempDir outside;
  outside.WriteFile("elsewhere.dir", "e");
  stdfs::create_symlink(outside.Path("elsewhere.dir"), tmp_.Path("bbs/data/out.dir"));
  std::unique_ptr<File> file;
  EXPECT_TRUE(fs_.Open("C:\\BBS\\DATA\\OUT.DIR", OpenMode::kAppendedRecords, &file).ok());
  // A drive the setting does not map holds no tree: no link leads into it.
  fs_.SetBbsTree("Q:\\RG\\");
  EXPECT_EQ(fs_.Open("C:\\BBS\\DATA\\OUT.DIR", OpenMode::kAppendedRecords, &file).code,
            kDosAccessDenied);
  EXPECT_TRUE(fs_.Open("C:\\BBS\\DATA\\GAMES.DIR", OpenMode::kAppendedRecords, &file).ok());
}

// A stamp past the year 2262 does not fit in 64-bit nanoseconds: the directory search and
// the file's stamp still work, and such a directory, never trusted, is read at every look.
TEST_F(PosixFileSystemTest, TimeStampsPastTheYear2262) {
  const struct timespec year_2300 = {10'413'792'000, 0};
  SetModified(tmp_.Path("area"), year_2300);
  SetModified(tmp_.Path("area/game.zip"), year_2300);
  FoundFile found;
  ASSERT_TRUE(fs_.FindFile("C:\\AREA\\GAME.ZIP", &found).ok());
  tmp_.WriteFile("area/later.zip", "l");
  SetModified(tmp_.Path("area"), year_2300);
  EXPECT_TRUE(fs_.FindFile("C:\\AREA\\LATER.ZIP", &found).ok());
  std::unique_ptr<File> file;
  ASSERT_TRUE(fs_.Open("C:\\AREA\\GAME.ZIP", OpenMode::kReadOnly, &file).ok());
  FileStamp stamp;
  ASSERT_TRUE(file->Stamp(&stamp).ok());
  EXPECT_EQ(stamp.modified_ns, INT64_MAX);
}

// Runs `body` in a child process under a file-size limit; the child's exit code is the
// number of the first check that failed, 0 when all held.
int InChildWithFileSizeLimit(rlim_t limit, int (*body)(PosixFileSystem&), DriveMap drives) {
  pid_t child = fork();
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit cap = {limit, limit};
    if (setrlimit(RLIMIT_FSIZE, &cap) != 0) _exit(99);
    PosixFileSystem fs(std::move(drives));
    _exit(body(fs));
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 98;
}

TEST_F(PosixFileSystemTest, AppendAtEndLandsAfterWhatAnotherProgramAppendedMeanwhile) {
  std::unique_ptr<File> file;
  ASSERT_TRUE(fs_.Open("C:\\BBS\\DATA\\GAMES.DIR", OpenMode::kRecordShared, &file).ok());
  int64_t size = 0;
  ASSERT_TRUE(file->Size(&size).ok());
  EXPECT_EQ(size, 146);
  // The BBS appends a record after the size was taken.
  tmp_.WriteFile("bbs/data/games.dir", std::string(146, 'r') + std::string(146, 'b'));
  std::string record(146, 'n');
  size_t written = 0;
  int64_t offset = 0;
  ASSERT_TRUE(file->AppendAtEnd(record.data(), record.size(), &written, &offset).ok());
  EXPECT_EQ(offset, 292);
  EXPECT_EQ(written, 146u);
  EXPECT_EQ(tmp_.ReadFile("bbs/data/games.dir"),
            std::string(146, 'r') + std::string(146, 'b') + record);
  // Later writes at a position are not turned into appends.
  ASSERT_TRUE(file->Seek(0).ok());
  ASSERT_TRUE(file->Write("R", 1, &written).ok());
  EXPECT_EQ(tmp_.ReadFile("bbs/data/games.dir")[0], 'R');
  EXPECT_EQ(tmp_.ReadFile("bbs/data/games.dir").size(), 438u);
}

TEST_F(PosixFileSystemTest, FullDiskIsAShortWriteOf101) {
  // games.dir holds one record; the limit leaves room for 54 bytes of the next one.
  int failed = InChildWithFileSizeLimit(
      200,
      [](PosixFileSystem& fs) {
        std::unique_ptr<File> file;
        if (!fs.Open("C:\\BBS\\DATA\\GAMES.DIR", OpenMode::kRecordShared, &file).ok()) return 1;
        std::string record(146, 'n');
        size_t written = 0;
        if (!file->Seek(146).ok()) return 2;
        IoStatus status = file->Write(record.data(), record.size(), &written);
        if (status.code != kDosDiskFull || written != 54) return 3;
        status = file->Write(record.data(), record.size(), &written);
        if (status.code != kDosDiskFull || written != 0) return 4;
        return 0;
      },
      Drives());
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(tmp_.ReadFile("bbs/data/games.dir"), std::string(146, 'r') + std::string(54, 'n'));
}

TEST(DriveMapFromEnvironment, ReadsTheSetting) {
  const char* saved = getenv("LOFTWICK_DRIVES");
  std::string saved_value = saved ? saved : "";
  setenv("LOFTWICK_DRIVES", "c=/srv/c;bad", 1);
  std::vector<std::string> problems;
  DriveMap drives = DriveMapFromEnvironment(&problems);
  EXPECT_EQ(drives.Root('C').value_or(""), "/srv/c");
  EXPECT_EQ(problems.size(), 1u);
  unsetenv("LOFTWICK_DRIVES");
  problems.clear();
  EXPECT_FALSE(DriveMapFromEnvironment(&problems).Root('C'));
  EXPECT_TRUE(problems.empty());
  if (saved) setenv("LOFTWICK_DRIVES", saved_value.c_str(), 1);
}

}  // namespace
}  // namespace loftwick
