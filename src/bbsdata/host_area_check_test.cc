#include "bbsdata/host_area_check.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/dos_error.h"
#include "support/bbs_bytes.h"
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
    fs_.AddFile(kData + "GAMES.DIR", Rec(124)
                                         .Text(0, "GAME    .ZIP")
                                         .Int(113, 1773619201, 4)
                                         .Int(117, 1, 4)
                                         .Int(121, 4, 2)
                                         .bytes);
    fs_.AddFile(kData + "GAMES.EXT", "\x03one");
  }
  void MakeB() {
    fs_.AddFile(kData + "fbases.dat", Rec(237).Text(0, "Games").Text(41, "GAMES").bytes);
    fs_.AddFile(kData + "users.dat", std::string(1024, '\0'));
    fs_.AddFile(kData + "GAMES.DIR", Rec(148)
                                         .Text(0, "GAME    .ZIP")
                                         .Text(120, "01-15-2000")
                                         .Int(131, 5492, 2)
                                         .Int(133, 0, 4)
                                         .bytes);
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

TEST_F(AreaFilesCheckTest, TheDirInTheAreasDirectoryWhenTheFlagSaysSo) {
  MakeC();
  fs_.AddFile("D:\\GAMES\\GAMES.DIR", std::string(146, '\0'));  // not the host's: refused
  const AreaFilesCheck result = Check(G::kC, 0, 0x04);
  ASSERT_FALSE(result.check.ok());
  EXPECT_EQ(result.check.refusal->file, "D:\\GAMES\\GAMES.DIR");
}

TEST_F(AreaFilesCheckTest, TheFirstGenerationReadsNothing) {
  fs_.ClearLog();
  const AreaFilesCheck result = Check(G::kA);
  EXPECT_TRUE(result.check.ok());
  EXPECT_FALSE(result.failure);
  EXPECT_TRUE(fs_.log().empty());
}

}  // namespace
}  // namespace loftwick
