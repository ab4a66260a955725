/*
 * Checks the parse of the command line by its two outcomes: the options and parameters it yields,
 * or the exact line it refuses with. The tests go through two helpers, Parsed for command lines
 * that must be taken and Refusal for those that must not, so an unexpected outcome fails in the
 * helper itself. The refusals are tables of words and messages, compared as whole strings, which
 * makes the wording part of what is kept: a message changed in the parser has to be changed here
 * too.
 */
#include "control/program_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace loftwick {
namespace {

using Words = std::vector<std::string>;

// Expects the words to be taken and shows the parser's own error when they are not. EXPECT does
// not end the test, so value_or hands back default options after a refusal instead of reading an
// empty optional, and the caller's expectations then run against those defaults.
ProgramOptions Parsed(const Words& args) {
  ParsedProgramOptions parsed = ParseProgramOptions(args);
  EXPECT_TRUE(parsed.options) << parsed.error;
  return parsed.options.value_or(ProgramOptions{});
}

// The counterpart of Parsed: the words must be refused, and the error line is returned for the
// caller to compare in full.
std::string Refusal(const Words& args) {
  ParsedProgramOptions parsed = ParseProgramOptions(args);
  EXPECT_FALSE(parsed.options);
  return parsed.error;
}

// The parse does not count parameters: no words at all and a lone LIST are both taken, so too few
// words is not a refusal here. What comes back must equal what went in, word for word.
TEST(ProgramOptionsTest, TheModesCommandLinesAreParametersAsBefore) {
  const std::vector<Words> cases = {
      {},
      {"D:\\GAMES\\FILES.BBS", "3", "2"},
      {"-x", "3", "2"},       // a ListPath beginning with a single "-"
      {"-", "0", "2"},        // and one that is "-"
      {"LIST", "3x", "two"},  // the parameters' numbers are judged after the parse
      {"LIST"},
  };
  for (const Words& args : cases) {
    const ProgramOptions options = Parsed(args);
    EXPECT_EQ(options.parameters, args);
    EXPECT_FALSE(options.dry_run);
  }
}

TEST(ProgramOptionsTest, EmptyWordsAreDroppedAsTheHostsSplitDoes) {
  EXPECT_EQ(Parsed({"", "LIST", "", "3", "2"}).parameters, (Words{"LIST", "3", "2"}));
  // The empty word in front must not pass for the first parameter, or --dry-run after it would
  // stand too late and be refused.
  const ProgramOptions options = Parsed({"", "--dry-run", "", "LIST", "3", "2"});
  EXPECT_TRUE(options.dry_run);
  EXPECT_EQ(options.parameters, (Words{"LIST", "3", "2"}));
}

// The value of --report is the next word, so /tmp/run.json is used up by the option and LIST is
// still the first parameter.
TEST(ProgramOptionsTest, EveryOptionIsTakenBeforeTheParameters) {
  const ProgramOptions options =
      Parsed({"--dry-run", "--report", "/tmp/run.json", "--diz", "LIST", "3", "2"});
  EXPECT_TRUE(options.dry_run);
  EXPECT_EQ(options.report_path, "/tmp/run.json");
  EXPECT_EQ(options.archive_descriptions, ArchiveDescriptions::kWhenNoneGiven);
  EXPECT_FALSE(options.scan);
  EXPECT_FALSE(options.whole_disc);
  EXPECT_EQ(options.parameters, (Words{"LIST", "3", "2"}));
  EXPECT_EQ(Parsed({"--diz=prefer", "LIST", "3", "2"}).archive_descriptions,
            ArchiveDescriptions::kAlways);
}

TEST(ProgramOptionsTest, TheFirstParameterEndsTheOptions) {
  // An option name after the first parameter is the first parameter's for the host's
  // three-parameter modes only after "--".
  const ProgramOptions options = Parsed({"--dry-run", "--", "--report", "3", "2"});
  // After "--" the word --report is plain text: it becomes the ListPath and does not take 3 as its
  // FILE.
  EXPECT_FALSE(options.report_path);
  EXPECT_EQ(options.parameters, (Words{"--report", "3", "2"}));
}

// A word where the mode takes no more, or an option after the first parameter, would be
// passed over and the run made without it: it is refused, naming the word.
TEST(ProgramOptionsTest, AWordAfterTheParametersIsRefusedNamingIt) {
  struct Case {
    Words args;
    std::string error;
  };
  // The parameter named is the last one already taken: after LIST alone it is ListPath, after LIST
  // 3 it is AreaNumber. With --scan, AreaNumber is itself the last, so in --scan LIST 3 2 the word
  // 3 is the first too many, and it is named rather than the 2. The --cd case has an ending of its
  // own and does not use this one.
  const std::string before = ": options go before the parameters";
  const std::vector<Case> cases = {
      {{"D:\\GAMES\\FILES.BBS", "3", "3", "--dry-run"},
       "--dry-run stands after FieldsBeforeDescription, the last parameter" + before},
      {{"LIST", "3", "2", "4"},
       "4 stands after FieldsBeforeDescription, the last parameter" + before},
      {{"--dry-run", "LIST", "3", "2", "--report"},
       "--report stands after FieldsBeforeDescription, the last parameter" + before},
      {{"LIST", "--dry-run", "3", "2"}, "--dry-run stands after ListPath" + before},
      {{"LIST", "3", "--scan"}, "--scan stands after AreaNumber" + before},
      {{"LIST", "3", "--dryrun"}, "--dryrun stands after AreaNumber" + before},
      {{"--", "-x", "3", "--"}, "-- stands after AreaNumber" + before},
      {{"--scan", "3", "--dry-run"},
       "--dry-run stands after AreaNumber, the last parameter" + before},
      {{"--scan", "LIST", "3", "2"}, "3 stands after AreaNumber, the last parameter" + before},
      {{"--cd", "D:\\", "2", "LIST"},
       "LIST stands after --cd ROOT FIELDS: --cd takes no ListPath, AreaNumber or "
       "FieldsBeforeDescription, and options go before ROOT"},
  };
  for (const Case& c : cases) {
    // All cases share one expectation, so the trace prints the words of the case that failed.
    SCOPED_TRACE(::testing::PrintToString(c.args));
    EXPECT_EQ(Refusal(c.args), c.error + "; see loftwick --help");
  }
}

// Names are matched by exact case and without a value attached, yet the hint still finds the near
// one: --DRY-RUN and --dry-run=yes both lead to --dry-run. An option that takes a value is
// suggested together with it, as in --report FILE. When nothing is near, as for --verbose, the
// hint is left out.
TEST(ProgramOptionsTest, AnUnknownOptionIsRefusedWithTheNearestKnownOne) {
  struct Case {
    Words args;
    std::string error;
  };
  const std::vector<Case> cases = {
      {{"--dryrun", "LIST", "3", "2"}, "unknown option --dryrun (did you mean --dry-run?)"},
      {{"--diz=prefered", "LIST", "3", "2"},
       "unknown option --diz=prefered (did you mean --diz=prefer?)"},
      {{"--scna", "3"}, "unknown option --scna (did you mean --scan?)"},
      {{"--DRY-RUN", "LIST", "3", "2"}, "unknown option --DRY-RUN (did you mean --dry-run?)"},
      {{"--dry-run=yes", "LIST", "3", "2"},
       "unknown option --dry-run=yes (did you mean --dry-run?)"},
      {{"--report=run.json", "LIST", "3", "2"},
       "unknown option --report=run.json (did you mean --report FILE?)"},
      {{"--dry-run", "--list", "X", "--cd", "D:\\", "2"},
       "unknown option --list (did you mean --listing NAME?)"},
      {{"--verbose", "LIST", "3", "2"}, "unknown option --verbose"},
      {{"---", "LIST", "3", "2"}, "unknown option ---"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    // An unknown option ends with a pointer to the list of options, unlike the "see loftwick
    // --help" of the other refusals.
    EXPECT_EQ(Refusal(c.args), c.error + "; loftwick --help lists them");
  }
  // The informational options stand alone; with other words they are no ListPath either.
  EXPECT_EQ(Refusal({"--help", "1", "2"}),
            "--help stands alone, with no other word; see loftwick --help");
  // A valid option in front does not help: --version is refused beside --dry-run as well.
  EXPECT_EQ(Refusal({"--dry-run", "--version"}),
            "--version stands alone, with no other word; see loftwick --help");
}

TEST(ProgramOptionsTest, DoubleDashEndsTheOptionsForAListPathThatIsAnOptionName) {
  const ProgramOptions options = Parsed({"--dry-run", "--", "--scan", "3", "2"});
  EXPECT_TRUE(options.dry_run);
  EXPECT_FALSE(options.scan);
  EXPECT_EQ(options.parameters, (Words{"--scan", "3", "2"}));
  // Only the first "--" is used up as the end of the options; the second is the ListPath.
  EXPECT_EQ(Parsed({"--", "--", "3", "2"}).parameters, (Words{"--", "3", "2"}));
}

// ROOT and FIELDS are values of --cd, not parameters, so --listing and --dry-run may still follow
// them and the parameters stay empty.
TEST(ProgramOptionsTest, WholeDiscTakesRootAndFields) {
  const ProgramOptions options =
      Parsed({"--cd", "D:\\", "2", "--listing", "files.bbs", "--dry-run"});
  // ASSERT rather than EXPECT, since the next lines read through the optional.
  ASSERT_TRUE(options.whole_disc);
  EXPECT_EQ(options.whole_disc->root, "D:\\");
  EXPECT_EQ(options.whole_disc->fields, "2");
  EXPECT_EQ(options.listing_name, "files.bbs");
  EXPECT_EQ(options.listing_names, (Words{"files.bbs"}));
  const ProgramOptions several = Parsed({"--cd", "D:\\", "2", "--listing", "A.TXT,files.bbs"});
  EXPECT_EQ(several.listing_name, "A.TXT,files.bbs");  // as given, for the report
  EXPECT_EQ(several.listing_names, (Words{"A.TXT", "files.bbs"}));
  EXPECT_TRUE(options.dry_run);
  EXPECT_TRUE(options.parameters.empty());
  // FIELDS is kept as typed; the number rules judge it later, as for a single run.
  EXPECT_EQ(Parsed({"--cd", "/media/cdrom", "-1"}).whole_disc->fields, "-1");
}

TEST(ProgramOptionsTest, ScanTakesAnAreaOrAWholeDiscWithoutFields) {
  const ProgramOptions area = Parsed({"--scan", "--diz", "7"});
  EXPECT_TRUE(area.scan);
  EXPECT_EQ(area.parameters, (Words{"7"}));
  const ProgramOptions disc = Parsed({"--scan", "--cd", "D:\\", "--dry-run"});
  ASSERT_TRUE(disc.whole_disc);
  EXPECT_EQ(disc.whole_disc->root, "D:\\");
  EXPECT_EQ(disc.whole_disc->fields, "");
  EXPECT_TRUE(disc.dry_run);
  EXPECT_TRUE(Parsed({"--cd", "D:\\", "--scan"}).scan);
}

TEST(ProgramOptionsTest, WrongCommandLinesAreRefusedWithTheReason) {
  // The offending name follows this text exactly as typed. Names are not trimmed after a comma, so
  // " 00_INDEX.TXT" is refused with its leading space, and a comma at the end leaves an empty
  // name.
  const std::string kNames =
      "--listing NAME must be file names of the DOS 8.3 form, without a directory, separated "
      "by commas: ";
  struct Case {
    Words args;
    std::string error;
  };
  const std::vector<Case> cases = {
      {{"--report"}, "--report needs FILE"},
      {{"--report", "", "LIST", "3", "2"}, "--report needs FILE"},
      {{"--report", "--dry-run", "LIST", "3", "2"}, "--report needs FILE"},
      {{"--report", "--", "LIST", "3", "2"}, "--report needs FILE"},
      {{"--cd", "D:\\", "2", "--listing"}, "--listing needs NAME"},
      {{"--cd"}, "--cd needs ROOT and FIELDS"},
      {{"--cd", "D:\\"}, "--cd ROOT needs FIELDS"},
      {{"--cd", "D:\\", "", "2"}, "--cd ROOT needs FIELDS"},
      {{"--cd", "D:\\", "--dry-run", "2"}, "--cd ROOT needs FIELDS"},
      {{"--cd", "D:\\", "2", "--listing", "..\\FILES.BBS"}, kNames + "..\\FILES.BBS is none"},
      {{"--cd", "D:\\", "2", "--listing", "/etc/passwd"}, kNames + "/etc/passwd is none"},
      {{"--cd", "D:\\", "2", "--listing", "FILES.BBS.TXT"}, kNames + "FILES.BBS.TXT is none"},
      {{"--cd", "D:\\", "2", "--listing", "FILES.BBS,..\\X"}, kNames + "..\\X is none"},
      {{"--cd", "D:\\", "2", "--listing", "FILES.BBS,"}, kNames + "an empty name is none"},
      {{"--cd", "D:\\", "2", "--listing", "FILES.BBS, 00_INDEX.TXT"},
       kNames + " 00_INDEX.TXT is none"},
      {{"--dry-run", "--dry-run", "LIST", "3", "2"}, "--dry-run is given twice"},
      {{"--diz", "--diz=prefer", "LIST", "3", "2"},
       "--diz and --diz=prefer exclude each other: give one of them"},
      {{"--listing", "FILES.BBS", "LIST", "3", "2"},
       "--listing NAME goes only with --cd ROOT FIELDS"},
      {{"--scan", "--cd", "D:\\", "2"},
       "--scan --cd ROOT takes no FIELDS, since there is no listing"},
      {{"--scan", "--cd", "D:\\", "--listing", "X"},
       "--scan reads no listing, so --listing does not go with it"},
      {{"--scan"}, "--scan takes exactly one parameter, the AREA number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    EXPECT_EQ(Refusal(c.args), c.error + "; see loftwick --help");
  }
}

}  // namespace
}  // namespace loftwick
