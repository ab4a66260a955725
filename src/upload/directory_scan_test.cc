/*
 * Runs the directory scan against an in-memory disk and checks which file names come out as entry
 * lines, which are counted as unusable and which are left out as already listed. Each test puts
 * its files on the disk first and builds the scan after that, because the constructor lists the
 * directory once and sees nothing added later. The already listed names gather only while entries
 * are read, so a test drains the scan before it looks at them.
 */
#include "upload/directory_scan.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/memory_file_system.h"
#include "support/upload_test_tree.h"
#include "upload/dir_index.h"

namespace loftwick {
namespace {

using namespace testing_tree;

class DirectoryScanTest : public testing::Test {
 protected:
  DirectoryScanTest() { disk_.AddFile(kDirPath, ""); }

  void AddToArea(const std::string& name) { disk_.AddFile(kAreaPath + name, "bytes"); }

  // Every entry line the scan yields, through its end.
  std::vector<std::string> EntriesOf(DirectoryScan& scan) {
    std::vector<std::string> lines;
    // The last read can come back empty although AtEnd was false before it: with MID.ZIP and
    // OLD.ZIP listed, the first read gives NEW.ZIP and the second passes over OLD.ZIP and finds
    // nothing more.
    do {
      std::string line(scan.ReadNextEntry());
      if (!line.empty()) lines.push_back(line);
    } while (!scan.AtEnd());
    return lines;
  }

  // The first path is opened as the .dir file, so the list must not be empty. The scan keeps
  // references to the fixture's file and index and must not outlive them.
  std::unique_ptr<DirectoryScan> Scan(const std::vector<std::string>& area_files = {kDirPath}) {
    EXPECT_TRUE(disk_.Open(area_files.front(), OpenMode::kRecordShared, &dir_).ok());
    return std::make_unique<DirectoryScan>(disk_, kAreaPath, *dir_, index_, area_files);
  }

  MemoryFileSystem disk_;
  std::unique_ptr<File> dir_;
  DirIndex index_;
};

TEST_F(DirectoryScanTest, EveryDosNameInNameOrderWithNoDescription) {
  for (const char* name : {"zeta.zip", "ALPHA.ARJ", "Mid.Lzh", "README"}) AddToArea(name);
  auto scan = Scan();
  EXPECT_EQ(EntriesOf(*scan),
            (std::vector<std::string>{"ALPHA.ARJ ", "MID.LZH ", "README ", "ZETA.ZIP "}));
  EXPECT_EQ(scan->names_not_dos(), 0);
}

TEST_F(DirectoryScanTest, NamesDosCannotUseAreCountedAndPassedOver) {
  for (const char* name :
       {"Long File Name.zip", "toolongname.zip", "GAME.ZIP", "A.B.C", "CON", "NUL.TXT", "x.zipx"}) {
    // Only GAME.ZIP passes; a device name such as NUL.TXT is refused even with an extension.
    AddToArea(name);
  }
  auto scan = Scan();
  EXPECT_EQ(EntriesOf(*scan), (std::vector<std::string>{"GAME.ZIP "}));
  EXPECT_EQ(scan->names_not_dos(), 6);
}

TEST_F(DirectoryScanTest, ListingAndDescriptionFilesNotEntered) {
  for (const char* name : {"FILES.BBS", "descript.ion", "00_INDEX.TXT", "FILE_ID.DIZ", "DESC.SDI",
                           "FILE_ID.ANS", "GAME.ZIP"}) {
    AddToArea(name);
  }
  auto scan = Scan();
  EXPECT_EQ(EntriesOf(*scan), (std::vector<std::string>{"GAME.ZIP "}));
  EXPECT_EQ(scan->names_not_dos(), 0);
}

// A later generation's area may keep its .DIR and .EXT in its own directory.
TEST_F(DirectoryScanTest, TheAreasOwnRecordFilesNotEntered) {
  const std::string dir = kAreaPath + "GAMES.DIR";
  disk_.AddFile(dir, "");
  for (const char* name : {"GAMES.EXT", "GAME.ZIP", "OTHER.DIR"}) AddToArea(name);
  auto scan = Scan({dir, kAreaPath + "GAMES.EXT"});
  // OTHER.DIR stays, since a record file is known by its path and not by its extension.
  EXPECT_EQ(EntriesOf(*scan), (std::vector<std::string>{"GAME.ZIP ", "OTHER.DIR "}));
  EXPECT_EQ(scan->names_not_dos(), 0);
}

TEST_F(DirectoryScanTest, NamesAlreadyInTheDirFileLeftOut) {
  disk_.AddFile(kDirPath, EntryRecordBytes({"OLD     .ZIP"}) + EntryRecordBytes({"MID     .ZIP"}));
  for (const char* name : {"OLD.ZIP", "MID.ZIP", "NEW.ZIP"}) AddToArea(name);
  auto scan = Scan();
  EXPECT_EQ(EntriesOf(*scan), (std::vector<std::string>{"NEW.ZIP "}));
  // Counted as already listed, in name order.
  EXPECT_EQ(scan->left_out_as_listed(), (std::vector<std::string>{"MID.ZIP", "OLD.ZIP"}));
}

TEST_F(DirectoryScanTest, HiddenFilesAndDirectoriesIgnored) {
  // The scan itself filters by name alone, so ListFiles has to leave these two out.
  disk_.AddHidden(kAreaPath + "SECRET.ZIP", "x");
  disk_.AddDirectory(kAreaPath + "SUBDIR");
  AddToArea("GAME.ZIP");
  auto scan = Scan();
  EXPECT_EQ(EntriesOf(*scan), (std::vector<std::string>{"GAME.ZIP "}));
  EXPECT_EQ(scan->names_not_dos(), 0);
}

TEST_F(DirectoryScanTest, EmptyDirectoryYieldsNothing) {
  disk_.AddDirectory(kAreaPath);
  auto scan = Scan();
  EXPECT_TRUE(scan->listed().ok());
  EXPECT_EQ(scan->ReadNextEntry(), "");
  EXPECT_TRUE(scan->AtEnd());
}

TEST_F(DirectoryScanTest, MissingDirectoryIsReported) {
  // Nothing was added to the area, so its directory does not exist; only the status tells this
  // from an empty one.
  auto scan = Scan();
  EXPECT_EQ(scan->listed().code, kDosPathNotFound);
  EXPECT_EQ(scan->ReadNextEntry(), "");
  EXPECT_TRUE(scan->AtEnd());
}

}  // namespace
}  // namespace loftwick
