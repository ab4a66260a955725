/*
 * Runs PlaceOf on files, links and directories made in a temporary directory, and checks the
 * answers of SameFileAs and LiesIn. The cases cover files that exist, files not yet created and
 * the directory a path stands in. Paths go through dir.Path, so both sides of a comparison start
 * from the same root.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "platform/file_place.h"
#include "support/temp_dir.h"

namespace loftwick {
namespace {

TEST(FilePlace, TwoSpellingsOfOneFileAreTheSameFile) {
  TempDir dir;
  dir.MakeDirectory("data");
  dir.WriteFile("data/GAMES.DIR", "x");
  dir.WriteFile("other", "x");
  // A relative target is resolved from the link's own directory, hence no dir.Path here.
  ASSERT_EQ(symlink("data/GAMES.DIR", dir.Path("link").c_str()), 0);
  ASSERT_EQ(link(dir.Path("data/GAMES.DIR").c_str(), dir.Path("hard").c_str()), 0);
  const FilePlace dir_file = PlaceOf(dir.Path("data/GAMES.DIR"));
  EXPECT_TRUE(dir_file.exists);
  for (const char* same : {"data/GAMES.DIR", "data/../data/./GAMES.DIR", "link", "hard"}) {
    EXPECT_TRUE(PlaceOf(dir.Path(same)).SameFileAs(dir_file)) << same;
  }
  // "other" has the same contents but its own inode; "data/NEW.DIR" does not exist, and a missing
  // file never matches an existing one.
  for (const char* other : {"other", "data", "data/NEW.DIR"}) {
    EXPECT_FALSE(PlaceOf(dir.Path(other)).SameFileAs(dir_file)) << other;
  }
}

TEST(FilePlace, FilesNotThereYetCompareByWhereTheyWouldBeMade) {
  TempDir dir;
  dir.MakeDirectory("data");
  ASSERT_EQ(symlink("data", dir.Path("to-data").c_str()), 0);
  const FilePlace fresh = PlaceOf(dir.Path("data/NEW.DIR"));
  EXPECT_FALSE(fresh.exists);
  EXPECT_TRUE(PlaceOf(dir.Path("to-data/NEW.DIR")).SameFileAs(fresh));
  EXPECT_TRUE(PlaceOf(dir.Path("data/./NEW.DIR")).SameFileAs(fresh));
  EXPECT_TRUE(PlaceOf(dir.Path("data/new.dir")).SameFileAs(fresh));
  EXPECT_FALSE(PlaceOf(dir.Path("data/OTHER.DIR")).SameFileAs(fresh));
  // With "none" missing there is no real path to compare, so even identical paths differ.
  EXPECT_FALSE(PlaceOf(dir.Path("none/NEW.DIR")).SameFileAs(PlaceOf(dir.Path("none/NEW.DIR"))));
}

TEST(FilePlace, TellsTheDirectoryAPathStandsIn) {
  TempDir dir;
  dir.MakeDirectory("area");
  dir.MakeDirectory("other");
  ASSERT_EQ(symlink("area", dir.Path("to-area").c_str()), 0);
  // run.json is never created: LiesIn needs only the parent directory to exist.
  EXPECT_TRUE(PlaceOf(dir.Path("area/run.json")).LiesIn(dir.Path("area")));
  EXPECT_TRUE(PlaceOf(dir.Path("to-area/run.json")).LiesIn(dir.Path("area/")));
  EXPECT_FALSE(PlaceOf(dir.Path("other/run.json")).LiesIn(dir.Path("area")));
  EXPECT_FALSE(PlaceOf(dir.Path("area/run.json")).LiesIn(dir.Path("none")));
}

}  // namespace
}  // namespace loftwick
