// What every FileSystem promises, run against the machine's (PosixFileSystem, over a
// temporary tree with lower-case names, as a Linux copy of a BBS often has them) and the
// tests' (MemoryFileSystem). What only one of them does is tested beside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/dos_error.h"
#include "platform/file_system_posix.h"
#include "support/file_text.h"
#include "support/memory_file_system.h"
#include "support/temp_dir.h"

namespace loftwick {
namespace {

using testing_files::ReadAll;
using testing_files::WriteText;

// A tree on drive C:; paths below are relative, with "/" and in the case they are stored.
class MemoryTree {
 public:
  FileSystem& fs() { return fs_; }
  // Directories on the way to the file are made as needed by AddFile.
  void File(const std::string& relative, const std::string& bytes) {
    fs_.AddFile(Dos(relative), bytes);
  }
  void Directory(const std::string& relative) { fs_.AddDirectory(Dos(relative)); }
  std::string Contents(const std::string& relative) { return fs_.Contents(Dos(relative)); }
  bool Exists(const std::string& relative) { return fs_.Exists(Dos(relative)); }
  void Replace(const std::string& relative, const std::string& bytes) {
    fs_.ReplaceFile(Dos(relative), bytes);
  }
  void Remove(const std::string& relative) { fs_.RemoveFile(Dos(relative)); }
  std::vector<std::string> Names(const std::string& directory) {
    std::vector<std::string> names = fs_.Names(Dos(directory));
    // Sorted by the stored spelling, as PosixTree does, so that both trees can be held against one
    // expected list. Upper-case letters sort before lower-case ones.
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  // Turns "bbs/data" into "C:\bbs\data"; the case is left alone, so the tree stores the lower-case
  // names a test gives.
  static std::string Dos(std::string relative) {
    std::replace(relative.begin(), relative.end(), '/', '\\');
    return "C:\\" + relative;
  }
  MemoryFileSystem fs_;
};

class PosixTree {
 public:
  // Drives() reads tmp_, so tmp_ has to be declared, and thereby built, before fs_. Swapping the
  // two members would use the directory before it exists.
  PosixTree() : fs_(Drives()) {}
  FileSystem& fs() { return fs_; }
  void File(const std::string& relative, const std::string& bytes) {
    tmp_.WriteFile(relative, bytes);
  }
  void Directory(const std::string& relative) { tmp_.MakeDirectory(relative); }
  std::string Contents(const std::string& relative) { return tmp_.ReadFile(relative); }
  bool Exists(const std::string& relative) { return tmp_.Exists(relative); }
  // As "cp X X.TMP && mv X.TMP X" does it.
  void Replace(const std::string& relative, const std::string& bytes) {
    tmp_.WriteFile(relative + ".tmp", bytes);
    // The rename puts a different file under the old name. Writing over the old one in place would
    // keep its identity, and the stamp test needs a new one.
    std::filesystem::rename(tmp_.Path(relative + ".tmp"), tmp_.Path(relative));
  }
  void Remove(const std::string& relative) { std::filesystem::remove(tmp_.Path(relative)); }
  std::vector<std::string> Names(const std::string& directory) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(tmp_.Path(directory))) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  // Maps C: to the top of the temporary directory, so "C:\BBS\DATA" is looked up as "bbs/data"
  // below it.
  DriveMap Drives() const {
    DriveMap drives;
    drives.Set('C', tmp_.path());
    return drives;
  }
  TempDir tmp_;
  PosixFileSystem fs_;
};

// The fixture for both trees. A tree type needs fs(), File, Directory, Contents, Exists, Replace,
// Remove and Names with the same meaning; a third file system can join by supplying them and being
// added to Trees. Tests reach the members through "this->", because the base class depends on the
// template parameter.
template <typename Tree>
class FileSystemContract : public ::testing::Test {
 protected:
  // The area directory holds one ordinary file and three entries that FindFile must pass over: a
  // four-letter extension, the device name AUX and a directory that looks like an archive.
  void SetUp() override {
    tree_.File("bbs/data/users.dat", "user");
    tree_.File("bbs/logs/sysop.log", "log\r\n");
    tree_.File("area/game.zip", std::string(1000, 'g'));
    tree_.File("area/longname.text", "l");
    tree_.File("area/aux", "a");
    tree_.Directory("area/subdir.zip");
  }
  FileSystem& fs() { return tree_.fs(); }
  Tree tree_;
};

using Trees = ::testing::Types<MemoryTree, PosixTree>;
class TreeNames {
 public:
  template <typename T>
  static std::string GetName(int) {
    return std::is_same_v<T, MemoryTree> ? "Memory" : "Posix";
  }
};
TYPED_TEST_SUITE(FileSystemContract, Trees, TreeNames);

// Separates a missing file from a missing directory. A file used as a directory, as in
// "USERS.DAT\X", counts as a missing directory, and opening a directory is denied access.
TYPED_TEST(FileSystemContract, OpenResults) {
  const struct {
    const char* path;
    OpenMode mode;
    int code;
  } cases[] = {
      {"C:\\BBS\\DATA\\USERS.DAT", OpenMode::kRecordShared, kDosOk},
      {"c:\\bbs\\data\\Users.Dat", OpenMode::kReadOnly, kDosOk},
      {"C:\\BBS\\DATA\\FBASES.DAT", OpenMode::kRecordShared, kDosFileNotFound},
      {"C:\\BBS\\LOGS\\MISSING.LOG", OpenMode::kLogAppend, kDosFileNotFound},
      {"C:\\BBS\\NODATA\\USERS.DAT", OpenMode::kRecordShared, kDosPathNotFound},
      {"C:\\BBS\\DATA\\USERS.DAT\\X", OpenMode::kRecordShared, kDosPathNotFound},
      {"C:\\AREA\\SUBDIR.ZIP", OpenMode::kLogAppend, kDosAccessDenied},
  };
  for (const auto& c : cases) {
    std::unique_ptr<File> file;
    IoStatus status = this->fs().Open(c.path, c.mode, &file);
    EXPECT_EQ(status.code, c.code) << c.path << ": " << status.message;
    // The handle is set exactly when the open succeeds, so callers may test either one.
    EXPECT_EQ(file != nullptr, c.code == kDosOk) << c.path;
    if (!status.ok()) {
      EXPECT_FALSE(status.message.empty()) << c.path;
    }
  }
  // Opening a log for appending must not create it.
  EXPECT_FALSE(this->tree_.Exists("bbs/logs/MISSING.LOG"));
}

TYPED_TEST(FileSystemContract, CreateNamesUpperCaseAndNeverEmptiesAFile) {
  std::unique_ptr<File> file;
  ASSERT_TRUE(this->fs().Create("c:\\bbs\\data\\extended.dat", &file).ok());
  ASSERT_TRUE(WriteText(*file, "x").ok());
  ASSERT_TRUE(file->Close().ok());
  // The new file is stored in upper case although the path was in lower case, while the file
  // already there keeps its own spelling.
  EXPECT_EQ(this->tree_.Names("bbs/data"), (std::vector<std::string>{"EXTENDED.DAT", "users.dat"}));

  // The name exists already, in another case: that file is opened as it is.
  std::unique_ptr<File> existing;
  ASSERT_TRUE(this->fs().Create("C:\\BBS\\DATA\\USERS.DAT", &existing).ok());
  EXPECT_EQ(ReadAll(*existing), "user");
  // Still two names: Create added no second file that differs only in case.
  EXPECT_EQ(this->tree_.Names("bbs/data").size(), 2u);

  const struct {
    const char* path;
    int code;
  } failures[] = {
      {"C:\\BBS\\NODATA\\X.DIR", kDosPathNotFound},
      {"C:\\AREA\\SUBDIR.ZIP", kDosAccessDenied},
  };
  for (const auto& c : failures) {
    std::unique_ptr<File> failed;
    EXPECT_EQ(this->fs().Create(c.path, &failed).code, c.code) << c.path;
  }
  // A failed Create must not leave the missing directory behind either.
  EXPECT_FALSE(this->tree_.Exists("bbs/nodata"));
}

// Three handles have positions of their own but look at the same stored bytes, so a change through
// one is seen through another without reopening.
TYPED_TEST(FileSystemContract, HandlesShareBytesAndTheLogAppendsAtTheEnd) {
  std::unique_ptr<File> writer, reader, log;
  ASSERT_TRUE(this->fs().Open("C:\\BBS\\DATA\\USERS.DAT", OpenMode::kRecordShared, &writer).ok());
  ASSERT_TRUE(this->fs().Open("C:\\BBS\\DATA\\USERS.DAT", OpenMode::kReadOnly, &reader).ok());
  ASSERT_TRUE(this->fs().Open("C:\\BBS\\LOGS\\SYSOP.LOG", OpenMode::kLogAppend, &log).ok());
  ASSERT_TRUE(writer->Seek(2).ok());
  // Overwrites "er" at offsets 2 and 3, so "user" becomes "usZZ" and the length stays 4.
  ASSERT_TRUE(WriteText(*writer, "ZZ").ok());
  EXPECT_EQ(ReadAll(*reader), "usZZ");

  // A read past the end delivers what there is, then nothing, and is no error.
  char buffer[8];
  size_t got = 0;
  // Offset 3 of 4 bytes leaves one byte for the first read and none for the second.
  ASSERT_TRUE(reader->Seek(3).ok());
  ASSERT_TRUE(reader->Read(buffer, sizeof buffer, &got).ok());
  EXPECT_EQ(got, 1u);
  ASSERT_TRUE(reader->Read(buffer, sizeof buffer, &got).ok());
  EXPECT_EQ(got, 0u);

  // The seek succeeds but has no say in where the next write goes: a log handle writes at the end
  // all the same.
  ASSERT_TRUE(log->Seek(0).ok());
  ASSERT_TRUE(WriteText(*log, "one\r\n").ok());
  EXPECT_EQ(this->tree_.Contents("bbs/logs/sysop.log"), "log\r\none\r\n");
  int64_t offset = -1;
  size_t written = 0;
  // The offset reported is where the appended bytes begin. The file had 4 bytes, so it is 4, and
  // the size afterwards is 6.
  ASSERT_TRUE(writer->AppendAtEnd("++", 2, &written, &offset).ok());
  EXPECT_EQ(offset, 4);
  EXPECT_EQ(this->tree_.Contents("bbs/data/users.dat"), "usZZ++");
  int64_t size = 0;
  ASSERT_TRUE(reader->Size(&size).ok());
  EXPECT_EQ(size, 6);
  // Cuts the two appended bytes off again; the reader, opened long before, sees the shorter file.
  ASSERT_TRUE(writer->Truncate(4).ok());
  EXPECT_EQ(ReadAll(*reader), "usZZ");
}

TYPED_TEST(FileSystemContract, HandleErrors) {
  std::unique_ptr<File> file;
  ASSERT_TRUE(this->fs().Open("C:\\BBS\\DATA\\USERS.DAT", OpenMode::kReadOnly, &file).ok());
  // Starts at a value no call here could return, so the check below proves that a refused write
  // sets the count to zero.
  size_t done = 99;
  EXPECT_EQ(file->Write("x", 1, &done).code, kDosAccessDenied);
  EXPECT_EQ(done, 0u);
  EXPECT_EQ(file->Truncate(0).code, kDosAccessDenied);
  EXPECT_EQ(file->Seek(-1).code, kDosSeekError);
  EXPECT_EQ(this->tree_.Contents("bbs/data/users.dat"), "user");

  EXPECT_TRUE(file->Close().ok());
  // A second Close is no error, unlike the other calls on a closed handle below.
  EXPECT_TRUE(file->Close().ok());
  char buffer[4];
  int64_t size = 0;
  FileStamp stamp;
  EXPECT_EQ(file->Seek(0).code, kDosInvalidHandle);
  EXPECT_EQ(file->Read(buffer, sizeof buffer, &done).code, kDosInvalidHandle);
  EXPECT_EQ(file->Size(&size).code, kDosInvalidHandle);
  EXPECT_EQ(file->Stamp(&stamp).code, kDosInvalidHandle);
  EXPECT_EQ(file->Sync().code, kDosInvalidHandle);
}

// Matches names the way a DOS search would: wildcards are not expanded, and directories, device
// names and names that do not fit DOS's eight and three letters are reported as not found. Only a
// missing directory gives a different code.
TYPED_TEST(FileSystemContract, FindFileSeesOnlyOrdinaryDosFiles) {
  const struct {
    const char* path;
    int code;
    const char* name;
    uint32_t size;
  } cases[] = {
      {"C:\\AREA\\GAME.ZIP", kDosOk, "GAME.ZIP", 1000},
      {"c:\\area\\game.zip", kDosOk, "GAME.ZIP", 1000},  // reported in upper case
      {"C:\\AREA\\OTHER.ZIP", kDosFileNotFound, "", 0},
      {"C:\\AREA\\SUBDIR.ZIP", kDosFileNotFound, "", 0},
      {"C:\\AREA\\LONGNAME.TEXT", kDosFileNotFound, "", 0},
      {"C:\\AREA\\AUX", kDosFileNotFound, "", 0},
      {"C:\\AREA\\*.ZIP", kDosFileNotFound, "", 0},
      {"C:\\AREA\\GAME?ZIP", kDosFileNotFound, "", 0},
      {"C:\\AREA\\", kDosFileNotFound, "", 0},
      {"C:\\AREA\\..", kDosFileNotFound, "", 0},
      {"C:\\NOAREA\\GAME.ZIP", kDosPathNotFound, "", 0},
  };
  for (const auto& c : cases) {
    // A fresh result for each case, so the empty name and zero size expected on failure show that
    // a failed search fills nothing in.
    FoundFile found;
    IoStatus status = this->fs().FindFile(c.path, &found);
    EXPECT_EQ(status.code, c.code) << c.path << ": " << status.message;
    EXPECT_EQ(found.name, c.name) << c.path;
    EXPECT_EQ(found.size, c.size) << c.path;
  }
}

// The stamp of what a path names, without opening it: the identity an open file of the
// path has, another one once a file is put in its place.
TYPED_TEST(FileSystemContract, StampOfAPathIsThatOfTheFileItNames) {
  // Spelled in a case that differs from the stored name, so the stamp has to go through the same
  // caseless lookup as Open.
  const std::string path = "c:\\bbs\\data\\Users.Dat";
  std::unique_ptr<File> open;
  ASSERT_TRUE(this->fs().Open(path, OpenMode::kRecordShared, &open).ok());
  FileStamp of_open;
  ASSERT_TRUE(open->Stamp(&of_open).ok());
  FileStamp of_path;
  ASSERT_TRUE(this->fs().StampOf(path, &of_path).ok());
  EXPECT_EQ(of_path.identity, of_open.identity);
  EXPECT_EQ(of_path.size, 4);
  // A stamp taken by path makes no promise that a later change would show in it.
  EXPECT_FALSE(of_path.later_changes_show);

  this->tree_.Replace("bbs/data/users.dat", "replaced");
  ASSERT_TRUE(this->fs().StampOf(path, &of_path).ok());
  // The open handle still belongs to the file that was replaced, so its identity differs from what
  // the path names now.
  EXPECT_NE(of_path.identity, of_open.identity);
  EXPECT_EQ(of_path.size, 8);
  std::unique_ptr<File> again;
  ASSERT_TRUE(this->fs().Open(path, OpenMode::kRecordShared, &again).ok());
  FileStamp of_again;
  ASSERT_TRUE(again->Stamp(&of_again).ok());
  // A handle opened after the replacement agrees with the path again.
  EXPECT_EQ(of_path.identity, of_again.identity);

  // Deleted, then restored under a name of another case.
  this->tree_.Remove("bbs/data/users.dat");
  EXPECT_EQ(this->fs().StampOf(path, &of_path).code, kDosFileNotFound);
  // The same path must now find "USERS.DAT" where it found "users.dat" before, so the match has to
  // be made afresh.
  this->tree_.File("bbs/data/USERS.DAT", "restored");
  ASSERT_TRUE(this->fs().StampOf(path, &of_path).ok());
  EXPECT_EQ(of_path.size, 8);

  const struct {
    const char* path;
    int code;
  } failures[] = {
      {"C:\\BBS\\NODATA\\USERS.DAT", kDosPathNotFound},
      {"C:\\AREA\\SUBDIR.ZIP", kDosAccessDenied},
  };
  for (const auto& c : failures) {
    EXPECT_EQ(this->fs().StampOf(c.path, &of_path).code, c.code) << c.path;
  }
}

}  // namespace
}  // namespace loftwick
