/*
 * Drives RunView end to end over an in-memory file system and checks what a caller sees: the exit
 * code and the text on the output and error streams. ViewCommandTest gives each test the same
 * small tree and passes no host setting, while ViewGenerationTest starts with no files, so a test
 * lays down the listing, store or config it needs. Both go through a Run helper that makes fresh
 * streams for each call; the files stay between calls, so one test can show the same file in
 * several forms.
 */
#include "view/view_command.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "bbsdata/records.h"
#include "support/bbs_bytes.h"
#include "support/memory_file_system.h"

namespace loftwick {
namespace {

// The -1 is none of the exit codes the tests expect, so a code left unset cannot pass for a
// success.
struct Result {
  int code = -1;
  std::string out;
  std::string err;
};

// One 146-byte record as the raw bytes a .dir file holds. The extended index of -1 means no long
// description, so these listings need no store file beside them, even with --long or --json.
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
    // A valid record under a name that tells no kind: it is shown with --kind dir and refused
    // without it.
    fs_.AddFile("C:\\RG\\DATA\\NOTES.TXT", Entry("NOTE    .TXT"));
    fs_.AddFile("C:\\RG\\DATA\\LOCKED.DIR", Entry("LOCKED  .ZIP"));
    // The mark must make no difference to the viewer, which opens with OpenMode::kReadOnly.
    fs_.SetReadOnly("C:\\RG\\DATA\\LOCKED.DIR");
  }

  // Uses the overload without a LOFTWICK_HOST value. As the tree has no loftwick.cfg either, the
  // generation falls to the default A, which the expected texts below rely on.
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

// The codes are 0 for a file shown, 2 for a wrong command line or an unknown kind, 3 for no such
// file or path, and 4 for any other failure to open or read.
TEST_F(ViewCommandTest, ExitCodes) {
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string err_part;  // "" when nothing may be written to the error stream
  };
  // GAMES.DIR ends in a partial record, yet its error stream stays empty because the table carries
  // its notes on the output. The directory C:\RG\DATA gives 2 by itself, since View settles the
  // kind before it opens anything; with --kind users the open is tried, and its failure is not a
  // "not found" one, hence 4.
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
      {{"--long", "--json", "C:\\RG\\DATA\\GAMES.DIR"}, 2, "--long and --json exclude"},
      {{"C:\\RG\\DATA\\MISSING.DIR"}, 3, "cannot open C:\\RG\\DATA\\MISSING.DIR"},
      {{"C:\\RG\\NOWHERE\\GAMES.DIR"}, 3, "cannot open C:\\RG\\NOWHERE\\GAMES.DIR"},
      {{"C:\\RG\\DATA"}, 2, "cannot tell the kind"},
      {{"C:\\RG\\DATA", "--kind", "users"}, 4, "cannot open C:\\RG\\DATA"},
  };
  for (const Case& c : cases) {
    const std::string what = c.args.empty() ? "(none)" : c.args.front();
    const Result result = Run(c.args);
    EXPECT_EQ(result.code, c.code) << what;
    // An empty err_part demands a silent error stream. Otherwise the words must follow the
    // program's prefix directly, so a match further along in a message does not count.
    if (c.err_part.empty()) {
      EXPECT_EQ(result.err, "") << what;
    } else {
      EXPECT_NE(result.err.find("loftwick-view: " + c.err_part), std::string::npos) << result.err;
    }
  }
}

// With two whole records, --from 1 leaves just TETRIX. The heading still counts both records, and
// the note still speaks of the whole file: 2 * 146 = 292 is where the 4 stray bytes begin.
TEST_F(ViewCommandTest, TableEndsWithTheNoteOnAPartialRecord) {
  const Result result = Run({"C:\\RG\\DATA\\GAMES.DIR", "--long", "--from", "1"});
  EXPECT_EQ(result.code, 0);
  // Everything before the first blank line, that is the generation line and the heading, compared
  // exactly.
  EXPECT_EQ(result.out.substr(0, result.out.find("\n\n")),
            "Read as host generation A, the default: nothing names another (--generation does)\n"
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
  // parse takes the whole text as one value and throws on anything after it, so a note that
  // strayed onto the output would fail the test here.
  const nlohmann::ordered_json records = nlohmann::ordered_json::parse(result.out);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0]["record"], 0);
  EXPECT_EQ(records[1]["record"], 1);
  // Compared whole, which also fixes the order: the generation first, then the notes, each line
  // with the program's prefix.
  EXPECT_EQ(result.err,
            "loftwick-view: read as host generation A, the default: nothing names another "
            "(--generation does)\n"
            "loftwick-view: Note: the last 4 bytes, from byte 292, are only part of a "
            "record of 146 bytes; the next record appended overwrites them.\n");
}

// The number is the largest int64_t. Multiplied by the record size it would overflow, so
// StreamRecords must compare it with the record count before it works out a seek position. It
// still writes one empty span, which gives the "no records" line.
TEST_F(ViewCommandTest, FromPastTheLastRecordReadsNothing) {
  fs_.ClearLog();
  const Result result = Run({"C:\\RG\\DATA\\GAMES.DIR", "--from", "9223372036854775807"});
  EXPECT_EQ(result.code, 0);
  EXPECT_NE(result.out.find("no records from record 9223372036854775807\n"), std::string::npos);
  // The output alone could not tell an unneeded read from none, so the file system's log is
  // searched for one.
  for (const std::string& line : fs_.log()) EXPECT_EQ(line.find("read "), std::string::npos);
}

// Runs both output forms. Equal contents would not reveal a write of the same bytes, so the logged
// calls are checked as well.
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
  // rfind with position 0 can match only at the start, so this says the help begins with these two
  // lines; the text after them is free to change.
  EXPECT_EQ(help.out.rfind("Usage: loftwick-view FILE [--from N] [--long | --json] [--kind K]\n"
                           "                     [--generation G] [--descriptions STORE]\n",
                           0),
            0u);
}

// Records written out by hand from the layout tables.
using Rec = testing_tree::LayoutBytes;

// Starts with an empty file system and no loftwick.cfg, so a test that wants a generation other
// than A must name it or add the file that tells it.
class ViewGenerationTest : public ::testing::Test {
 protected:
  // `host` stands for LOFTWICK_HOST; left out, it is nullopt, as when the variable is not set.
  Result Run(const std::vector<std::string>& args, std::optional<std::string> host = {}) {
    std::ostringstream out;
    std::ostringstream err;
    Result result;
    result.code = RunView(args, host, fs_, out, err);
    result.out = out.str();
    result.err = err.str();
    return result;
  }
  MemoryFileSystem fs_;
};

// Blocks and SizeMod together make the table's Size: 7 * 128 + 104 = 1000. The long form shows the
// two fields as stored, the short form the sum.
TEST_F(ViewGenerationTest, ASecondGenerationDirInItsLayout) {
  fs_.AddFile("GAMES.DIR", Rec(148)
                               .Text(0, "GAME    .ZIP")
                               .Int(78, 104, 1)
                               .Int(79, 7, 2)
                               .Text(83, "JANE SYSOP")
                               .Text(120, "01-15-2000")
                               .Int(131, 5492, 2)
                               .Int(133, -1, 4)
                               .bytes);
  const Result result = Run({"--long", "--generation", "B", "GAMES.DIR"});
  EXPECT_EQ(result.code, 0) << result.err;
  EXPECT_TRUE(
      result.out.starts_with("Read as host generation B, named by --generation\n"
                             "GAMES.DIR: 1 FileEntryRecord of 148 bytes\n"))
      << result.out;
  for (const char* line : {"  SizeMod          104\n", "  Blocks           7\n",
                           "  OwnerName        JANE SYSOP\n", "  UploadDate       01-15-2000\n",
                           "  UploadDayNumber  5492\n", "  ExtendedPointer  -1\n"}) {
    EXPECT_NE(result.out.find(line), std::string::npos) << line << result.out;
  }
  const Result table = Run({"--generation", "B", "GAMES.DIR"});
  EXPECT_TRUE(table.out.ends_with(
      "record  FileName      Size  Date        Points  Uploader    Description\n"
      "     0  GAME    .ZIP  1000  01-15-2000       0  JANE SYSOP\n"))
      << table.out;
}

// The first line of loftwick.cfg plus "renegade.dat" gives the path, and that file's 11473 bytes
// tell generation C; its contents are all zeros and play no part.
TEST_F(ViewGenerationTest, AThirdGenerationDirToldByTheTreesRenegadeDat) {
  fs_.AddFile("loftwick.cfg", "C:\\RG\\\r\n0\r\n0\r\n");
  fs_.AddFile("C:\\RG\\RENEGADE.DAT", std::string(11473, '\0'));
  fs_.AddFile("GAMES.DIR", Rec(124)
                               .Text(0, "README  .   ")
                               .Int(70, 2147483647, 4)
                               .Int(113, 1773619201, 4)
                               .Int(117, 11, 4)
                               .Int(121, 8, 2)
                               .bytes);
  // TextPointer counts from 1. The first line takes 1 + 9 = 10 bytes, so "one" starts at 11, and
  // TextSize 8 covers two lines of 1 + 3 bytes. The literal is split after \x09 because the "e"
  // that follows would be read as another hex digit.
  fs_.AddFile("GAMES.EXT", std::string("\x09"
                                       "earlier's\x03one\x03two"));
  const Result result = Run({"--json", "GAMES.DIR"});
  EXPECT_EQ(result.code, 0) << result.err;
  const nlohmann::ordered_json records = nlohmann::ordered_json::parse(result.out);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0]["FileSize"], 2147483647);
  EXPECT_EQ(records[0]["FileDate"], 1773619201);
  EXPECT_EQ(records[0]["TextPointer"], 11);
  EXPECT_EQ(records[0]["TextSize"], 8);
  EXPECT_EQ(records[0]["LongDescription"], nlohmann::ordered_json::array({"one", "two"}));
  EXPECT_EQ(result.err,
            "loftwick-view: read as host generation C, told by the size of "
            "C:\\RG\\renegade.dat (11473 bytes), named in loftwick.cfg\n"
            "loftwick-view: Long descriptions from GAMES.EXT.\n");
}

// The file is 81 bytes short of the 11473 of its layout, so ViewRecords takes the ViewPadded path.
// Its own size tells the generation, with no loftwick.cfg needed, and the closing note gives the
// real size beside the padded one.
TEST_F(ViewGenerationTest, AShortRenegadeDatIsShownPadded) {
  fs_.AddFile("RENEGADE.DAT", Rec(11392).Text(275, "C:\\RG\\DATA\\").bytes);
  const Result result = Run({"RENEGADE.DAT"});
  EXPECT_EQ(result.code, 0) << result.err;
  EXPECT_NE(result.out.find("told by the file's size (11392 bytes)"), std::string::npos);
  EXPECT_NE(result.out.find("  DataPath         C:\\RG\\DATA\\\n"), std::string::npos)
      << result.out;
  EXPECT_NE(result.out.find("  TimeStampLogs    0\n"), std::string::npos);
  EXPECT_TRUE(
      result.out.ends_with("Note: the file's 11392 bytes are read as if padded with "
                           "zeros to 11473, as the host pads them.\n"))
      << result.out;
}

// Each line is a length byte and its text, and its offset counts from 1 at the length byte: 1,
// then 1 + 4 = 5, then 5 + 4 = 9. The sizes 4 + 4 + 6 make the 14 bytes of the heading.
TEST_F(ViewGenerationTest, AnExtFileShowsItsLinesByOffset) {
  fs_.AddFile("GAMES.EXT", std::string("\x03one\x03two\x05three"));
  const Result table = Run({"GAMES.EXT"});
  EXPECT_EQ(table.code, 0) << table.err;
  EXPECT_EQ(table.out,
            "GAMES.EXT: 3 lines of long descriptions in 14 bytes\n\n"
            "1  one\n5  two\n9  three\n");
  const Result json = Run({"--json", "GAMES.EXT"});
  const nlohmann::ordered_json lines = nlohmann::ordered_json::parse(json.out);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[2]["offset"], 9);
  EXPECT_EQ(lines[2]["text"], "three");
}

// A .dir record with a long description, in each generation's layout and store, written
// out by hand: --long shows its lines after the record's fields, --json as an array.
TEST_F(ViewGenerationTest, LongDescriptionsThroughEachGenerationsPointer) {
  struct Case {
    const char* generation;
    std::string dir;
    std::string store_path;
    std::string store;
    std::string opened_as;   // the path the viewer looks for it at
    std::string last_field;  // the record's last field line before the description
  };
  // Record 0 of the store is a decoy: the pointers below name record 1, so "stale line" in the
  // output would mean a pointer off by one.
  Rec first(459), second(459);
  first.Text(0, "stale line").Text(51, "x");
  second.Text(0, "limit of forty seven characters and then ").Text(51, "continues for a while");
  // A and B keep the record number 1 at different offsets, 131 and 133. C points into GAMES.EXT:
  // the decoy takes 2 bytes, so the text starts at 3, and its size is (1 + 41) + (1 + 21) = 64,
  // with \x29 and \x15 as the two length bytes.
  const Case cases[] = {
      {"A", Rec(146).Text(0, "GAME    .ZIP").Int(131, 1, 4).bytes, "EXTENDED.DAT",
       first.bytes + second.bytes, "EXTENDED.DAT", "  StatusFlags      0\n"},
      {"B", Rec(148).Text(0, "GAME    .ZIP").Int(133, 1, 4).bytes, "EXTENDED.DAT",
       first.bytes + second.bytes, "EXTENDED.DAT", "  StatusFlags      0\n"},
      {"C", Rec(124).Text(0, "GAME    .ZIP").Int(117, 3, 4).Int(121, 64, 2).bytes, "GAMES.EXT",
       std::string("\x01x") + "\x29limit of forty seven characters and then " +
           "\x15"
           "continues for a while",
       "GAMES.EXT", "  FileFlags        0\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.generation);
    fs_.AddFile("GAMES.DIR", c.dir);
    fs_.AddFile(c.store_path, c.store);
    const Result table = Run({"--long", "--generation", c.generation, "GAMES.DIR"});
    EXPECT_EQ(table.code, 0) << table.err;
    // One unbroken string, so the description must come straight after the record's last field,
    // and the store's name after the blank line.
    EXPECT_NE(table.out.find(c.last_field +
                             "  LongDescription  limit of forty seven characters and then \n"
                             "                   continues for a while\n\n"
                             "Long descriptions from " +
                             c.opened_as + ".\n"),
              std::string::npos)
        << table.out;
    const Result json = Run({"--json", "--generation", c.generation, "GAMES.DIR"});
    EXPECT_EQ(json.code, 0) << json.err;
    EXPECT_EQ(nlohmann::ordered_json::parse(json.out)[0]["LongDescription"],
              nlohmann::ordered_json::array(
                  {"limit of forty seven characters and then ", "continues for a while"}));
    // The one-line form stays one line per record.
    const Result row = Run({"--generation", c.generation, "GAMES.DIR"});
    EXPECT_EQ(row.out.find("continues"), std::string::npos) << row.out;
    // Taken away so that the next generation cannot find its text in the store of the one before.
    fs_.RemoveFile(c.store_path);
  }
}

// A record whose description cannot be followed shows none, says why, and the others are
// shown all the same; a store named by --descriptions that is not there is an error.
TEST_F(ViewGenerationTest, LongDescriptionsThatCannotBeShown) {
  fs_.AddFile("GAMES.DIR", Rec(146).Text(0, "GAME    .ZIP").Int(131, 4, 4).bytes +
                               Rec(146).Text(0, "TOOL    .ZIP").Int(131, -1, 4).bytes);
  // 459 + 200 bytes hold one whole record, so the first entry's pointer to record 4 leads past the
  // end; the second entry's -1 asks for no description.
  fs_.AddFile("extended.dat", Rec(459).Text(0, "only record").bytes + std::string(200, 'x'));
  const Result torn = Run({"--long", "GAMES.DIR"});
  EXPECT_EQ(torn.code, 0) << torn.err;
  EXPECT_EQ(torn.out.find("LongDescription"), std::string::npos) << torn.out;
  EXPECT_TRUE(torn.out.ends_with(
      "\nNote: the long description of record 0 is not shown: record 4 is past the end of "
      "extended.dat (1 whole record).\n"))
      << torn.out;
  const Result json = Run({"--json", "GAMES.DIR"});
  const nlohmann::ordered_json records = nlohmann::ordered_json::parse(json.out);
  // The JSON keeps the two cases apart: null for a description that could not be followed, an
  // empty array for a record that has none.
  EXPECT_TRUE(records[0]["LongDescription"].is_null());
  EXPECT_EQ(records[1]["LongDescription"], nlohmann::ordered_json::array());

  const Result named = Run({"--long", "--descriptions", "OLD\\EXTENDED.DAT", "GAMES.DIR"});
  EXPECT_EQ(named.code, 3);
  // The store is opened before the first span is written, so a failure leaves the output empty
  // rather than cut short.
  EXPECT_EQ(named.out, "");
  EXPECT_NE(named.err.find("loftwick-view: cannot open OLD\\EXTENDED.DAT"), std::string::npos)
      << named.err;
  // Four zeroed records put "old" at record 4, where the first entry points. The run below also
  // covers the --descriptions=STORE spelling.
  fs_.AddFile("OLD\\EXTENDED.DAT", std::string(459 * 4, '\0') + Rec(459).Text(0, "old").bytes);
  const Result old = Run({"--long", "--descriptions=OLD\\EXTENDED.DAT", "GAMES.DIR"});
  EXPECT_NE(old.out.find("  LongDescription  old\n"), std::string::npos) << old.out;
}

TEST_F(ViewGenerationTest, AWrongGenerationIsAUsageError) {
  // An empty file is enough, but it must be there: View opens it before ChooseGeneration looks at
  // LOFTWICK_HOST, and a missing one would give 3 instead of 2.
  fs_.AddFile("GAMES.DIR", "");
  EXPECT_EQ(Run({"--generation", "D", "GAMES.DIR"}).code, 2);
  const Result result = Run({"GAMES.DIR"}, "Y2K");
  EXPECT_EQ(result.code, 2);
  EXPECT_NE(result.err.find("LOFTWICK_HOST is \"Y2K\": it takes A, B or C"), std::string::npos);
}

}  // namespace
}  // namespace loftwick
