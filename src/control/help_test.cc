/*
 * Checks which command lines RunInfoOption takes and which it leaves alone, and that the help
 * stays complete and readable. Printed output is compared with HelpText and VersionText
 * themselves, so most of the wording can change without an edit here; the usage line and a list of
 * key items are fixed.
 */
#include "control/help.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace loftwick {
namespace {

TEST(RunInfoOption, OnlyASoleExactOptionIsTaken) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
  };
  const Case cases[] = {
      {"no parameters: interactive mode", {}},
      {"a ListPath beginning with a dash", {"-x"}},
      {"a lone dash", {"-"}},
      {"help with a second parameter", {"--help", "extra"}},
      {"version with an area number", {"--version", "3"}},
      {"help as the second parameter", {"LIST", "--help"}},
      {"upper case", {"--HELP"}},
      {"short form", {"-h"}},
      {"trailing blank", {"--help "}},
      {"longer word", {"--versions"}},
      {"single dash", {"-help"}},
      {"unattended command line", {"FILES.BBS", "3", "2"}},
      {"empty parameter", {""}},
  };
  for (const Case& c : cases) {
    std::ostringstream out;
    EXPECT_EQ(RunInfoOption(c.args, out), std::nullopt) << c.name;
    // Returning nullopt is not enough: a stray line on the stream would show up in an ordinary
    // run.
    EXPECT_EQ(out.str(), "") << c.name;
  }
}

TEST(RunInfoOption, VersionPrintsOneLineAndExitsZero) {
  std::ostringstream out;
  EXPECT_EQ(RunInfoOption({"--version"}, out), 0);
  // regex_match has to cover the whole output, so the version must be three numbers joined by
  // dots, with just the line end after it.
  EXPECT_TRUE(std::regex_match(out.str(), std::regex("loftwick [0-9]+\\.[0-9]+\\.[0-9]+\n")))
      << out.str();
  EXPECT_EQ(out.str(), VersionText() + "\n");
}

TEST(RunInfoOption, HelpPrintsTheHelpAndExitsZero) {
  std::ostringstream out;
  EXPECT_EQ(RunInfoOption({"--help"}, out), 0);
  EXPECT_EQ(out.str(), HelpText());
}

TEST(HelpText, NamesWhatASysopNeeds) {
  const std::string help(HelpText());
  // With position 0, rfind can match at the very start alone, so the help has to open with the
  // usage line.
  EXPECT_EQ(help.rfind("Usage: loftwick [ListPath [AreaNumber [FieldsBeforeDescription]]]\n", 0),
            0u);
  for (const char* item : {"LOFTWICK_DRIVES", "LOFTWICK_PAUSE_MS", "loftwick.cfg", "sysop.log",
                           "extended.dat", "loftwick(1)", "Exit status", "100", "101", "255",
                           // where generations B and C keep an area's files
                           "EXTENDED.DAT", "AREA.EXT", "download path"}) {
    EXPECT_NE(help.find(item), std::string::npos) << item;
  }
}

// The help goes to a terminal of 80 columns, or to a pipe read by a person: no line may
// wrap, and no byte may be anything but printable ASCII.
TEST(HelpText, FitsAnEightyColumnTerminal) {
  std::istringstream lines{std::string(HelpText())};
  int number = 0;
  for (std::string line; std::getline(lines, line);) {
    ++number;
    EXPECT_LE(line.size(), 80u) << "line " << number;
    // A byte of 128 or more fails either way: as a signed char it is negative, as an unsigned one
    // it is not below 127. Tabs and carriage returns fail too.
    for (char ch : line) EXPECT_TRUE(ch >= 32 && ch < 127) << "line " << number;
  }
  // getline returns the last line alike with or without its line end, so that is checked apart.
  EXPECT_EQ(HelpText().back(), '\n');
}

}  // namespace
}  // namespace loftwick
