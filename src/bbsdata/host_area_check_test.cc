/*
 * Builds small host trees in a memory file system, runs CheckAreaFiles over them and tells apart
 * its two outcomes: a refusal, when a file's content does not fit the generation, and a failure,
 * when a file operation went wrong. Most tests start from a tree that fits and spoil one thing, so
 * the message can be tied to that change. Where it matters which files were touched, the file
 * system's log is cleared after the setup and read after the check.
 */
#include "bbsdata/host_area_check.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/dos_error.h"
#include "support/bbs_bytes.h"
#include "support/faulty_file_system.h"
#include "support/memory_file_system.h"

namespace loftwick {
namespace {

using G = HostGeneration;

// Records written out by hand from the layout tables.
using Rec = testing_tree::LayoutBytes;

const std::string kData = "C:\\RG\\DATA\\";

class AreaFilesCheckTest : public ::testing::Test {
 protected:
  // A third-generation tree: one area, one user, one record with a long description.
  void MakeC() {
    fs_.AddFile(kData + "FBASES.DAT", Rec(221).Text(0, "Games").Text(41, "GAMES").bytes);
    fs_.AddFile(kData + "USERS.DAT", std::string(562, '\0'));
    // These values raise no warning: the name has its dot at index 8 of 12 characters, and
    // 1773619201 is 20528 * 86400 + 1, one second past midnight.
    fs_.AddFile(kData + "GAMES.DIR", Rec(124)
                                         .Text(0, "GAME    .ZIP")
                                         .Int(113, 1773619201, 4)
                                         .Int(117, 1, 4)
                                         .Int(121, 4, 2)
                                         .bytes);
    // Four bytes, just enough: the record's text starts at 1 and is 4 long, so it ends at 1 - 1 +
    // 4 = 4. A shorter file is refused.
    fs_.AddFile(kData + "GAMES.EXT", "\x03one");
  }
  // The second generation's tree holds two users (1024 = 2 * 512), so UploaderNumber 1 is the last
  // that fits and 2 is refused.
  void MakeB() {
    fs_.AddFile(kData + "fbases.dat", Rec(237).Text(0, "Games").Text(41, "GAMES").bytes);
    fs_.AddFile(kData + "users.dat", std::string(1024, '\0'));
    // 5492 is the day number of 15 January 2000: 5478 days in 1985 to 1999, and 14 more. Another
    // number would give a warning, not a refusal.
    fs_.AddFile(kData + "GAMES.DIR", Rec(148)
                                         .Text(0, "GAME    .ZIP")
                                         .Text(120, "01-15-2000")
                                         .Int(131, 5492, 2)
                                         .Int(133, 0, 4)
                                         .bytes);
    // One record of 459 bytes, which the .DIR's pointer 0 needs: a pointer that is not below the
    // record count is refused.
    fs_.AddFile(kData + "EXTENDED.DAT", std::string(459, '\0'));
  }
  AreaFilesCheck Check(G generation, int64_t uploader = 0, uint8_t flags = 0) {
    return CheckAreaFiles(fs_, generation, kData, HostArea{"Games", "GAMES", "D:\\GAMES\\", flags},
                          uploader);
  }
  MemoryFileSystem fs_;
};

TEST_F(AreaFilesCheckTest, TreesThatFitPass) {
  MakeC();
  AreaFilesCheck c = Check(G::kC);
  EXPECT_FALSE(c.failure);
  // The text after << is built only when the expectation fails, so the refusal is not dereferenced
  // while it is empty.
  EXPECT_TRUE(c.check.ok()) << c.check.refusal->Line();
  fs_ = MemoryFileSystem();
  MakeB();
  AreaFilesCheck b = Check(G::kB, 1);
  EXPECT_FALSE(b.failure);
  EXPECT_TRUE(b.check.ok()) << b.check.refusal->Line();
}

TEST_F(AreaFilesCheckTest, AnExtendedDatLeftFromAnUpgradeIsNeverLookedAt) {
  MakeC();
  fs_.AddFile(kData + "EXTENDED.DAT", "not even one record");
  fs_.ClearLog();
  const AreaFilesCheck c = Check(G::kC);
  EXPECT_TRUE(c.check.ok());
  for (const std::string& line : fs_.log()) {
    EXPECT_EQ(line.find("EXTENDED"), std::string::npos) << line;
  }
}

TEST_F(AreaFilesCheckTest, EachFileCanRefuse) {
  const struct {
    const char* what;
    std::function<void(MemoryFileSystem&)> spoil;
    std::string refusal_part;
  } cases[] = {
      {"fbases.dat of B's records",
       [](MemoryFileSystem& fs) { fs.AddFile(kData + "FBASES.DAT", std::string(237, '\0')); },
       "FBASES.DAT: read as generation C, it is 237 bytes long"},
      {"users.dat of B's",
       [](MemoryFileSystem& fs) { fs.AddFile(kData + "USERS.DAT", std::string(512, '\0')); },
       "USERS.DAT: read as generation C, it is 512 bytes long"},
      {"a .DIR whose whole record is not of the generation",
       [](MemoryFileSystem& fs) { fs.AddFile(kData + "GAMES.DIR", std::string(146, '\0')); },
       "GAMES.DIR: read as generation C, record 0's TextPointer is 0"},
      {"an .EXT cut short", [](MemoryFileSystem& fs) { fs.AddFile(kData + "GAMES.EXT", "\x03"); },
       "GAMES.EXT: read as generation C, it is 1 bytes long"},
      {"an .EXT missing", [](MemoryFileSystem& fs) { fs.RemoveFile(kData + "GAMES.EXT"); },
       "GAMES.EXT: read as generation C, it is missing"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs_ = MemoryFileSystem();
    MakeC();
    c.spoil(fs_);
    const AreaFilesCheck result = Check(G::kC);
    // The spoiled files can still be read, so no failure is set; the asserts stop the test before
    // an empty refusal is dereferenced.
    ASSERT_FALSE(result.failure);
    ASSERT_FALSE(result.check.ok());
    EXPECT_NE(result.check.refusal->Line().find(c.refusal_part), std::string::npos)
        << result.check.refusal->Line();
  }
}

TEST_F(AreaFilesCheckTest, TheUploaderMustBeAUser) {
  MakeB();
  const AreaFilesCheck b = Check(G::kB, 2);
  ASSERT_FALSE(b.check.ok());
  EXPECT_NE(b.check.refusal->found.find("UploaderNumber 2"), std::string::npos);
}

// With no .DIR there are no pointers, so nothing asks for the .EXT; with the .DIR in place the
// same missing .EXT is refused.
TEST_F(AreaFilesCheckTest, AMissingDirAndStoreAreFineAMissingUsersDatIsNot) {
  MakeC();
  fs_.RemoveFile(kData + "GAMES.DIR");
  fs_.RemoveFile(kData + "GAMES.EXT");
  EXPECT_TRUE(Check(G::kC).check.ok());
  fs_.RemoveFile(kData + "USERS.DAT");
  const AreaFilesCheck result = Check(G::kC);
  ASSERT_TRUE(result.failure);
  EXPECT_EQ(result.failure->status.code, kDosFileNotFound);
  EXPECT_EQ(result.failure->path, kData + "USERS.DAT");
  EXPECT_EQ(result.failure->operation, "open");
}

// Flag 0x04 moves the look from the data directory to the area's own. The data directory still
// holds a .DIR that fits, so a refusal shows that the other one was read.
TEST_F(AreaFilesCheckTest, TheDirInTheAreasDirectoryWhenTheFlagSaysSo) {
  MakeC();
  fs_.AddFile("D:\\GAMES\\GAMES.DIR", std::string(146, '\0'));  // not the host's: refused
  const AreaFilesCheck result = Check(G::kC, 0, 0x04);
  ASSERT_FALSE(result.check.ok());
  EXPECT_EQ(result.check.refusal->file, "D:\\GAMES\\GAMES.DIR");
}

// The first generation's tree: one area, two users, one record.
void MakeA(MemoryFileSystem& fs) {
  fs.AddFile(kData + "fbases.dat",
             Rec(237).Text(0, "Games").Text(41, "GAMES").Text(54, "D:\\GAMES\\").bytes);
  fs.AddFile(kData + "users.dat", std::string(1567 * 2, '\0'));
  // Of a record in this generation only the lengths of FileName and Description are checked, so
  // the slashed date passes without a warning.
  fs.AddFile(kData + "GAMES.DIR", Rec(146)
                                      .Text(0, "GAME    .ZIP")
                                      .Text(13, "A game")
                                      .Text(83, "Jane Sysop")
                                      .Text(120, "01/15/00")
                                      .Int(131, -1, 4)
                                      .bytes);
}

TEST_F(AreaFilesCheckTest, TheFirstGenerationLooksAtEachFileButTheStore) {
  MakeA(fs_);
  fs_.AddFile(kData + "extended.dat", "not even one record");
  fs_.ClearLog();
  const AreaFilesCheck a = Check(G::kA, 1);
  EXPECT_FALSE(a.failure);
  EXPECT_TRUE(a.check.ok()) << a.check.refusal->Line();
  EXPECT_TRUE(a.check.warnings.empty());
  std::string looked;
  // Each open adds the name after its last backslash, so `looked` holds the files in the order
  // they were opened, spelled as the check spells them.
  for (const std::string& line : fs_.log()) {
    EXPECT_EQ(line.find("extended"), std::string::npos) << line;
    if (line.rfind("open ", 0) == 0) looked += line.substr(line.rfind('\\') + 1) + " ";
  }
  EXPECT_EQ(looked, "fbases.dat users.dat GAMES.dir ");
  // UploaderNumber past the end is left to the read of users.dat, which names its cause.
  EXPECT_TRUE(Check(G::kA, 2).check.ok());
}

// 1568 is one byte more than a record of 1567. The empty users.dat is refused by a test of its
// own, since 0 bytes pass as a whole number of records. The 0xFF bytes give FileName a length of
// 255, more than its width.
TEST_F(AreaFilesCheckTest, EachFirstGenerationFileCanRefuse) {
  const struct {
    const char* what;
    std::function<void(MemoryFileSystem&)> spoil;
    std::string refusal_part;
  } cases[] = {
      {"fbases.dat of another size",
       [](MemoryFileSystem& fs) { fs.AddFile(kData + "fbases.dat", std::string(300, '\0')); },
       "fbases.dat: read as generation A, it is 300 bytes long"},
      {"users.dat of another size",
       [](MemoryFileSystem& fs) { fs.AddFile(kData + "users.dat", std::string(1568, '\0')); },
       "users.dat: read as generation A, it is 1568 bytes long"},
      {"users.dat empty", [](MemoryFileSystem& fs) { fs.AddFile(kData + "users.dat", ""); },
       "users.dat: read as generation A, it is empty"},
      {"a .DIR record of 0xFF bytes",
       [](MemoryFileSystem& fs) { fs.AddFile(kData + "GAMES.DIR", std::string(146, '\xFF')); },
       "GAMES.dir: read as generation A, record 0's FileName has a length of 255"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs_ = MemoryFileSystem();
    MakeA(fs_);
    c.spoil(fs_);
    const AreaFilesCheck result = Check(G::kA);
    ASSERT_FALSE(result.failure);
    ASSERT_FALSE(result.check.ok());
    EXPECT_NE(result.check.refusal->Line().find(c.refusal_part), std::string::npos)
        << result.check.refusal->Line();
  }
}

// The name becomes part of the .DIR's path, so it is tested first; the empty log shows that no
// file was opened.
TEST_F(AreaFilesCheckTest, AFirstGenerationNameThatIsNoNameIsRefusedBeforeAnyRead) {
  MakeA(fs_);
  fs_.ClearLog();
  const AreaFilesCheck result =
      CheckAreaFiles(fs_, G::kA, kData, HostArea{"Games", "..\\PWN", "D:\\GAMES\\", 0}, 0);
  ASSERT_FALSE(result.check.ok());
  EXPECT_NE(result.check.refusal->found.find("is not a plain name"), std::string::npos);
  EXPECT_TRUE(fs_.log().empty());
}

// The duplicate scan passes over a failed read of the .DIR; so does the look before it.
// Every other failed call of the look is the caller's to report, with the file it was on.
TEST_F(AreaFilesCheckTest, AFailedReadOfTheFirstGenerationsDirIsPassedOver) {
  const struct {
    FsCall call;
    const char* path_part;
    bool fails;
    AreaHostFile file;
  } cases[] = {
      {FsCall::kRead, "GAMES.DIR", false, AreaHostFile::kDir},
      {FsCall::kClose, "GAMES.DIR", true, AreaHostFile::kDir},
      {FsCall::kSize, "GAMES.DIR", true, AreaHostFile::kDir},
      {FsCall::kRead, "fbases.dat", true, AreaHostFile::kAreas},
      {FsCall::kSize, "users.dat", true, AreaHostFile::kUsers},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(FsCallName(c.call)) + " of " + c.path_part);
    MemoryFileSystem disk;
    MakeA(disk);
    // These bytes would be refused if they reached the check, so a passing verdict shows that the
    // failed read ended the look before the content counted.
    disk.AddFile(kData + "GAMES.DIR", std::string(146, '\xFF'));  // refused when read
    FaultyFileSystem faulty(disk);
    faulty.AddFault(Fault::On(c.call).Path(c.path_part).Code(kDosAccessDenied));
    const AreaFilesCheck result =
        CheckAreaFiles(faulty, G::kA, kData, HostArea{"Games", "GAMES", "D:\\GAMES\\", 0}, 0);
    EXPECT_EQ(result.failure.has_value(), c.fails);
    if (c.fails) {
      EXPECT_EQ(result.failure->status.code, kDosAccessDenied);
      EXPECT_EQ(result.failed_file, c.file);
    } else {
      EXPECT_TRUE(result.check.ok()) << result.check.refusal->Line();
    }
  }
}

}  // namespace
}  // namespace loftwick
