// The exit codes as --help, the README and the man page show them, row for row against the
// one table in exit_codes.h.
#include "control/exit_codes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "control/help.h"

namespace loftwick {
namespace {

struct Row {
  std::string codes;
  std::string meaning;
  bool operator==(const Row&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Row& row) {
  return out << "[" << row.codes << "] " << row.meaning;
}

std::vector<Row> TableRows() {
  std::vector<Row> rows;
  for (const ExitCodeRow& row : kExitCodes)
    rows.push_back({std::string(row.codes), std::string(row.meaning)});
  return rows;
}

std::vector<std::string> SourceFileLines(const std::string& name) {
  std::ifstream in(std::string(LOFTWICK_SOURCE_DIR) + "/" + name);
  EXPECT_TRUE(in.good()) << name;
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The rows of the Markdown table headed "| Code | Meaning |".
std::vector<Row> ReadmeRows(const std::vector<std::string>& lines) {
  std::vector<Row> rows;
  const std::regex row_form(R"(\| (.+?) \| (.+) \|)");
  size_t i = 0;
  while (i < lines.size() && lines[i] != "| Code | Meaning |") ++i;
  for (i += 2; i < lines.size() && lines[i].starts_with("|"); ++i) {
    std::smatch match;
    if (std::regex_match(lines[i], match, row_form)) {
      rows.push_back({match[1], match[2]});
    } else {
      rows.push_back({"not a row", lines[i]});
    }
  }
  return rows;
}

// The tagged paragraphs of the man page's EXIT STATUS: .TP, .B codes, the meaning.
std::vector<Row> ManPageRows(const std::vector<std::string>& lines) {
  std::vector<Row> rows;
  size_t i = 0;
  while (i < lines.size() && lines[i] != ".SH EXIT STATUS") ++i;
  for (++i; i + 2 < lines.size() && lines[i].starts_with(".TP"); i += 3) {
    if (!lines[i + 1].starts_with(".B ")) {
      rows.push_back({"not a tag", lines[i + 1]});
      continue;
    }
    rows.push_back({lines[i + 1].substr(3), lines[i + 2]});
  }
  return rows;
}

// The rows of --help's list: a row begins two blanks in, its meaning follows at least two
// blanks after the codes or on the next line, and goes on in lines indented further.
std::vector<Row> HelpRows(const std::string& help) {
  std::vector<Row> rows;
  std::istringstream in(help);
  std::string line;
  while (std::getline(in, line) && line != "Exit status:") {
  }
  const std::regex first_form(R"(  (\S+(?: \S+)*)(?:  +(.*))?)");
  const std::regex more_form(R"( {3,}(\S.*))");
  while (std::getline(in, line)) {
    std::smatch match;
    if (std::regex_match(line, match, more_form) && !rows.empty()) {
      std::string& meaning = rows.back().meaning;
      meaning += (meaning.empty() ? "" : " ") + match[1].str();
    } else if (std::regex_match(line, match, first_form)) {
      rows.push_back({match[1], match[2]});
    } else {
      break;
    }
  }
  return rows;
}

TEST(ExitCodes, EveryCodeIsListedOnce) {
  std::vector<std::string> seen;
  const std::regex code_list(R"(\d+(, \d+)*)");
  for (const ExitCodeRow& row : kExitCodes) {
    const std::string codes(row.codes);
    EXPECT_TRUE(std::regex_match(codes, code_list)) << codes;
    std::istringstream each(codes);
    for (std::string code; std::getline(each >> std::ws, code, ',');) {
      EXPECT_EQ(std::count(seen.begin(), seen.end(), code), 0) << code;
      seen.push_back(code);
    }
    EXPECT_FALSE(row.meaning.empty()) << codes;
  }
}

TEST(ExitCodes, TheHelpIsMadeFromTheTable) {
  EXPECT_EQ(HelpRows(HelpText()), TableRows());
}

TEST(ExitCodes, TheReadmeShowsTheTable) {
  EXPECT_EQ(ReadmeRows(SourceFileLines("README.md")), TableRows())
      << "the table under \"Exit codes:\" in README.md differs from src/control/exit_codes.h";
}

TEST(ExitCodes, TheManPageShowsTheTable) {
  EXPECT_EQ(ManPageRows(SourceFileLines("doc/loftwick.1")), TableRows())
      << "EXIT STATUS in doc/loftwick.1 differs from src/control/exit_codes.h";
}

}  // namespace
}  // namespace loftwick
