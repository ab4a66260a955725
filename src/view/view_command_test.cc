#include "view/view_command.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "bbsdata/records.h"
#include "support/memory_file_system.h"

namespace loftwick {
namespace {

struct Result {
  int code = -1;
  std::string out;
  std::string err;
};

std::string Entry(std::string_view name) {
  FileEntryRecord r;
  r.SetFileName(name);
  r.SetExtendedIndex(-1);
  return std::string(reinterpret_cast<const char*>(r.data()), FileEntryRecord::kSize);
}

class ViewCommandTest : public ::testing::Test {
 protected:
  ViewCommandTest() {
    // Two whole records and the first 4 bytes of a third, as a write cut short leaves it.
    fs_.AddFile("C:\\RG\\DATA\\GAMES.DIR",
                Entry("GAME    .ZIP") + Entry("TETRIX  .ZIP") + std::string(4, '\x07'));
    fs_.AddFile("C:\\RG\\DATA\\NOTES.TXT", Entry("NOTE    .TXT"));
    fs_.AddFile("C:\\RG\\DATA\\LOCKED.DIR", Entry("LOCKED  .ZIP"));
    fs_.SetReadOnly("C:\\RG\\DATA\\LOCKED.DIR");
  }

  Result Run(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    Result result;
    result.code = RunView(args, fs_, out, err);
    result.out = out.str();
    result.err = err.str();
    return result;
  }

  MemoryFileSystem fs_;
};

TEST_F(ViewCommandTest, ExitCodes) {
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string err_part;  // "" when nothing may be written to the error stream
  };
  const Case cases[] = {
      {{"C:\\RG\\DATA\\NOTES.TXT", "--kind", "dir"}, 0, ""},
      {{"c:\\rg\\data\\games.dir"}, 0, ""},
      {{"C:\\RG\\DATA\\LOCKED.DIR"}, 0, ""},  // read-only: still shown, never written
      {{"--version"}, 0, ""},
      {{"--help"}, 0, ""},
      {{}, 2, "no file named"},
      {{"C:\\RG\\DATA\\GAMES.DIR", "--bogus"}, 2, "unknown option --bogus"},
      {{"C:\\RG\\DATA\\NOTES.TXT"}, 2, "cannot tell the kind of C:\\RG\\DATA\\NOTES.TXT"},
      {{"C:\\RG\\DATA\\GAMES.DIR", "--kind", "x"}, 2, "unknown kind x"},
      {{"C:\\RG\\DATA\\MISSING.DIR"}, 2, "cannot open C:\\RG\\DATA\\MISSING.DIR"},
      {{"C:\\RG\\NOWHERE\\GAMES.DIR"}, 3, "cannot open C:\\RG\\NOWHERE\\GAMES.DIR"},
      {{"C:\\RG\\DATA"}, 2, "cannot tell the kind"},
      {{"C:\\RG\\DATA", "--kind", "users"}, 5, "cannot open C:\\RG\\DATA"},
  };
  for (const Case& c : cases) {
    const std::string what = c.args.empty() ? "(none)" : c.args.front();
    const Result result = Run(c.args);
    EXPECT_EQ(result.code, c.code) << what;
    if (c.err_part.empty()) {
      EXPECT_EQ(result.err, "") << what;
    } else {
      EXPECT_NE(result.err.find("loftwick-view: " + c.err_part), std::string::npos) << result.err;
    }
  }
}

TEST_F(ViewCommandTest, TableEndsWithTheNoteOnAPartialRecord) {
  const Result result = Run({"C:\\RG\\DATA\\GAMES.DIR", "--from", "1"});
  EXPECT_EQ(result.code, 0);
  EXPECT_EQ(result.out.substr(0, result.out.find('\n')),
            "C:\\RG\\DATA\\GAMES.DIR: 2 FileEntryRecords of 146 bytes, shown from record 1");
  EXPECT_EQ(result.out.find("record 0"), std::string::npos);
  EXPECT_NE(result.out.find("record 1\n  FileName         TETRIX  .ZIP\n"), std::string::npos);
  EXPECT_TRUE(result.out.ends_with(
      "  StatusFlags      0\n\nNote: the last 4 bytes, from byte 292, are only part of a record "
      "of 146 bytes; the next record appended overwrites them.\n"))
      << result.out;
}

// In JSON mode the standard output is one JSON value and nothing else.
TEST_F(ViewCommandTest, JsonKeepsTheNoteOnTheErrorStream) {
  const Result result = Run({"--json", "C:\\RG\\DATA\\GAMES.DIR"});
  EXPECT_EQ(result.code, 0);
  const nlohmann::ordered_json records = nlohmann::ordered_json::parse(result.out);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0]["record"], 0);
  EXPECT_EQ(records[1]["record"], 1);
  EXPECT_EQ(result.err,
            "loftwick-view: Note: the last 4 bytes, from byte 292, are only part of a "
            "record of 146 bytes; the next record appended overwrites them.\n");
}

TEST_F(ViewCommandTest, FromPastTheLastRecordReadsNothing) {
  fs_.ClearLog();
  const Result result = Run({"C:\\RG\\DATA\\GAMES.DIR", "--from", "9223372036854775807"});
  EXPECT_EQ(result.code, 0);
  EXPECT_NE(result.out.find("no records from record 9223372036854775807\n"), std::string::npos);
  for (const std::string& line : fs_.log()) EXPECT_EQ(line.find("read "), std::string::npos);
}

TEST_F(ViewCommandTest, NeverWritesToTheFile) {
  const std::string before = fs_.Contents("C:\\RG\\DATA\\GAMES.DIR");
  fs_.ClearLog();
  Run({"C:\\RG\\DATA\\GAMES.DIR"});
  Run({"--json", "C:\\RG\\DATA\\GAMES.DIR"});
  EXPECT_EQ(fs_.Contents("C:\\RG\\DATA\\GAMES.DIR"), before);
  for (const std::string& line : fs_.log()) {
    for (const char* write_call : {"create ", "write ", "truncate ", "sync "}) {
      EXPECT_EQ(line.find(write_call), std::string::npos) << line;
    }
  }
}

TEST_F(ViewCommandTest, VersionAndHelp) {
  const Result version = Run({"--version"});
  EXPECT_TRUE(std::regex_match(version.out, std::regex("loftwick-view [0-9]+\\.[0-9]+\\.[0-9]+\n")))
      << version.out;
  const Result help = Run({"--help"});
  EXPECT_EQ(help.out.rfind("Usage: loftwick-view FILE [--from N] [--json] [--kind K]\n", 0), 0u);
}

}  // namespace
}  // namespace loftwick
