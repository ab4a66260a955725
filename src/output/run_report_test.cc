/*
 * Checks the run report as JSON, starting from one fixed ProgramReport built in code.
 * ExampleReport returns a new value on each call, so a test can alter its own without touching
 * another's. ReportJson turns it into a Json value whose members are looked up by name, and
 * JsonDocument turns that into the text compared with the example file or searched. The example is
 * read from the source tree at run time, under the directory the build gives in
 * LOFTWICK_SOURCE_DIR.
 */
#include "output/run_report.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace loftwick {
namespace {

// An unattended run over area 3, its field count found from the listing, that added two files (one
// with an extended record), found one missing and one already listed: the report of
// doc/loftwick-report.example.json.
ProgramReport ExampleReport() {
  // These values and the example file must change together, since the first test compares the
  // whole text.
  ProgramReport report;
  report.version = "3.1.0";
  report.command_line = {"--report", "/srv/bbs/reports/games.json", "D:\\GAMES\\FILES.BBS", "3",
                         "auto"};
  report.mode = "unattended";
  report.started = DateTime{2026, 12, 23, 3, 4, 30, 0};
  report.host_generation = HostGeneration::kA;
  report.host_files = {
      {"loftwick.cfg", "loftwick.cfg", "/srv/bbs/loftwick/loftwick.cfg"},
      {"renegade.dat", "C:\\RG\\renegade.dat", "/srv/bbs/c/RG/RENEGADE.DAT"},
      {"fbases.dat", "C:\\RG\\DATA\\fbases.dat", "/srv/bbs/c/RG/DATA/FBASES.DAT"},
      {"users.dat", "C:\\RG\\DATA\\users.dat", "/srv/bbs/c/RG/DATA/USERS.DAT"},
      {"sysop.log", "C:\\RG\\LOGS\\sysop.log", "/srv/bbs/c/RG/LOGS/SYSOP.LOG"},
      {"extended.dat", "C:\\RG\\DATA\\extended.dat", "/srv/bbs/c/RG/DATA/EXTENDED.DAT"},
  };
  ReportedUploadRun run;
  run.area_number = 3;
  run.area_name = "CD-ROM Games";
  run.area_path = "D:\\GAMES\\";
  run.dir_file = "C:\\RG\\DATA\\GAMES.DIR";
  run.listing = "D:\\GAMES\\FILES.BBS";
  run.fields_before_description = 2;
  run.fields_found = ReportedFieldsFinding{
      2, 4, 4, "D:\\GAMES\\FILES.BBS: 2 fields before the description (4 of 4 lines agree)"};
  // The 5 entries are the 2 appended, 1 missing, 1 already listed and 1 line that names no file.
  run.entries_read = 5;
  run.not_file_lines = 1;
  // The values go by position: record number, name found, padded name as stored, size, date, file
  // points, description, extended record and its lines. A record without a long description has
  // std::nullopt and an empty list.
  run.appended = {
      {1200,
       "DOOM.ZIP",
       "DOOM    .ZIP",
       2393124,
       "12/23/26",
       23,
       "Doom shareware 1.9, the first episode",
       std::nullopt,
       {}},
      {1201,
       "TETRIS.ZIP",
       "TETRIS  .ZIP",
       45211,
       "12/23/26",
       1,
       "Tetris for DOS with a high score table and sound",
       87,
       {"blaster support, two players on one keyboard"}},
  };
  run.missing = {1, {"QUAKE.ZIP"}};
  run.already_listed = {1, {"PKZ204G.EXE"}};
  run.elapsed_ms = 1230;
  report.runs = {run};
  report.elapsed_ms = 1502;
  return report;
}

std::string ExampleFile() {
  // Binary mode keeps line ends as they are stored, which a byte for byte comparison needs. A file
  // that can't be opened gives an empty string, so the comparison fails.
  std::ifstream in(std::string(LOFTWICK_SOURCE_DIR) + "/doc/loftwick-report.example.json",
                   std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The example the man page shows and the schema test checks is this code's output.
TEST(RunReport, TheExampleIsWhatTheProgramWrites) {
  EXPECT_EQ(JsonDocument(ReportJson(ExampleReport())), ExampleFile());
}

TEST(RunReport, TotalsAddUpTheRuns) {
  ProgramReport report = ExampleReport();
  report.runs.push_back(report.runs.front());
  // Taken only after push_back, which may move the runs and would leave an earlier reference
  // dangling.
  ReportedUploadRun& second = report.runs.back();
  second.missing = {};
  second.area_full = {"FULL.ZIP"};
  second.descriptions_from_archives = 3;
  second.archives_not_read = 1;
  second.names_not_8_3 = 2;
  second.appended_again = 2;
  second.stored_again = 1;
  report.runs.front().descriptions_from_archives = 1;
  const Json totals = ReportJson(report)["totals"];
  // The copied run doubles what is not changed: entries 5 + 5 = 10, added 2 + 2 = 4. Missing stays
  // 1 + 0, and descriptions are 1 + 3 = 4. Whole objects are compared, so a new total must be
  // added here too.
  EXPECT_EQ(totals, Json::parse(R"({"runs": 2, "entries_read": 10, "added": 4, "missing": 1,
                                    "already_listed": 2, "too_large": 0, "area_full": 1,
                                    "not_file_lines": 2,
                                    "descriptions_from_archives": 4, "archives_not_read": 1,
                                    "names_not_8_3": 2, "appended_again": 2,
                                    "stored_again": 1})"));
  EXPECT_EQ(ReportJson(report)["runs"][1]["area_full"], Json::parse(R"(["FULL.ZIP"])"));
}

TEST(RunReport, AFailureNamesTheAreaItStopped) {
  ProgramReport report = ExampleReport();
  report.failure = ReportedFailure{101,
                                   "Runtime error 101 at 0004:0012.",
                                   "write",
                                   "C:\\RG\\DATA\\GAMES.DIR",
                                   "/srv/bbs/c/RG/DATA/GAMES.DIR",
                                   "No space left on device",
                                   3};
  report.exit_code = 101;
  const Json json = ReportJson(report);
  EXPECT_EQ(json["failure"]["area_number"], 3);
  EXPECT_EQ(json["failure"]["code"], 101);
  EXPECT_EQ(json["exit_code"], 101);
  EXPECT_TRUE(ReportJson(ExampleReport())["failure"].is_null());
}

// Texts from the host's files are CP437 bytes: each becomes the character it stands for.
TEST(RunReport, HostTextsBecomeTheirCharacters) {
  ProgramReport report = ExampleReport();
  report.runs[0].area_name = "Caf\x82 \x1b[5m";
  const std::string document = JsonDocument(ReportJson(report));
  EXPECT_NE(document.find("\"area_name\": \"Caf\\u00e9 \\u001b[5m\""), std::string::npos);
}

}  // namespace
}  // namespace loftwick
