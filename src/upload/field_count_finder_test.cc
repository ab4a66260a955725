/*
 * Exercises FindFieldsBeforeDescription, which works out how many words stand before the
 * description on the lines of a file listing, the file name counted as the first. Each call hands
 * it the lines and a lookup over kArea, so that a number or a date can be held against a file's
 * real size and day. Lines whose first word names no file of the area are left out of the judging.
 * The finding carries either a count or, on a refusal, the leading candidates, and the tests check
 * both outcomes.
 */
#include "upload/field_count_finder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace loftwick {
namespace {

// Days since 1 January 1970, as sys_days counts them: 2 January 1995 gives 9132.
int64_t Day(int year, unsigned month, unsigned day) {
  using namespace std::chrono;
  // The parameter hides the chrono type of the same name, so the type is written with its full
  // namespace.
  return sys_days{std::chrono::year{year} / month / day}.time_since_epoch().count();
}

std::string Upper(std::string_view name) {
  std::string upper(name);
  // toupper is defined only for EOF and the values of an unsigned char, so a negative char must be
  // cast first.
  for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return upper;
}

// The area's directory: every file the listings below name, with its size and date.
AreaFileLookup AreaOf(const std::map<std::string, AreaFileFacts>& files) {
  // The lambda holds its own copy of the map, so the lookup does not depend on how long the
  // caller's map lives.
  return [files](std::string_view name) -> std::optional<AreaFileFacts> {
    const auto found = files.find(Upper(name));
    if (found == files.end()) return std::nullopt;
    return found->second;
  };
}

// Keys must be in capitals, since the lookup turns the name it is given into capitals before
// searching: "game.zip" finds GAME.ZIP. FONTS.ZIP has no date, and TOOL.ZIP and 2ALL.ZIP share
// size and date.
const std::map<std::string, AreaFileFacts> kArea{
    {"GAME.ZIP", {12345, Day(1995, 1, 2)}},    {"TOOL.ZIP", {11258, Day(2010, 12, 15)}},
    {"DOOM.ZIP", {2400000, Day(1993, 9, 14)}}, {"FONTS.ZIP", {1000, std::nullopt}},
    {"2ALL.ZIP", {11258, Day(2010, 12, 15)}},  {"EDIT.ZIP", {777, Day(1994, 3, 1)}},
};

struct ListingForm {
  const char* what;
  std::vector<std::string> lines;
  // Empty when the finder is expected to refuse.
  std::optional<int> count;
  // Judged lines that fit the count or, on a refusal, the best candidate.
  int64_t agreeing;
  // Lines that say something about the count: 3 of the 5 in the form with headers.
  int64_t judged;
};

TEST(FieldCountFinder, FindsTheCountOfEachListingForm) {
  // The expected counts include the name, so name, date, time, PM, size and Bytes make 6. One
  // stray token is outvoted, 10 lines of 11 still giving 3, while an even split of 2 against 2 is
  // refused.
  const ListingForm forms[] = {
      {"the name alone",
       {"GAME.ZIP A game", "TOOL.ZIP The tool", "DOOM.ZIP 1000 levels", "EDIT.ZIP 3D editor"},
       1,
       4,
       4},
      {"YYMMDD",
       {"game.zip 950102 A game", "doom.zip 930914 Doom", "tool.zip 101215 2 tools"},
       2,
       3,
       3},
      {"size and date",
       {"GAME.ZIP 12345 01-02-95 A game", "TOOL.ZIP 11258 12-15-10 The tool",
        "EDIT.ZIP 777 03-01-94 2 editors"},
       3,
       3,
       3},
      {"date, time with PM, size and Bytes; the description on continuation lines",
       {"2all.zip 12/15/2010 06:34 PM 11258 Bytes All in one",
        "tool.zip 12/15/2010 06:34 PM "
        "11258 Bytes"},
       6,
       2,
       2},
      {"sizes with separators and suffixes",
       {"GAME.ZIP 12,345 01-02-95 A game", "DOOM.ZIP 2.4M 09-14-93 Doom",
        "TOOL.ZIP 11K 12-15-10 The tool", "EDIT.ZIP 1KB 03-01-94 Edit"},
       3,
       4,
       4},
      {"the other dates",
       {"GAME.ZIP 01-02-1995 A game", "DOOM.ZIP 1993-09-14 Doom", "TOOL.ZIP 15.12.10 Tool",
        "EDIT.ZIP 03/01/94 Edit"},
       2,
       4,
       4},
      {"dates with times, with and without am or pm",
       {"GAME.ZIP 01-02-95 10:20 A game", "DOOM.ZIP 09-14-93 6:34p Doom",
        "TOOL.ZIP 12-15-10 18:01:59 Tool", "EDIT.ZIP 03-01-94 07:00am Edit"},
       3,
       4,
       4},
      {"download counters",
       {"GAME.ZIP [3] 12345 A game", "DOOM.ZIP (12) 2400000 Doom", "TOOL.ZIP [0] 11258 Tool"},
       3,
       3,
       3},
      {"headers, one with a leading blank, and lines that name no file",
       {"   *** GAMES ***   CD-ROM collection", "Files of the games area", "GAME.ZIP 12345 A game",
        "TOOL.ZIP 11258 A tool", "EDIT.ZIP 777 Edit"},
       2,
       3,
       3},
      {"sizes that are not the files' own, on every line",
       {"GAME.ZIP 500 A game", "TOOL.ZIP 600 A tool", "EDIT.ZIP 700 Edit"},
       2,
       3,
       3},
      {"a stray token on one line of eleven",
       {"GAME.ZIP 12345 01-02-95 A", "GAME.ZIP 12345 01-02-95 B", "GAME.ZIP 12345 01-02-95 C",
        "GAME.ZIP 12345 01-02-95 D", "GAME.ZIP 12345 01-02-95 E", "GAME.ZIP 12345 01-02-95 F",
        "GAME.ZIP 12345 01-02-95 G", "GAME.ZIP 12345 01-02-95 H", "GAME.ZIP 12345 01-02-95 I",
        "GAME.ZIP 12345 01-02-95 J", "GAME.ZIP 12345 01-02-95 [3] K"},
       3,
       10,
       11},
      {"a name alone tells nothing, fields alone their least count",
       {"GAME.ZIP", "TOOL.ZIP 11258 12-15-10", "EDIT.ZIP 777 03-01-94 Edit"},
       3,
       2,
       2},
      {"too few judged lines, none telling alone",
       {"Our games", "GAME.ZIP 2 player game", "TOOL.ZIP 10 tools"},
       std::nullopt,
       2,
       2},
      {"two forms mixed",
       {"GAME.ZIP 12345 01-02-95 A game", "TOOL.ZIP 11258 12-15-10 The tool", "DOOM.ZIP Doom",
        "EDIT.ZIP Edit"},
       std::nullopt,
       2,
       4},
      {"no line names a file of the area",
       {"OTHER.ZIP 12345 01-02-95 Other", " indented"},
       std::nullopt,
       0,
       0},
      {"fields before the sixth end no count",
       {"GAME.ZIP 1 2 3 4 5 6 [7] Game"},
       std::nullopt,
       0,
       1},
  };
  for (const ListingForm& form : forms) {
    const FieldCountFinding finding = FindFieldsBeforeDescription(form.lines, AreaOf(kArea));
    EXPECT_EQ(finding.count, form.count) << form.what;
    EXPECT_EQ(finding.agreeing, form.agreeing) << form.what;
    EXPECT_EQ(finding.judged, form.judged) << form.what;
    // Candidates are expected only from a refusal that has some: best stays empty when a count is
    // found or when no line agrees on one.
    EXPECT_EQ(finding.best.empty(), form.count.has_value() || form.agreeing == 0) << form.what;
  }
}

// Count 1 fits three lines: the two with no fields and the first, whose "2" may begin the
// description. Count 3 fits the two lines with size and date. Three of five do not settle it.
TEST(FieldCountFinder, ARefusalNamesTheTwoBestCountsWithASampleLineEach) {
  const FieldCountFinding finding = FindFieldsBeforeDescription(
      {"DOOM.ZIP 2 player Doom", "GAME.ZIP 12345 01-02-95 A game",
       "TOOL.ZIP 11258 12-15-10 The tool", "DOOM.ZIP Doom", "EDIT.ZIP Edit"},
      AreaOf(kArea));
  ASSERT_FALSE(finding.count);
  // Asserted, not just expected, because the lines below index both entries.
  ASSERT_EQ(finding.best.size(), 2u);
  EXPECT_EQ(finding.best[0].count, 1);
  EXPECT_EQ(finding.best[0].agreeing, 3);
  EXPECT_EQ(finding.best[0].sample_line, "DOOM.ZIP Doom");  // a line only 1 fits
  EXPECT_EQ(finding.best[1].count, 3);
  EXPECT_EQ(finding.best[1].agreeing, 2);
  EXPECT_EQ(finding.best[1].sample_line, "GAME.ZIP 12345 01-02-95 A game");
}

TEST(FieldCountFinder, TheFilesOwnSizeIsAFieldAndAnotherNumberMayBeginTheDescription) {
  // FONTS.ZIP is 1000 bytes long: its 1000 is its size. EDIT.ZIP is not, so 1000 begins its
  // description, and the two lines that tell alone make it 1.
  const FieldCountFinding own_size =
      FindFieldsBeforeDescription({"FONTS.ZIP 1000 Fonts", "GAME.ZIP 12345 A game"}, AreaOf(kArea));
  EXPECT_EQ(own_size.count, 2);
  const FieldCountFinding description = FindFieldsBeforeDescription(
      {"EDIT.ZIP 1000 fonts", "GAME.ZIP A game", "TOOL.ZIP The tool"}, AreaOf(kArea));
  EXPECT_EQ(description.count, 1);
  EXPECT_EQ(description.agreeing, 3);
}

TEST(FieldCountFinder, BlanksPartWordsAsTheDescriptionSplitterParts) {
  // Runs of blanks part two words; a tab is part of a word.
  EXPECT_EQ(
      FindFieldsBeforeDescription({"GAME.ZIP   12345    01-02-95   Game"}, AreaOf(kArea)).count, 3);
  // With no blank between them, the name, the tab and the number are one word, which names no file
  // of the area; the line is therefore not judged.
  EXPECT_EQ(FindFieldsBeforeDescription({"GAME.ZIP\t12345 Game"}, AreaOf(kArea)).judged, 0);
}

}  // namespace
}  // namespace loftwick
