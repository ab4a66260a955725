/*
 * Checks which areas a whole-disc plan takes in and which listing each one gets. The path
 * comparison is tested alone from a table of pairs; the plan tests then build a small disc in a
 * MemoryFileSystem, pass area records straight to PlanWholeDisc and compare the result by
 * position. No fbases.dat is read here, so ReadAreaList is not covered.
 */
#include "control/whole_disc_plan.h"

#include <gtest/gtest.h>

#include "support/memory_file_system.h"

namespace loftwick {
namespace {

TEST(IsAtOrBelow, ComparesWholeComponentsAsDosDoes) {
  struct Case {
    const char* root;
    const char* path;
    bool below;
  };
  // Paths are compared component by component: "D:" gives one part and "D:\GAMES\" two, so the
  // first is a prefix of the second. A leading separator adds an empty first part, which lets "/"
  // match absolute paths while "" has no parts and matches nothing.
  const Case cases[] = {
      {"D:\\", "D:\\GAMES\\", true},
      {"D:\\", "D:\\", true},
      {"D:", "D:\\GAMES\\", true},
      {"D:\\GAMES", "D:\\GAMES\\", true},
      {"d:\\games\\", "D:\\GAMES\\ARCADE\\", true},
      {"D:\\GAMES\\", "D:\\GAMESX\\", false},  // a longer name is no directory below
      {"D:\\GAMES\\", "D:\\", false},
      {"D:\\", "C:\\RG\\FILES\\", false},
      {"/media/cdrom", "/media/cdrom/GAMES/", true},
      {"/media/cdrom/", "/media/cdrom//games/./x/", true},
      {"/media/cdrom", "/media/cdrom2/GAMES/", false},
      {"/media/cdrom", "/media/cdrom/../other/", false},
      {"/media/cdrom/sub/..", "/media/cdrom/GAMES", true},
      {"/", "/anything/", true},
      {"/media/cdrom", "media/cdrom/GAMES", false},  // relative against absolute
      {"", "D:\\GAMES\\", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsAtOrBelow(c.root, c.path), c.below) << c.root << " / " << c.path;
  }
}

TEST(PlanWholeDisc, AreasBelowTheRootInAreaOrderWithTheirListings) {
  MemoryFileSystem fs;
  fs.AddFile("D:\\GAMES\\files.bbs", "GAME.ZIP A game\r\n");
  fs.AddDirectory("D:\\EMPTY");
  fs.AddFile("D:\\TOOLS\\FILES.BBS", "TOOL.ZIP A tool\r\n");
  fs.AddDirectory("D:\\DIRLIST\\FILES.BBS");  // a directory is no listing
  fs.AddFile("C:\\RG\\FILES\\FILES.BBS", "x");
  // Areas 1 (another drive) and 6 (empty path) drop out, so plan[0] to plan[3] are areas 2, 3, 4
  // and 5.
  const std::vector<AreaOnRecord> areas = {
      {1, "Uploads", "C:\\RG\\FILES\\"},
      {2, "Tools", "d:\\tools\\"},
      {3, "Empty", "D:\\EMPTY\\"},
      {4, "Games", "D:\\GAMES\\"},
      {5, "Listed as a directory", "D:\\DIRLIST\\"},
      {6, "No path", ""},
  };
  std::vector<std::string> notes;
  const std::vector<PlannedArea> plan = PlanWholeDisc("D:\\", {}, areas, fs, &notes);
  // An ASSERT, since the lines below index the plan and must not run on a shorter one.
  ASSERT_EQ(plan.size(), 4u);
  EXPECT_EQ(plan[0].area_number, 2);
  // The listing joins the AreaPath as recorded, lower case here, to the name the directory search
  // returned.
  EXPECT_EQ(plan[0].listing, "d:\\tools\\FILES.BBS");
  EXPECT_EQ(plan[1].area_number, 3);
  EXPECT_EQ(plan[1].listing, std::nullopt);
  EXPECT_EQ(plan[2].area_number, 4);
  EXPECT_EQ(plan[2].area_name, "Games");
  EXPECT_EQ(plan[2].area_path, "D:\\GAMES\\");
  EXPECT_EQ(plan[2].listing, "D:\\GAMES\\FILES.BBS");
  EXPECT_EQ(plan[3].area_number, 5);
  EXPECT_EQ(plan[3].listing, std::nullopt);
  // An empty directory has no listing, and says nothing; a listing's name that stands for
  // no ordinary file is named on standard error.
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0].rfind("D:\\DIRLIST\\FILES.BBS: ", 0), 0u) << notes[0];
  EXPECT_TRUE(notes[0].ends_with(": area 5 has no listing")) << notes[0];
}

TEST(PlanWholeDisc, ListingNameReplacesFilesBbs) {
  MemoryFileSystem fs;
  fs.AddFile("D:\\GAMES\\FILES.BBS", "x");
  fs.AddFile("D:\\GAMES\\DESCRIPT.ION", "x");
  const std::vector<AreaOnRecord> areas = {{1, "Games", "D:\\GAMES\\"}};
  std::vector<std::string> notes;
  EXPECT_EQ(PlanWholeDisc("D:\\", {"descript.ion"}, areas, fs, &notes).at(0).listing,
            "D:\\GAMES\\DESCRIPT.ION");
  // FILES.BBS is in this directory, yet names given by the caller replace the default, with no
  // falling back to it.
  EXPECT_EQ(PlanWholeDisc("D:\\", {"00_INDEX.TXT"}, areas, fs, &notes).at(0).listing, std::nullopt);
}

TEST(PlanWholeDisc, SeveralListingNamesAreTriedInTheirOrder) {
  MemoryFileSystem fs;
  fs.AddFile("D:\\GAMES\\FILES.BBS", "x");
  fs.AddFile("D:\\TOOLS\\00_INDEX.TXT", "x");
  fs.AddFile("D:\\BOTH\\FILES.BBS", "x");
  fs.AddFile("D:\\BOTH\\00_INDEX.TXT", "x");
  fs.AddDirectory("D:\\NONE");
  // Area 1 holds only the second name, area 2 only the first, area 3 both and area 4 neither.
  const std::vector<AreaOnRecord> areas = {{1, "Games", "D:\\GAMES\\"},
                                           {2, "Tools", "D:\\TOOLS\\"},
                                           {3, "Both", "D:\\BOTH\\"},
                                           {4, "None", "D:\\NONE\\"}};
  std::vector<std::string> notes;
  const std::vector<PlannedArea> plan =
      PlanWholeDisc("D:\\", {"00_INDEX.TXT", "FILES.BBS"}, areas, fs, &notes);
  ASSERT_EQ(plan.size(), 4u);
  EXPECT_EQ(plan[0].listing, "D:\\GAMES\\FILES.BBS");
  EXPECT_EQ(plan[1].listing, "D:\\TOOLS\\00_INDEX.TXT");
  EXPECT_EQ(plan[2].listing, "D:\\BOTH\\00_INDEX.TXT");  // the first name found wins
  EXPECT_EQ(plan[3].listing, std::nullopt);
}

}  // namespace
}  // namespace loftwick
