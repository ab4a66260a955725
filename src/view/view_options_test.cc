/*
 * Checks ParseViewOptions on its own, with no files behind the names. Three tables of command
 * lines go through it: lines that are taken, with the options they must give; the forms of
 * --descriptions; and lines that are refused, with a part of the reason. A new option or rule can
 * be covered by adding a row.
 */
#include "view/view_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace loftwick {
namespace {

using Action = ViewOptions::Action;

// Covers options on either side of the file name, both "--opt value" and "--opt=value", kind names
// in capitals, and file names that look like options. The last row has --version before --help and
// expects help.
TEST(ViewOptions, CommandLinesTaken) {
  struct Case {
    std::vector<std::string> args;
    Action action;
    std::string path;
    int64_t from;
    bool json;
    // nullopt means that no --kind was given; the parser does not work out the kind from the name.
    std::optional<RecordKind> kind;
  };
  const Case cases[] = {
      {{"GAMES.DIR"}, Action::kView, "GAMES.DIR", 0, false, std::nullopt},
      {{"GAMES.DIR", "--from", "1200"}, Action::kView, "GAMES.DIR", 1200, false, std::nullopt},
      {{"--from=7", "--json", "X.DIR"}, Action::kView, "X.DIR", 7, true, std::nullopt},
      {{"notes", "--kind", "users"}, Action::kView, "notes", 0, false, RecordKind::kUser},
      {{"--kind=DIR", "notes"}, Action::kView, "notes", 0, false, RecordKind::kFileEntry},
      {{"--from", "0", "X.DIR"}, Action::kView, "X.DIR", 0, false, std::nullopt},
      // After "--" and for a lone "-", a leading dash is part of a file name.
      {{"--", "--json"}, Action::kView, "--json", 0, false, std::nullopt},
      {{"-"}, Action::kView, "-", 0, false, std::nullopt},
      {{"--help"}, Action::kHelp, "", 0, false, std::nullopt},
      {{"X.DIR", "--version"}, Action::kVersion, "X.DIR", 0, false, std::nullopt},
      {{"--version", "--help"}, Action::kHelp, "", 0, false, std::nullopt},
  };
  for (const Case& c : cases) {
    const ParsedViewOptions parsed = ParseViewOptions(c.args);
    // Stops before options is dereferenced when the line was refused. front() may be used as the
    // label since no row here is without arguments.
    ASSERT_TRUE(parsed.options) << c.args.front() << ": " << parsed.error;
    EXPECT_EQ(parsed.options->action, c.action) << c.args.front();
    EXPECT_EQ(parsed.options->path, c.path) << c.args.front();
    EXPECT_EQ(parsed.options->from, c.from) << c.args.front();
    EXPECT_EQ(parsed.options->json, c.json) << c.args.front();
    EXPECT_EQ(parsed.options->kind, c.kind) << c.args.front();
  }
}

// The store named by --descriptions, in either form; a name that begins with "-" is taken
// as the value it is.
TEST(ViewOptions, TheDescriptionsStore) {
  const struct {
    std::vector<std::string> args;
    std::optional<std::string> store;
  } cases[] = {
      {{"A.DIR"}, std::nullopt},
      {{"A.DIR", "--descriptions", "C:\\OLD\\EXTENDED.DAT"}, "C:\\OLD\\EXTENDED.DAT"},
      {{"--descriptions=A.EXT", "--long", "A.DIR"}, "A.EXT"},
      {{"--descriptions", "-odd.ext", "A.DIR"}, "-odd.ext"},
  };
  for (const auto& c : cases) {
    const ParsedViewOptions parsed = ParseViewOptions(c.args);
    ASSERT_TRUE(parsed.options) << parsed.error;
    EXPECT_EQ(parsed.options->descriptions, c.store) << c.args.back();
    // The path is the same in each row, so this shows that the store's name was used up as a value
    // and not taken for a second file.
    EXPECT_EQ(parsed.options->path, "A.DIR");
  }
}

// A refusal must leave options empty and give a reason that helps. The --from rows cover the ways
// a number can be wrong: a sign, trailing text, a "$" in front, and 99999999999999999999, which is
// beyond the largest int64_t, 9223372036854775807.
TEST(ViewOptions, CommandLinesRefusedWithAReason) {
  struct Case {
    std::vector<std::string> args;
    std::string error_part;
  };
  // The last two rows differ: with nothing after --descriptions the value is missing, while
  // "--descriptions=" has one that is empty, and each gets its own message.
  const Case cases[] = {
      {{}, "no file named"},
      {{"--json"}, "no file named"},
      {{"A.DIR", "B.DIR"}, "more than one file"},
      {{"A.DIR", "--from"}, "--from needs a value"},
      {{"A.DIR", "--from", "-1"}, "record number"},
      {{"A.DIR", "--from", "+3"}, "record number"},
      {{"A.DIR", "--from", "12x"}, "record number"},
      {{"A.DIR", "--from", ""}, "record number"},
      {{"A.DIR", "--from", "$10"}, "record number"},
      {{"A.DIR", "--from", "99999999999999999999"}, "record number"},
      {{"A.DIR", "--kind", "pictures"}, "unknown kind pictures"},
      {{"A.DIR", "--kind"}, "--kind needs a value"},
      {{"A.DIR", "--json=yes"}, "takes no value"},
      {{"A.DIR", "-j"}, "unknown option -j"},
      {{"A.DIR", "--frm", "3"}, "unknown option --frm"},
      {{"A.DIR", "--descriptions"}, "--descriptions needs a value"},
      {{"A.DIR", "--descriptions="}, "--descriptions needs a file"},
  };
  for (const Case& c : cases) {
    const ParsedViewOptions parsed = ParseViewOptions(c.args);
    // The expected reason is the label, because the first row has no arguments and front() would
    // be undefined on it.
    EXPECT_FALSE(parsed.options) << c.error_part;
    // Only a part is looked for, so the rest of the wording can change without touching the table.
    EXPECT_NE(parsed.error.find(c.error_part), std::string::npos) << parsed.error;
  }
}

}  // namespace
}  // namespace loftwick
