/*
 * Drives the in-memory tree by path and by open handle, and compares the outcome with error codes,
 * bytes, stamps and log lines. The fixture builds its tree anew before each test, so a test may
 * write, truncate or remove files without touching the next one. Tables run one call over several
 * paths. The longer tests follow a file through steps whose order matters, since a step starts
 * from the bytes and handle positions the last one left.
 */
#include "support/memory_file_system.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/file_text.h"

namespace loftwick {
namespace {

using testing_files::ReadAll;
using testing_files::WriteText;

class MemoryFileSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs_.AddFile("C:\\BBS\\DATA\\users.dat", "user");
    fs_.AddFile("C:\\BBS\\DATA\\READONLY.DIR", "listed");
    fs_.SetReadOnly("C:\\BBS\\DATA\\READONLY.DIR");
    // A directory named like an archive: the error 5 it gives must come from what it is, as its
    // name would pass for a file's.
    fs_.AddDirectory("C:\\AREA\\SUBDIR.ZIP");
    fs_.AddFile("C:\\AREA\\game.zip", std::string(1000, 'g'));
    fs_.AddHidden("C:\\AREA\\SECRET.ZIP", "s");
    fs_.AddFile("C:\\AREA\\LONGNAME.TEXT", "l");
    fs_.AddFile("C:\\AREA\\AUX", "a");
    fs_.AddFile("/srv/native/FILES.BBS", "list");
    fs_.AddFile("loftwick.cfg", "cfg");
  }
  MemoryFileSystem fs_;
};

// The results every file system gives are in file_system_contract_test.cc; these are the
// memory tree's own: "/" as a separator, "." and "..", native and relative paths, hidden
// and read-only files.
TEST_F(MemoryFileSystemTest, OpenResults) {
  struct Case {
    const char* path;
    OpenMode mode;
    int code;
  };
  const Case cases[] = {
      {"c:/bbs/data/Users.Dat", OpenMode::kReadOnly, kDosOk},
      {"C:\\BBS\\.\\DATA\\..\\DATA\\users.dat", OpenMode::kRecordShared, kDosOk},
      {"/srv/native/files.bbs", OpenMode::kReadOnly, kDosOk},
      {"LOFTWICK.CFG", OpenMode::kReadOnly, kDosOk},
      {"C:\\AREA\\SECRET.ZIP", OpenMode::kReadOnly, kDosOk},  // hidden files open
      {"D:\\USERS.DAT\\X", OpenMode::kRecordShared, kDosPathNotFound},
      {"C:\\BBS\\DATA\\USERS.DAT\\", OpenMode::kRecordShared, kDosPathNotFound},
      {"C:\\AREA\\SUBDIR.ZIP", OpenMode::kReadOnly, kDosAccessDenied},
      {"C:\\BBS\\DATA\\READONLY.DIR", OpenMode::kRecordShared, kDosAccessDenied},
      {"C:\\BBS\\DATA\\READONLY.DIR", OpenMode::kLogAppend, kDosAccessDenied},
      {"C:\\BBS\\DATA\\READONLY.DIR", OpenMode::kReadOnly, kDosOk},
  };
  for (const Case& c : cases) {
    std::unique_ptr<File> file;
    IoStatus status = fs_.Open(c.path, c.mode, &file);
    EXPECT_EQ(status.code, c.code) << c.path;
    // The handle starts out null for each case, so it must be set exactly when the call succeeds.
    EXPECT_EQ(file != nullptr, c.code == kDosOk) << c.path;
    if (!status.ok()) {
      EXPECT_FALSE(status.message.empty()) << c.path;
    }
  }
}

TEST_F(MemoryFileSystemTest, CreateNamesUpperCaseAndNeverEmptiesAFile) {
  std::unique_ptr<File> file;
  ASSERT_TRUE(fs_.Create("c:\\bbs\\data\\games.dir", &file).ok());
  ASSERT_TRUE(WriteText(*file, "rec").ok());
  EXPECT_EQ(fs_.Contents("C:\\BBS\\DATA\\GAMES.DIR"), "rec");
  std::vector<std::string> names = fs_.Names("C:\\BBS\\DATA");
  // The search is by exact case: GAMES.DIR was asked for in lower case and must be stored in upper
  // case, while users.dat keeps the case AddFile gave it.
  EXPECT_NE(std::find(names.begin(), names.end(), "GAMES.DIR"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "users.dat"), names.end());

  std::unique_ptr<File> again;
  ASSERT_TRUE(fs_.Create("C:\\BBS\\DATA\\USERS.DAT", &again).ok());
  // Still the four bytes from SetUp, so creating over an existing file opened it without emptying
  // it.
  EXPECT_EQ(fs_.Contents("C:\\BBS\\DATA\\users.dat"), "user");

  struct Case {
    const char* path;
    int code;
  };
  const Case failures[] = {
      {"C:\\NODIR\\EXTENDED.DAT", kDosPathNotFound},
      {"C:\\BBS\\DATA\\READONLY.DIR", kDosAccessDenied},
      {"C:\\AREA\\SUBDIR.ZIP", kDosAccessDenied},
  };
  for (const Case& c : failures) {
    std::unique_ptr<File> failed;
    EXPECT_EQ(fs_.Create(c.path, &failed).code, c.code) << c.path;
  }
  // A failed create must not leave the file or its missing directory behind.
  EXPECT_FALSE(fs_.Exists("C:\\NODIR\\EXTENDED.DAT"));
}

TEST_F(MemoryFileSystemTest, HandlesShareBytesAndAppendLandsAtTheEnd) {
  std::unique_ptr<File> writer, reader, log;
  ASSERT_TRUE(fs_.Open("C:\\BBS\\DATA\\USERS.DAT", OpenMode::kRecordShared, &writer).ok());
  ASSERT_TRUE(fs_.Open("C:\\BBS\\DATA\\USERS.DAT", OpenMode::kReadOnly, &reader).ok());
  ASSERT_TRUE(fs_.Open("C:\\BBS\\DATA\\USERS.DAT", OpenMode::kLogAppend, &log).ok());

  ASSERT_TRUE(writer->Seek(2).ok());
  ASSERT_TRUE(WriteText(*writer, "ZZ").ok());
  EXPECT_EQ(ReadAll(*reader), "usZZ");
  // The append handle is moved to 0 on purpose: its write must still land at byte 4, the end of
  // "usZZ", and overwrite nothing.
  ASSERT_TRUE(log->Seek(0).ok());
  ASSERT_TRUE(WriteText(*log, "+log").ok());
  EXPECT_EQ(fs_.Contents("C:\\BBS\\DATA\\USERS.DAT"), "usZZ+log");

  ASSERT_TRUE(writer->Seek(10).ok());  // past the end: the gap is zero bytes
  ASSERT_TRUE(WriteText(*writer, "!").ok());
  // Eight bytes, two zeros for offsets 8 and 9, then "!" at 10 make 11. The length is passed
  // because a string built from the bare literal would stop at the first zero byte.
  EXPECT_EQ(ReadAll(*reader), std::string("usZZ+log\0\0!", 11));
  int64_t size = 0;
  ASSERT_TRUE(reader->Size(&size).ok());
  EXPECT_EQ(size, 11);
  ASSERT_TRUE(writer->Truncate(4).ok());
  EXPECT_EQ(ReadAll(*reader), "usZZ");
}

// As OpenResults: beside what every file system's search does, a path with "/", a hidden
// file and a wildcard in the extension.
TEST_F(MemoryFileSystemTest, FindFileSeesOnlyOrdinaryDosFiles) {
  struct Case {
    const char* path;
    int code;
    const char* name;
    uint32_t size;
  };
  // GAME.* would match game.zip if wildcards were expanded, so its error 2 shows that the search
  // takes one plain name.
  const Case cases[] = {
      {"c:/area/game.zip", kDosOk, "GAME.ZIP", 1000},  // reported in upper case
      {"C:\\AREA\\SECRET.ZIP", kDosFileNotFound, "", 0},
      {"C:\\AREA\\GAME.*", kDosFileNotFound, "", 0},
  };
  for (const Case& c : cases) {
    FoundFile found;
    IoStatus status = fs_.FindFile(c.path, &found);
    EXPECT_EQ(status.code, c.code) << c.path;
    // A miss must leave the fresh result as it was, with an empty name and size 0.
    EXPECT_EQ(found.name, c.name) << c.path;
    EXPECT_EQ(found.size, c.size) << c.path;
  }
}

TEST_F(MemoryFileSystemTest, StampTellsChanges) {
  std::unique_ptr<File> file;
  ASSERT_TRUE(fs_.Open("C:\\BBS\\DATA\\USERS.DAT", OpenMode::kRecordShared, &file).ok());
  FileStamp before, after_append, after_write;
  ASSERT_TRUE(file->Stamp(&before).ok());
  fs_.AppendBytes("C:\\BBS\\DATA\\USERS.DAT", "++");
  ASSERT_TRUE(file->Stamp(&after_append).ok());
  EXPECT_EQ(after_append.size, 6);
  EXPECT_FALSE(after_append.SameState(before));
  ASSERT_TRUE(file->Seek(0).ok());
  ASSERT_TRUE(WriteText(*file, "U").ok());
  ASSERT_TRUE(file->Stamp(&after_write).ok());
  // Writing "U" over byte 0 keeps the size at 6, so the time is what tells this change. That works
  // because coarse stamps are not switched on here, and every change gets a stamp of its own.
  EXPECT_EQ(after_write.size, after_append.size);
  EXPECT_NE(after_write.modified_ns, after_append.modified_ns);

  fs_.RemoveFile("C:\\BBS\\DATA\\USERS.DAT");
  std::unique_ptr<File> created;
  ASSERT_TRUE(fs_.Create("C:\\BBS\\DATA\\USERS.DAT", &created).ok());
  FileStamp replaced;
  ASSERT_TRUE(created->Stamp(&replaced).ok());
  // The path is the same but the file is a new one, which a holder of the old stamp can tell by
  // the identity.
  EXPECT_NE(replaced.identity, before.identity);
}

TEST_F(MemoryFileSystemTest, LogsEveryCall) {
  fs_.ClearLog();
  std::unique_ptr<File> file;
  ASSERT_TRUE(fs_.Open("C:\\BBS\\DATA\\USERS.DAT", OpenMode::kRecordShared, &file).ok());
  char buffer[2];
  size_t done = 0;
  // Offsets in the expected log follow from here: the read starts at 1 and moves the handle to 3,
  // where the write starts. A line gives the offset before the transfer, not after it.
  ASSERT_TRUE(file->Seek(1).ok());
  ASSERT_TRUE(file->Read(buffer, 2, &done).ok());
  ASSERT_TRUE(file->Write("ab", 2, &done).ok());
  int64_t size = 0;
  ASSERT_TRUE(file->Size(&size).ok());
  ASSERT_TRUE(file->Sync().ok());
  // Closed by hand so that its line comes before the one for the search; the handle object itself
  // outlives the comparison below.
  ASSERT_TRUE(file->Close().ok());
  FoundFile found;
  fs_.FindFile("C:\\AREA\\NONE.ZIP", &found);
  const std::vector<std::string> expected = {
      "open C:\\BBS\\DATA\\USERS.DAT",     "seek C:\\BBS\\DATA\\USERS.DAT 1",
      "read C:\\BBS\\DATA\\USERS.DAT 2@1", "write C:\\BBS\\DATA\\USERS.DAT 2@3",
      "size C:\\BBS\\DATA\\USERS.DAT",     "sync C:\\BBS\\DATA\\USERS.DAT",
      "close C:\\BBS\\DATA\\USERS.DAT",    "find C:\\AREA\\NONE.ZIP !2",
  };
  EXPECT_EQ(fs_.log(), expected);
}

}  // namespace
}  // namespace loftwick
