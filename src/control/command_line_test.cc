#include "control/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/program_options.h"

namespace loftwick {
namespace {

std::string Problem(const std::vector<std::string>& args) {
  ParsedProgramOptions parsed = ParseProgramOptions(args);
  EXPECT_TRUE(parsed.options) << parsed.error;
  return parsed.options ? ParameterNumberProblem(*parsed.options) : "";
}

TEST(CommandLineTest, AMistypedNumberIsRefusedWhereNoOneWouldSeeWhatBecameOfIt) {
  struct Case {
    std::vector<std::string> args;
    std::string problem;
  };
  const std::string digits = " is not a number (decimal digits, or hexadecimal after $)";
  const std::vector<Case> cases = {
      {{"LIST", "3x", "3"}, "AreaNumber 3x" + digits},
      {{"LIST", "-1.5", "3"}, "AreaNumber -1.5" + digits},
      {{"LIST", "$1G", "3"}, "AreaNumber $1G" + digits},
      {{"--scan", "3x"}, "AreaNumber 3x" + digits},
      {{"LIST", "3", "2x"}, "FieldsBeforeDescription 2x" + digits},
      {{"LIST", "$3", "two"}, "FieldsBeforeDescription two" + digits},
      {{"--cd", "D:\\", "2x"}, "--cd FIELDS 2x" + digits},
      {{"--cd", "D:\\", "automatic"}, "--cd FIELDS automatic" + digits},
      {{"LIST", "3", "auto2"}, "FieldsBeforeDescription auto2" + digits},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    EXPECT_EQ(Problem(c.args), c.problem);
  }
}

TEST(CommandLineTest, WhatTheModesHaveAlwaysTakenStands) {
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"LIST"},
      {"LIST", "3"},           // no field count: the screen says there is always one
      {"LIST", "x", "2"},      // text asks for the area
      {"LIST", "0", "2x"},     // the area is asked for: the screen shows the count's fate
      {"LIST", "-1", "two"},   //
      {"LIST", "$10", "-2"},   // numbers below 1 are the driver's to refuse
      {"LIST", "70000", "2"},  // out of range: the driver's refusal, exit code 1
      {"LIST", "3", "70000"},  //
      {"--scan", "ask"},       //
      {"--scan", "--cd", "D:\\"},
      {"--cd", "D:\\", "-1"},
      {"LIST", "3", "auto"},  // found from the listing and the area's files
      {"LIST", "3", "AUTO"},
      {"--cd", "D:\\", "auto"},
  };
  for (const std::vector<std::string>& args : cases) {
    SCOPED_TRACE(::testing::PrintToString(args));
    EXPECT_EQ(Problem(args), "");
  }
}

}  // namespace
}  // namespace loftwick
