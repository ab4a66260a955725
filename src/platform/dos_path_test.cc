/*
 * Checks the drive map, the turning of DOS paths into native ones and the rules for names, by
 * string work alone: no file or directory is touched. Most tests walk a table and go on after a
 * failed row, printing its name or path, so one run shows each row that is wrong. Several messages
 * are compared whole, so a change of wording in dos_path.cc has to be made here as well.
 */
#include "platform/dos_path.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace loftwick {
namespace {

// An item that cannot be taken leaves the others in force: "C/srv;D=/d" gives one problem and
// still maps D. A directory that seems to hold another item is reported too, yet is mapped just as
// written.
TEST(DriveMap, ParsesTheSetting) {
  struct Case {
    const char* name;
    const char* setting;
    std::vector<std::pair<char, std::string>> roots;  // letters asked, "" for unmapped
    size_t problems;
  };
  // In "C=/c:D:=/d" the directory is "/c:D:=/d": the colon at index 2 is followed by a letter, a
  // second colon and "=", which counts as another item. In "/a,b/x=1,/y" the first comma has a
  // letter after it but then "/", and the second has no letter, so nothing is reported.
  const Case cases[] = {
      {"two drives",
       "C=/srv/bbs/c;D=/media/cdrom",
       {{'C', "/srv/bbs/c"}, {'d', "/media/cdrom"}},
       0},
      {"lower-case letter", "c=/x", {{'C', "/x"}}, 0},
      {"blanks around items and parts", "  C = /srv/c  ; D=/d ", {{'C', "/srv/c"}, {'D', "/d"}}, 0},
      {"colon after the letter", "E:=/e", {{'E', "/e"}}, 0},
      {"blank inside a directory kept", "C=/srv/my bbs", {{'C', "/srv/my bbs"}}, 0},
      {"empty items passed over", ";C=/c;;", {{'C', "/c"}}, 0},
      {"empty setting", "", {{'C', ""}}, 0},
      {"no equals sign", "C/srv;D=/d", {{'C', ""}, {'D', "/d"}}, 1},
      {"two letters", "CD=/srv", {{'C', ""}, {'D', ""}}, 1},
      {"not a letter", "1=/srv", {{'C', ""}}, 1},
      {"no directory", "C=  ", {{'C', ""}}, 1},
      {"letter given twice keeps the last", "C=/one;c=/two", {{'C', "/two"}}, 1},
      {"unmapped letters stay unmapped", "C=/c", {{'Z', ""}, {'A', ""}}, 0},
      {"a comma between drives",
       "C=/srv/bbs/c,D=/media/cdrom",
       {{'C', "/srv/bbs/c,D=/media/cdrom"}, {'D', ""}},
       1},
      {"a colon between drives", "C=/c:D:=/d;E=/e", {{'C', "/c:D:=/d"}, {'E', "/e"}}, 1},
      {"a blank between drives", "C=/c d=/d", {{'C', "/c d=/d"}}, 1},
      {"a comma or an equals sign alone is no drive", "C=/a,b/x=1,/y", {{'C', "/a,b/x=1,/y"}}, 0},
  };
  for (const Case& c : cases) {
    std::vector<std::string> problems;
    DriveMap map = DriveMap::Parse(c.setting, &problems);
    EXPECT_EQ(problems.size(), c.problems) << c.name;
    for (const auto& [letter, root] : c.roots) {
      // Parse refuses an item with no directory, so "" cannot be a mapped root and can stand for
      // an unmapped drive.
      EXPECT_EQ(map.Root(letter).value_or(""), root) << c.name << " drive " << letter;
    }
  }
}

TEST(DriveMap, ProblemNamesTheSettingAndTheItem) {
  std::vector<std::string> problems;
  DriveMap::Parse("C/srv", &problems);
  // Ends the test on a wrong count, since problems[0] below would read past the end of an empty
  // vector.
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("LOFTWICK_DRIVES"), std::string::npos) << problems[0];
  EXPECT_NE(problems[0].find("\"C/srv\""), std::string::npos) << problems[0];
}

// The blanks around the item are trimmed before it is quoted. The separator's place is found from
// the end: the item has 27 characters, its directory 25 and the comma is at 10 in the directory,
// so 27 - 25 + 10 = 12 is the character changed to ";".
TEST(DriveMap, ADirectoryThatNamesAnotherDriveSaysHowDrivesAreSeparated) {
  std::vector<std::string> problems;
  DriveMap::Parse(" C=/srv/bbs/c,D=/media/cdrom ", &problems);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0],
            "LOFTWICK_DRIVES: \"C=/srv/bbs/c,D=/media/cdrom\" maps one drive to a directory that "
            "names another: drives are separated with \";\", as in C=/srv/bbs/c;D=/media/cdrom");
}

TEST(ToNativePath, MapsDrivesAndSeparators) {
  DriveMap drives;
  drives.Set('C', "/srv/bbs/c");
  drives.Set('d', "/media/cdrom/");
  // A root's trailing "/" is cut before one is added, so D gives "/media/cdrom/FILES.BBS" with a
  // single separator. The root "/" is left alone, so that R:\X becomes "/X" and not "//X".
  drives.Set('R', "/");
  struct Case {
    const char* path;
    const char* native;
  };
  const Case cases[] = {
      {"C:\\BBS\\DATA\\USERS.DAT", "/srv/bbs/c/BBS/DATA/USERS.DAT"},
      {"c:\\bbs\\", "/srv/bbs/c/bbs/"},
      {"D:\\FILES.BBS", "/media/cdrom/FILES.BBS"},
      {"C:BBS\\X", "/srv/bbs/c/BBS/X"},
      {"C:", "/srv/bbs/c/"},
      {"C:\\", "/srv/bbs/c/"},
      {"C:/mixed\\seps", "/srv/bbs/c/mixed/seps"},
      {"R:\\X", "/X"},
      {"/srv/bbs/data/", "/srv/bbs/data/"},
      {"relative\\dir\\file", "relative/dir/file"},
      {"loftwick.cfg", "loftwick.cfg"},
      {"", ""},
  };
  for (const Case& c : cases) {
    std::string native;
    IoStatus status = ToNativePath(drives, c.path, &native);
    EXPECT_TRUE(status.ok()) << c.path << ": " << status.message;
    EXPECT_EQ(native, c.native) << c.path;
  }
}

// As under DOS, ".." at a drive's root is the root: no path of a drive leads out of the
// directory the drive stands for, whatever a host file or a listing holds.
TEST(ToNativePath, DotDotAtTheRootOfADriveStaysAtTheRoot) {
  DriveMap drives;
  drives.Set('C', "/srv/bbs/c");
  drives.Set('R', "/");
  struct Case {
    const char* path;
    const char* native;
  };
  // In the PWN.DIR row RG and DATA are pushed, two ".." take them away and the third finds nothing
  // to take, which leaves PWN.DIR below the root. "..." is a name like any other. A path ending in
  // ".." keeps a trailing "/" when a name is left, as in "RG/"; when none is left, the root's own
  // "/" is the only one.
  const Case cases[] = {
      {"C:\\..\\..\\..\\srv\\other\\", "/srv/bbs/c/srv/other/"},
      {"C:\\RG\\DATA\\..\\..\\..\\PWN.DIR", "/srv/bbs/c/PWN.DIR"},
      {"C:..\\ESC\\", "/srv/bbs/c/ESC/"},
      {"C:\\RG\\..\\X", "/srv/bbs/c/X"},
      {"C:\\RG\\.\\DATA\\.\\", "/srv/bbs/c/RG/DATA/"},
      {"C:\\RG\\DATA\\..", "/srv/bbs/c/RG/"},
      {"C:\\RG\\..", "/srv/bbs/c/"},
      {"C:\\..", "/srv/bbs/c/"},
      {"C:\\RG\\\\DATA\\", "/srv/bbs/c/RG/DATA/"},
      {"C:\\..\\/..//etc/passwd", "/srv/bbs/c/etc/passwd"},
      {"C:\\...\\X", "/srv/bbs/c/.../X"},
      {"R:\\..\\X", "/X"},
  };
  for (const Case& c : cases) {
    std::string native;
    IoStatus status = ToNativePath(drives, c.path, &native);
    EXPECT_TRUE(status.ok()) << c.path << ": " << status.message;
    EXPECT_EQ(native, c.native) << c.path;
  }
}

// The path has 3 + 120 + 6 = 129 characters, well past the 79 of DOS, and has to come through
// uncut.
TEST(ToNativePath, KeepsALongPathWhole) {
  DriveMap drives;
  drives.Set('C', "/c");
  std::string long_dir(120, 'A');
  std::string native;
  ASSERT_TRUE(ToNativePath(drives, "C:\\" + long_dir + "\\X.DIR", &native).ok());
  EXPECT_EQ(native, "/c/" + long_dir + "/X.DIR");
}

// The hint is the whole setting to use, ready to paste: the drives mapped now stay.
TEST(ToNativePath, UnmappedDriveIsPathNotFoundGivingTheWholeSetting) {
  struct Case {
    std::vector<std::pair<char, std::string>> mapped;
    std::string path;
    std::string message;
  };
  // The setting is written from A to Z, so the path suggested for C stands before D although D was
  // mapped first. In the last row the quote in "it's" closes the shell's quotes, is written
  // escaped and opens them again.
  const Case cases[] = {
      {{{'C', "/srv/bbs/c"}, {'D', "/media/cdrom"}},
       "e:\\FILES\\",
       "drive E: is not mapped; set "
       "LOFTWICK_DRIVES='C=/srv/bbs/c;D=/media/cdrom;E=/path/for/E'"},
      {{{'D', "/media/cdrom"}},
       "C:\\RG\\",
       "drive C: is not mapped; set "
       "LOFTWICK_DRIVES='C=/path/for/C;D=/media/cdrom'"},
      {{}, "D:\\FILES.BBS", "drive D: is not mapped; set LOFTWICK_DRIVES='D=/path/for/D'"},
      {{{'C', "/srv/it's"}},
       "D:\\X",
       "drive D: is not mapped; set "
       "LOFTWICK_DRIVES='C=/srv/it'\\''s;D=/path/for/D'"},
  };
  for (const Case& c : cases) {
    DriveMap drives;
    for (const auto& [letter, directory] : c.mapped) drives.Set(letter, directory);
    // Starts with text in it, so that the last check shows a failure clears native and leaves no
    // old path behind.
    std::string native = "stale";
    IoStatus status = ToNativePath(drives, c.path, &native);
    EXPECT_EQ(status.code, kDosPathNotFound) << c.path;
    EXPECT_EQ(status.message, c.message);
    EXPECT_EQ(native, "") << c.path;
  }
}

// The failure of an unmapped drive names its letter; no other failure does, a missing
// directory on a mapped drive included.
TEST(UnmappedDriveOf, TellsTheDriveOfAnUnmappedDrivesFailure) {
  // Parse writes to problems only when it has something to report, so null will do for this
  // setting; one with a bad item would write through the null pointer.
  const DriveMap drives = DriveMap::Parse("D=/cd", nullptr);
  std::string native;
  EXPECT_EQ(UnmappedDriveOf(ToNativePath(drives, "c:\\RG\\renegade.dat", &native)), 'C');
  EXPECT_EQ(UnmappedDriveOf(ToNativePath(drives, "D:\\GAMES", &native)), std::nullopt);
  // Both the code and the opening words have to match: this status has the code without the words,
  // the next one the words without the code.
  EXPECT_EQ(UnmappedDriveOf(IoStatus::Error(kDosPathNotFound, "No such file or directory")),
            std::nullopt);
  EXPECT_EQ(UnmappedDriveOf(IoStatus::Error(kDosFileNotFound, "drive C: is not mapped; set")),
            std::nullopt);
}

TEST(DosNames, EightDotThreeForm) {
  struct Case {
    const char* name;
    bool valid;
  };
  // The name is split at its first dot. "A.B.C" therefore has the extension "B.C", which is short
  // enough but is refused because a dot is no name character.
  const Case cases[] = {
      {"GAME.ZIP", true},
      {"game.zip", true},
      {"README", true},
      {"ABCDEFGH.ZIP", true},
      {"A.B", true},
      {"A", true},
      {"!#$%&'()", true},
      {"-@^_`{}~.X", true},
      {"\x80\xff.\x99", true},
      {"ABCDEFGHI.ZIP", false},  // name part of 9
      {"GAME.ZIPX", false},      // extension of 4
      {"", false},
      {".ZIP", false},   // no name part
      {"GAME.", false},  // a dot without an extension
      {"A.B.C", false},  // a second dot
      {"MY GAME.ZIP", false},
      {"GAME*.ZIP", false},
      {"GAME?.ZIP", false},
      {"A/B", false},
      {"A\\B", false},
      {"C:GAME", false},
      {"A+B", false},
      {"A,B", false},
      {"A;B", false},
      {"A=B", false},
      {"A[B]", false},
      {"A\"B", false},
      {"A<B>", false},
      {"A|B", false},
      {".", false},
      {"..", false},
      {"TAB\tX", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsDosFileName(c.name), c.valid) << c.name;
  // The length is given because a plain C string would end at the zero byte and test only "A",
  // which is valid.
  EXPECT_FALSE(IsDosFileName(std::string("A\0B", 3)));
}

TEST(DosNames, DeviceNames) {
  struct Case {
    const char* name;
    bool device;
  };
  // Only what stands before the first dot is compared, so AUX.TXT is a device. COM10 and CLOCK
  // fall out by their length of 5; COM0 has the right length, but its digit is outside 1 to 9.
  const Case cases[] = {
      {"CON", true},     {"con", true},     {"PRN", true},       {"AUX", true},    {"NUL", true},
      {"COM1", true},    {"com9", true},    {"LPT1", true},      {"LPT9", true},   {"CLOCK$", true},
      {"AUX.TXT", true}, {"nul.zip", true}, {"COM0", false},     {"COM10", false}, {"LPT", false},
      {"CONS", false},   {"CON1", false},   {"NULL.ZIP", false}, {"XCON", false},  {"CLOCK", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsDosDeviceName(c.name), c.device) << c.name;
}

TEST(DosNames, SearchableNames) {
  struct Case {
    const char* name;
    bool searchable;
  };
  // AUX and con.txt have the 8.3 form and fail only as devices; the other refused names fail by
  // their form. PosixDirectorySearch::Find uses its open directory only for names accepted here.
  const Case cases[] = {
      {"GAME.ZIP", true}, {"readme", true},
      {"AUX", false},     {"con.txt", false},
      {"..", false},      {".", false},
      {"*.*", false},     {"GAME?.ZIP", false},
      {"..\\X", false},   {"../X", false},
      {"C:X", false},     {"", false},
      {".hidden", false}, {"LONGNAME.TEXT", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsSearchableName(c.name), c.searchable) << c.name;
}

TEST(DosNames, UpperCaseAndComparison) {
  EXPECT_EQ(DosUpper("game.zip"), "GAME.ZIP");
  EXPECT_EQ(DosUpper("\x82t\xe9"), "\x82T\xe9");  // code-page bytes stay as they are
  EXPECT_TRUE(DosNamesEqual("users.dat", "USERS.DAT"));
  EXPECT_FALSE(DosNamesEqual("users.dat", "users.da"));
  // These two bytes differ by 0x20, as the two cases of an ASCII letter do, yet only a to z are
  // folded, so they stay different names.
  EXPECT_FALSE(DosNamesEqual("\xe9", "\xc9"));
}

TEST(LastPathComponent, TakesWhatFollowsTheLastSeparator) {
  struct Case {
    const char* path;
    const char* last;
  };
  // The scan runs back from the end and stops at either kind of separator, or just after a drive
  // colon. A path that ends in a separator gives an empty name, and ".." is returned as it stands,
  // not resolved.
  const Case cases[] = {
      {"C:\\AREA\\GAME.ZIP", "GAME.ZIP"},
      {"/srv/area/game.zip", "game.zip"},
      {"C:\\AREA\\", ""},
      {"C:GAME.ZIP", "GAME.ZIP"},
      {"GAME.ZIP", "GAME.ZIP"},
      {"C:\\AREA\\..", ".."},
      {"mixed/and\\back", "back"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(LastPathComponent(c.path), c.last) << c.path;
}

}  // namespace
}  // namespace loftwick
