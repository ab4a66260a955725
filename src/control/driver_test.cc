#include "control/driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "control/run_context.h"
#include "platform/console.h"
#include "platform/platform.h"
#include "platform/stops.h"
#include "support/bbs_bytes.h"
#include "support/fixed_clock.h"
#include "support/memory_file_system.h"
#include "support/scripted_keys.h"

namespace loftwick {
namespace {

using namespace testing_tree;

// A BBS in memory: loftwick.cfg in the current directory, renegade.dat in C:\RG\, the
// data files in C:\RG\DATA\ and one area whose files lie in C:\CD\.
class DriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs_.AddFile("loftwick.cfg", "C:\\RG\\\r\n1\r\n0\r\n");
    fs_.AddFile("C:\\RG\\RENEGADE.DAT", BbsConfigBytes("C:\\RG\\DATA\\", "C:\\RG\\LOGS\\"));
    fs_.AddFile("C:\\RG\\LOGS\\SYSOP.LOG", "");
    fs_.AddFile("C:\\RG\\DATA\\USERS.DAT", UserRecordBytes("SYSOP"));
    fs_.AddFile("C:\\RG\\DATA\\FBASES.DAT", AreaRecordBytes("Games", "GAMES", "C:\\CD\\"));
    fs_.AddFile("C:\\CD\\FILES.BBS", "\r\n   indented\r\nGAME.ZIP 01/12/94 A game\r\n");
  }

  int Run(const std::vector<std::string>& args, const std::string& keys) {
    keys_ = ScriptedKeys(keys);
    return RunCycles(args, ctx_, platform_);
  }

  std::string Row(int row) { return console_.screen().RowTextTrimmed(row); }
  uint8_t Colour(int column, int row) { return console_.screen().At(column, row).attr; }

  MemoryFileSystem fs_;
  FixedClock clock_{MakeDateTime(1995, 4, 10, 9, 5)};
  ScriptedKeys keys_;
  Console console_{nullptr, &keys_};
  Platform platform_{console_, fs_, clock_};
  RunContext ctx_;
};

TEST_F(DriverTest, ListingPromptLayoutAndColours) {
  EXPECT_EQ(Run({}, "q\r"), 0);
  EXPECT_EQ(Row(1), "LOFTWICK v3.1 (04-10-95)");
  EXPECT_EQ(Colour(1, 1), 9);
  EXPECT_EQ(Colour(15, 1), 11);
  EXPECT_EQ(Row(12), "Enter Complete Path & Filename to CD's (FILES.BBS, or equal) file, (Q)uit,");
  EXPECT_EQ(Colour(1, 12), 9);
  EXPECT_EQ(Colour(41, 12), 11);  // FILES.BBS, or equal
  EXPECT_EQ(Colour(60, 12), 9);   // ) file, (
  EXPECT_EQ(Colour(69, 12), 11);  // Q
  EXPECT_EQ(Colour(70, 12), 9);   // )uit,
  EXPECT_EQ(Row(13), "Path & Filename : q");
  EXPECT_EQ(Colour(19, 13), 11);  // the typed answer
}

TEST_F(DriverTest, QuitAnswersEndAtOnceAndOthersArePaths) {
  struct Case {
    const char* keys;
    int code;
    const char* row12;
  };
  const Case cases[] = {
      {"Q\r", 0, "Enter Complete Path"},       {"q\r", 0, "Enter Complete Path"},
      {"\r", 0, "Enter Complete Path"},        {" q\r", 0, " q DOES NOT exist!!!"},
      {"QUIT\r", 0, "QUIT DOES NOT exist!!!"},
  };
  for (const Case& c : cases) {
    SetUp();
    EXPECT_EQ(Run({}, c.keys), c.code) << c.keys;
    EXPECT_EQ(Row(12).substr(0, std::string(c.row12).size()), c.row12) << c.keys;
  }
}

TEST_F(DriverTest, ExplanationScreenShowsTheSampleLine) {
  EXPECT_EQ(Run({}, "C:\\CD\\FILES.BBS\r0\r"), 0);
  // The fields answer 0 ends with the message; look at the explanation screen by asking
  // again and breaking at the fields prompt.
  SetUp();
  keys_ = ScriptedKeys("C:\\CD\\FILES.BBS\r");
  EXPECT_THROW(RunCycles({}, ctx_, platform_), KeyboardBreak);  // input ends at the prompt
  EXPECT_EQ(Row(8), "GAME.ZIP 01/12/94 A game");
  EXPECT_EQ(Colour(1, 8), 14);
  EXPECT_EQ(Row(10), "By checking the above line (which is the first line in the File you");
  EXPECT_EQ(Row(11), "specified), how many Fields are BEFORE the Description. Example:");
  EXPECT_EQ(Row(12), "");
  EXPECT_EQ(Row(13), "If the above line looked like this:");
  EXPECT_EQ(Row(14), "FILENAME.ZIP 01/12/94 I am the description for this file.");
  EXPECT_EQ(Colour(1, 14), 14);
  EXPECT_EQ(Row(16), "You would specify \"2\" for Fields BEFORE the Description, because");
  EXPECT_EQ(Row(17), "the filename is 1 Field and the date would be the second Field.");
  EXPECT_EQ(Row(19).substr(0, 27), "Fields BEFORE Description: ");
  EXPECT_EQ(Colour(1, 19), 9);
}

// Row 18 says what FIELDS auto would read, from the files beside the listing.
TEST_F(DriverTest, ExplanationScreenShowsTheCountLoftwickWouldRead) {
  keys_ = ScriptedKeys("C:\\CD\\FILES.BBS\r");
  EXPECT_THROW(RunCycles({}, ctx_, platform_), KeyboardBreak);
  EXPECT_EQ(Row(18), "LOFTWICK cannot tell the fields here");  // GAME.ZIP is not there
  EXPECT_EQ(Colour(1, 18), 9);                                 // light blue, as the rows around it
  EXPECT_EQ(Colour(36, 18), 9);
  SetUp();
  fs_.AddFile("C:\\CD\\GAME.ZIP", "x");
  keys_ = ScriptedKeys("C:\\CD\\FILES.BBS\r");
  EXPECT_THROW(RunCycles({}, ctx_, platform_), KeyboardBreak);
  EXPECT_EQ(Row(18), "LOFTWICK reads 2 fields here");
  EXPECT_EQ(Colour(1, 17), 9);
  EXPECT_EQ(Colour(1, 18), 9);
  EXPECT_EQ(Colour(28, 18), 9);
  EXPECT_EQ(Colour(1, 19), 9);
}

// Row 8 holds the first line that begins with a file name, at most 79 characters of it so
// that it never runs into row 9; without one it stays empty and the fields prompt follows.
TEST_F(DriverTest, SampleLineIsCutAt79AndMayBeMissing) {
  const struct {
    const char* what;
    std::string listing;
    std::string row8;
  } cases[] = {
      {"long", "   indented\r\n" + std::string(100, 'A') + "\r\n", std::string(79, 'A')},
      {"79 exactly", std::string(79, 'B') + "\r\n", std::string(79, 'B')},
      {"only indented and empty lines", "\r\n   indented\r\n\r\n", ""},
      {"empty file", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    fs_.AddFile("C:\\CD\\FILES.BBS", c.listing);
    keys_ = ScriptedKeys("C:\\CD\\FILES.BBS\r");
    EXPECT_THROW(RunCycles({}, ctx_, platform_), KeyboardBreak);  // input ends at the prompt
    EXPECT_EQ(Row(8), c.row8);
    EXPECT_EQ(Row(9), "");
    EXPECT_EQ(Row(19), "Fields BEFORE Description: ^C");  // the end of the input there
  }
}

TEST_F(DriverTest, FieldsOfZeroOrLessEndWithTheMessage) {
  const char* answers[] = {"0\r", "-1\r", "abc\r", "\r", "2 \r", "40000\r"};
  for (const char* answer : answers) {
    SetUp();
    EXPECT_EQ(Run({}, std::string("C:\\CD\\FILES.BBS\r") + answer), 0) << answer;
    EXPECT_EQ(Row(12), "There is always at least \"1\" Field before the Description!!!") << answer;
    EXPECT_EQ(Colour(1, 12), 7);
  }
}

TEST_F(DriverTest, MissingListingAtThePrompt) {
  EXPECT_EQ(Run({}, "C:\\CD\\NOPE.BBS\r"), 0);
  EXPECT_EQ(Row(12), "C:\\CD\\NOPE.BBS DOES NOT exist!!!");
  EXPECT_EQ(Colour(1, 12), 7);
}

// A listing named on the command line is read once the area is taken. When it cannot be
// opened its message stands on the screen: unattended, the program ends there; otherwise a
// key is waited for, the area's .dir file is closed, and the next cycle begins.
TEST_F(DriverTest, MissingListingFromTheCommandLine) {
  EXPECT_EQ(Run({"C:\\CD\\NOPE.BBS", "1", "2"}, ""), 0);
  EXPECT_EQ(Row(1), "LOFTWICK v3.1 (04-10-95)");
  EXPECT_EQ(Row(12), "C:\\CD\\NOPE.BBS DOES NOT exist!!!");
  EXPECT_EQ(Colour(1, 12), 7);
  EXPECT_EQ(keys_.keys_read(), 0u);

  SetUp();
  // The area is typed, a key is pressed after the message, and the input ends at the next
  // cycle's area list.
  EXPECT_THROW(Run({"C:\\CD\\NOPE.BBS", "0", "2"}, "1\rk"), KeyboardBreak);
  EXPECT_EQ(keys_.keys_read(), 3u);
  const std::vector<std::string>& log = fs_.log();
  auto close = std::find_if(log.begin(), log.end(), [](const std::string& call) {
    return call.rfind("close ", 0) == 0 && call.find("GAMES") != std::string::npos;
  });
  ASSERT_NE(close, log.end());
  EXPECT_NE(std::find_if(close, log.end(),
                         [](const std::string& call) {
                           return call.find("fbases.dat") != std::string::npos;
                         }),
            log.end());  // the next cycle's area list comes after the close
}

// FIELDS auto with the area asked for: each cycle finds the count once its area is taken.
TEST_F(DriverTest, FieldsAutoIsFoundOnceTheAreaIsTaken) {
  fs_.AddFile("C:\\CD\\GAME.ZIP", "x");
  EXPECT_THROW(Run({"C:\\CD\\FILES.BBS", "0", "auto"}, "1\rk"), KeyboardBreak);
  ASSERT_EQ(ctx_.runs.size(), 1u);
  EXPECT_EQ(ctx_.runs[0].fields_before_description, 2);
  ASSERT_TRUE(ctx_.runs[0].fields_found);
  EXPECT_EQ(ctx_.runs[0].fields_found->said,
            "C:\\CD\\FILES.BBS: 2 fields before the description (1 of 1 line agrees)");
  EXPECT_EQ(fs_.Contents("C:\\RG\\DATA\\GAMES.DIR").size(), 146u);
}

// A listing that does not tell its count (GAME.ZIP is not there: no line can be weighed)
// ends the program before the area's .dir file is made.
TEST_F(DriverTest, FieldsAutoUntoldEndsBeforeTheDirFileIsMade) {
  EXPECT_EQ(Run({"C:\\CD\\FILES.BBS", "0", "auto"}, "1\r"), 45);
  EXPECT_FALSE(fs_.Exists("C:\\RG\\DATA\\GAMES.DIR"));
  EXPECT_EQ(Row(12).substr(0, 53), "C:\\CD\\FILES.BBS: the listing does not tell the fields");
  ASSERT_EQ(ctx_.runs.size(), 1u);
  EXPECT_EQ(ctx_.runs[0].exit_code, 45);
  EXPECT_FALSE(ctx_.runs[0].fields_found->count);
}

TEST_F(DriverTest, UnattendedWithoutFieldsEndsBeforeAnyArea) {
  EXPECT_EQ(Run({"C:\\CD\\FILES.BBS", "1"}, ""), 0);
  EXPECT_EQ(Row(12), "There is always at least \"1\" Field before the Description!!!");
  EXPECT_FALSE(fs_.Exists("C:\\RG\\DATA\\GAMES.DIR"));
}

TEST_F(DriverTest, StartupFailuresAreIoFailureStops) {
  struct Case {
    const char* name;
    void (*damage)(MemoryFileSystem&);
    int code;
  };
  const Case cases[] = {
      {"missing loftwick.cfg", [](MemoryFileSystem& fs) { fs.RemoveFile("loftwick.cfg"); }, 2},
      {"missing renegade.dat", [](MemoryFileSystem& fs) { fs.RemoveFile("C:\\RG\\RENEGADE.DAT"); },
       2},
  };
  for (const Case& c : cases) {
    SetUp();
    c.damage(fs_);
    try {
      Run({}, "q\r");
      ADD_FAILURE() << c.name << ": no stop";
    } catch (const IoFailureStop& stop) {
      EXPECT_EQ(stop.code, c.code) << c.name;
    }
  }
}

// A renegade.dat of a size no Renegade build leaves, or a LOFTWICK_HOST that names no
// generation, is refused before anything is read further or written: the screen says
// why, the line for standard error names the file and the sizes known, exit code 40.
TEST_F(DriverTest, AHostOfNoKnownGenerationIsRefused) {
  struct Case {
    const char* name;
    void (*damage)(MemoryFileSystem&, StartupSettings&);
    const char* screen_start;
    const char* message_part;
  };
  const Case cases[] = {
      {"short renegade.dat",
       [](MemoryFileSystem& fs, StartupSettings&) {
         fs.AddFile("C:\\RG\\RENEGADE.DAT", std::string(9470, 'x'));
       },
       "C:\\RG\\renegade.dat: it is 9470 bytes long", "9471 (A), 9473 (B), 11392"},
      {"empty renegade.dat",
       [](MemoryFileSystem& fs, StartupSettings&) { fs.AddFile("C:\\RG\\RENEGADE.DAT", ""); },
       "C:\\RG\\renegade.dat: it is 0 bytes long", "LOFTWICK knows renegade.dat files"},
      {"a B tree padded by a C host",
       [](MemoryFileSystem& fs, StartupSettings&) {
         fs.AppendBytes("C:\\RG\\RENEGADE.DAT", std::string(11473 - 9471, '\0'));
       },
       "C:\\RG\\renegade.dat: read as generation C", "DataPath at offset 275"},
      {"LOFTWICK_HOST of no generation",
       [](MemoryFileSystem&, StartupSettings& settings) { settings.host_setting = "Y2K"; },
       "LOFTWICK_HOST: it is \"Y2K\"", "LOFTWICK knows the generations A, B and C"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs_ = MemoryFileSystem();
    ctx_ = RunContext();
    SetUp();
    c.damage(fs_, ctx_.settings);
    EXPECT_EQ(Run({"C:\\CD\\FILES.BBS", "1", "2"}, ""), 40);
    EXPECT_EQ(Row(12).rfind(c.screen_start, 0), 0u) << Row(12);
    ASSERT_EQ(ctx_.host_messages.size(), 1u);
    EXPECT_NE(ctx_.host_messages[0].find(c.message_part), std::string::npos)
        << ctx_.host_messages[0];
    EXPECT_FALSE(fs_.Exists("C:\\RG\\DATA\\GAMES.DIR"));
    EXPECT_EQ(fs_.Contents("C:\\RG\\LOGS\\SYSOP.LOG"), "");
  }
}

TEST_F(DriverTest, NumbersOutOfRangeAreRefused) {
  struct Case {
    const char* cfg;
    std::vector<std::string> args;
    const char* item;
  };
  const Case cases[] = {
      {"C:\\RG\\\r\n256\r\n0\r\n", {}, "MinFilePoints"},
      {"C:\\RG\\\r\n-1\r\n0\r\n", {}, "MinFilePoints"},
      {"C:\\RG\\\r\n1\r\n32768\r\n", {}, "UploaderNumber"},
      {"C:\\RG\\\r\n1\r\n0\r\n", {"C:\\CD\\FILES.BBS", "40000", "2"}, "area number"},
      {"C:\\RG\\\r\n1\r\n0\r\n", {"C:\\CD\\FILES.BBS", "1", "$10000"}, "FieldsBeforeDescription"},
  };
  for (const Case& c : cases) {
    SetUp();
    fs_.AddFile("loftwick.cfg", c.cfg);
    EXPECT_EQ(Run(c.args, ""), kOutOfRangeExitCode) << c.item;
    EXPECT_NE(Row(12).find(c.item), std::string::npos) << Row(12);
  }
}

TEST_F(DriverTest, ConfigLinesMissingOrSpoiltReadAsZero) {
  fs_.AddFile("loftwick.cfg", "C:\\RG\\\r\n5 \r\n");
  EXPECT_EQ(Run({}, "q\r"), 0);
  EXPECT_EQ(ctx_.settings.bbs_home_path, "C:\\RG\\");
  EXPECT_EQ(ctx_.settings.min_file_points, 0);
  EXPECT_EQ(ctx_.settings.uploader_number, 0);
  EXPECT_EQ(ctx_.settings.data_path, "C:\\RG\\DATA\\");
  EXPECT_EQ(ctx_.settings.logs_path, "C:\\RG\\LOGS\\");
}

TEST_F(DriverTest, BreakAtThePromptEndsWithCaretC) {
  keys_ = ScriptedKeys("C:\\");
  keys_.BreakAfter(3);
  EXPECT_THROW(RunCycles({}, ctx_, platform_), KeyboardBreak);
  EXPECT_NE(console_.screen().RowTextTrimmed(13).find("^C"), std::string::npos);
}

}  // namespace
}  // namespace loftwick
