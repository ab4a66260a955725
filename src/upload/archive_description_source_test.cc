/*
 * Runs ArchiveDescriptionSource over archives built in a memory file system, with a real reader
 * and a real listing source behind it. The fixture gives one archive with a description, one
 * without and one in a format that is not read. The table of cases checks which text wins and
 * whether it was counted; the later tests check the cutting of long texts, the count of unread
 * formats and the counting of words.
 */
#include "upload/archive_description_source.h"

#include <gtest/gtest.h>

#include <string>

#include "archive/description_cleaning.h"
#include "archive/test_archives.h"
#include "support/memory_file_system.h"

namespace loftwick {
namespace {

constexpr char kArchive[] = "C:\\CD\\GAME.ZIP";
constexpr char kPlain[] = "C:\\CD\\PLAIN.ZIP";
constexpr char kArj[] = "C:\\CD\\OLD.ARJ";

class ArchiveDescriptionSourceTest : public testing::Test {
 protected:
  // The body runs after the members are built, so the reader already refers to the disk when the
  // files are added.
  ArchiveDescriptionSourceTest() {
    disk_.AddFile(kArchive,
                  MakeArchive(TestArchiveFormat::kZip,
                              {{"FILE_ID.DIZ", "Cool Game v1.0\r\nShoot them all!\r\n"}}));
    disk_.AddFile(kPlain, MakeArchive(TestArchiveFormat::kZip, {{"README.TXT", "x"}}));
    // The length 4 is needed because the literal ends in a zero byte, at which a string made from
    // it without a length would stop.
    disk_.AddFile(kArj, std::string("\x60\xEA\x29\x00", 4) + std::string(60, 'a'));
  }

  MemoryFileSystem disk_;
  // The same 2 leading fields that the sources under test are given, so both split an entry line
  // at the same place.
  ListingDescription listing_{2};
  // Must stay below `disk_`, which it is built from.
  ArchiveDescriptionReader reader_{disk_};
};

// One call of Describe and its outcome. `what` becomes part of the test's name, so it may hold
// only letters, digits and underscores.
struct UseCase {
  const char* what;
  ArchiveDescriptions use;
  const char* entry_line;
  const char* path;
  const char* description;
  // 1 when the archive's text was used, 0 when the listing's was: each case makes a single call on
  // a new source.
  int64_t taken;
};

class DescribeTest : public ArchiveDescriptionSourceTest,
                     public testing::WithParamInterface<UseCase> {};

TEST_P(DescribeTest, TakesTheArchivesTextWhereItShould) {
  ArchiveDescriptionSource source(2, GetParam().use, listing_, reader_);
  const DescriptionLines lines = source.Describe(GetParam().entry_line, GetParam().path);
  EXPECT_EQ(lines.description, GetParam().description);
  EXPECT_EQ(source.taken(), GetParam().taken);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DescribeTest,
    testing::Values(UseCase{"EmptyListingTextTakesTheDiz", ArchiveDescriptions::kWhenNoneGiven,
                            "GAME.ZIP 01/12/94", kArchive, "Cool Game v1.0", 1},
                    UseCase{"BlanksOnlyTakeTheDiz", ArchiveDescriptions::kWhenNoneGiven,
                            "GAME.ZIP 01/12/94    ", kArchive, "Cool Game v1.0", 1},
                    UseCase{"FewerFieldsThanAskedTakeTheDiz", ArchiveDescriptions::kWhenNoneGiven,
                            "GAME.ZIP ", kArchive, "Cool Game v1.0", 1},
                    UseCase{"ListingTextKept", ArchiveDescriptions::kWhenNoneGiven,
                            "GAME.ZIP 01/12/94 From the listing", kArchive, "From the listing", 0},
                    UseCase{"PreferTakesTheDizOverTheListing", ArchiveDescriptions::kAlways,
                            "GAME.ZIP 01/12/94 From the listing", kArchive, "Cool Game v1.0", 1},
                    UseCase{"NoDizKeepsTheListingsText", ArchiveDescriptions::kAlways,
                            "PLAIN.ZIP 01/12/94 From the listing", kPlain, "From the listing", 0},
                    UseCase{"NoDizAndNoTextGivesNone", ArchiveDescriptions::kWhenNoneGiven,
                            "PLAIN.ZIP 01/12/94", kPlain, "", 0}),
    [](const testing::TestParamInfo<UseCase>& info) { return info.param.what; });

TEST_F(ArchiveDescriptionSourceTest, ADizKeepsItsLinesUpToWhatTheGenerationKeeps) {
  // The empty line after the 60 letters becomes the first long-description line, so from there on
  // "Line n" stands at index n - 1.
  std::string lines = std::string(60, 'T') + "\r\n\r\n";
  for (int i = 2; i < 120; ++i) lines += "  Line " + std::to_string(i) + "\r\n";
  lines += std::string(55, 'w') + "\r\n";
  // Takes the place of the fixture's archive at this path for the rest of the test.
  disk_.AddFile(kArchive, MakeArchive(TestArchiveFormat::kZip, {{"FILE_ID.DIZ", lines}}));
  for (const HostGeneration generation :
       {HostGeneration::kA, HostGeneration::kB, HostGeneration::kC}) {
    SCOPED_TRACE(GenerationLetter(generation));
    ArchiveDescriptionSource source(2, ArchiveDescriptions::kWhenNoneGiven, listing_, reader_,
                                    ArchiveLineLimitsFor(generation));
    const DescriptionLines d = source.Describe("GAME.ZIP 01/12/94", kArchive);
    EXPECT_EQ(d.description, std::string(50, 'T'));  // cut to 50
    EXPECT_TRUE(d.has_extended);
    // Written out here instead of taken from ArchiveLineLimitsFor, so that a changed limit makes
    // the test fail.
    const size_t kept = generation == HostGeneration::kC ? 99 : 9;
    ASSERT_EQ(d.as_written.size(), kept);
    EXPECT_EQ(d.as_written[0], " ");  // the blank line, as one blank
    EXPECT_EQ(d.as_written[1], "  Line 2");
    EXPECT_EQ(d.as_written[kept - 1], "  Line " + std::to_string(kept));
  }
  // The last line, past what any generation keeps, is cut to 50 where it is kept.
  const DescriptionLines all = LinesAsWritten(CleanDescriptionLines(lines), {50, 50, 200});
  // Room for 200 lines is more than the 120 there are, so the 55 letters of the last one are
  // reached and cut.
  EXPECT_EQ(all.as_written.back(), std::string(50, 'w'));
  // One line alone is the description, with no long description.
  const DescriptionLines one = LinesAsWritten({"Only"}, {});
  EXPECT_EQ(one.description, "Only");
  EXPECT_FALSE(one.has_extended);
  EXPECT_TRUE(one.as_written.empty());
}

TEST_F(ArchiveDescriptionSourceTest, UnreadFormatsCounted) {
  ArchiveDescriptionSource source(2, ArchiveDescriptions::kWhenNoneGiven, listing_, reader_);
  // Two words for 2 fields give no description, so the archive is asked, its format is counted as
  // not read, and the listing's empty text is returned.
  EXPECT_EQ(source.Describe("OLD.ARJ 01/12/94", kArj).description, "");
  // A third word means the listing describes the entry, so the archive is not asked and the count
  // stays at 1.
  EXPECT_EQ(source.Describe("OLD.ARJ 01/12/94 Listed", kArj).description, "Listed");
  EXPECT_EQ(source.format_not_read(), 1);
  EXPECT_EQ(source.taken(), 0);
}

TEST(ListingGivesDescriptionTest, CountsTheWordsAfterTheFields) {
  EXPECT_FALSE(ListingGivesDescription("GAME.ZIP 01/12/94", 2));
  // A run of blanks separates words once, and blanks at the end add no word.
  EXPECT_FALSE(ListingGivesDescription("GAME.ZIP   01/12/94   ", 2));
  EXPECT_FALSE(ListingGivesDescription("GAME.ZIP", 2));
  EXPECT_TRUE(ListingGivesDescription("GAME.ZIP 01/12/94 x", 2));
  // The number of fields decides: with 1 field the second word is already the description.
  EXPECT_TRUE(ListingGivesDescription("GAME.ZIP x", 1));
  EXPECT_FALSE(ListingGivesDescription("GAME.ZIP ", 1));
}

}  // namespace
}  // namespace loftwick
