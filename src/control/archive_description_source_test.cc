/*
 * Checks when a file's description comes from inside its archive and when the listing's own text
 * stands. A shared fixture fills a memory disk with three files and offers one listing source and
 * one archive reader, while each test builds the source under test itself, since the mode differs.
 * The parameterised cases compare the text and the taken count; the tests after them cover a long
 * text, a format that is not read, and the word count that tells whether a listing line holds a
 * description.
 */
#include "control/archive_description_source.h"

#include <gtest/gtest.h>

#include <string>

#include "archive/test_archives.h"
#include "support/memory_file_system.h"

namespace loftwick {
namespace {

constexpr char kArchive[] = "C:\\CD\\GAME.ZIP";
constexpr char kPlain[] = "C:\\CD\\PLAIN.ZIP";
constexpr char kArj[] = "C:\\CD\\OLD.ARJ";

class ArchiveDescriptionSourceTest : public testing::Test {
 protected:
  ArchiveDescriptionSourceTest() {
    disk_.AddFile(kArchive,
                  MakeArchive(TestArchiveFormat::kZip,
                              {{"FILE_ID.DIZ", "Cool Game v1.0\r\nShoot them all!\r\n"}}));
    disk_.AddFile(kPlain, MakeArchive(TestArchiveFormat::kZip, {{"README.TXT", "x"}}));
    // The length 4 is given because the last byte is zero: a string built from the literal alone
    // would stop there and hold three bytes.
    disk_.AddFile(kArj, std::string("\x60\xEA\x29\x00", 4) + std::string(60, 'a'));
  }

  // Must stay above reader_, which is built from it: members are initialised in the order of their
  // declaration.
  MemoryFileSystem disk_;
  ListingDescription listing_{2};
  ArchiveDescriptionReader reader_{disk_};
};

// The text in what becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores. The count in taken is that after a single Describe call, hence 0 or 1.
struct UseCase {
  const char* what;
  ArchiveDescriptions use;
  const char* entry_line;
  const char* path;
  const char* description;
  int64_t taken;
};

class DescribeTest : public ArchiveDescriptionSourceTest,
                     public testing::WithParamInterface<UseCase> {};

TEST_P(DescribeTest, TakesTheArchivesTextWhereItShould) {
  // The 2 must match the fixture's listing_{2}, so that both sources skip the same leading fields,
  // here name and date.
  ArchiveDescriptionSource source(2, GetParam().use, listing_, reader_);
  const DescriptionLines lines = source.Describe(GetParam().entry_line, GetParam().path);
  EXPECT_EQ(lines.description, GetParam().description);
  EXPECT_EQ(source.taken(), GetParam().taken);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DescribeTest,
    testing::Values(UseCase{"EmptyListingTextTakesTheDiz", ArchiveDescriptions::kWhenNoneGiven,
                            "GAME.ZIP 01/12/94", kArchive, "Cool Game v1.0 Shoot them all!", 1},
                    UseCase{"BlanksOnlyTakeTheDiz", ArchiveDescriptions::kWhenNoneGiven,
                            "GAME.ZIP 01/12/94    ", kArchive, "Cool Game v1.0 Shoot them all!", 1},
                    UseCase{"FewerFieldsThanAskedTakeTheDiz", ArchiveDescriptions::kWhenNoneGiven,
                            "GAME.ZIP ", kArchive, "Cool Game v1.0 Shoot them all!", 1},
                    UseCase{"ListingTextKept", ArchiveDescriptions::kWhenNoneGiven,
                            "GAME.ZIP 01/12/94 From the listing", kArchive, "From the listing", 0},
                    UseCase{"PreferTakesTheDizOverTheListing", ArchiveDescriptions::kAlways,
                            "GAME.ZIP 01/12/94 From the listing", kArchive,
                            "Cool Game v1.0 Shoot them all!", 1},
                    UseCase{"NoDizKeepsTheListingsText", ArchiveDescriptions::kAlways,
                            "PLAIN.ZIP 01/12/94 From the listing", kPlain, "From the listing", 0},
                    UseCase{"NoDizAndNoTextGivesNone", ArchiveDescriptions::kWhenNoneGiven,
                            "PLAIN.ZIP 01/12/94", kPlain, "", 0}),
    [](const testing::TestParamInfo<UseCase>& info) { return info.param.what; });

TEST_F(ArchiveDescriptionSourceTest, LongDizGoesThroughTheSameCuts) {
  std::string forty_lines;
  for (int i = 0; i < 40; ++i) forty_lines += "Line " + std::to_string(i) + " of forty\r\n";
  // Takes the place of the fixture's short archive at the same path, so it must come before
  // Describe.
  disk_.AddFile(kArchive, MakeArchive(TestArchiveFormat::kZip, {{"FILE_ID.DIZ", forty_lines}}));
  ArchiveDescriptionSource source(2, ArchiveDescriptions::kWhenNoneGiven, listing_, reader_);
  const DescriptionLines from_archive = source.Describe("GAME.ZIP 01/12/94", kArchive);
  // The cleaned text as the listing's text would give it.
  std::string joined;
  // Each line break is expected to become one blank. Ten lines of 16 characters and thirty of 17,
  // blanks included, make 670 in all, more than the short description holds.
  for (int i = 0; i < 40; ++i) joined += "Line " + std::to_string(i) + " of forty ";
  const DescriptionLines as_listing = SplitDescription("GAME.ZIP 01/12/94 " + joined, 2);
  EXPECT_EQ(from_archive.description, as_listing.description);
  // Shows that the text did overflow; without this, two empty extended parts would pass the next
  // comparison.
  EXPECT_EQ(from_archive.has_extended, true);
  EXPECT_EQ(from_archive.extended, as_listing.extended);
}

TEST_F(ArchiveDescriptionSourceTest, UnreadFormatsCounted) {
  ArchiveDescriptionSource source(2, ArchiveDescriptions::kWhenNoneGiven, listing_, reader_);
  EXPECT_EQ(source.Describe("OLD.ARJ 01/12/94", kArj).description, "");
  EXPECT_EQ(source.Describe("OLD.ARJ 01/12/94 Listed", kArj).description, "Listed");
  // Still 1 after two calls: the second line has its own text, so under kWhenNoneGiven its archive
  // is not asked.
  EXPECT_EQ(source.format_not_read(), 1);
  EXPECT_EQ(source.taken(), 0);
}

TEST(ListingGivesDescriptionTest, CountsTheWordsAfterTheFields) {
  EXPECT_FALSE(ListingGivesDescription("GAME.ZIP 01/12/94", 2));
  // A run of blanks parts two words just as one does, and blanks at the end add no word.
  EXPECT_FALSE(ListingGivesDescription("GAME.ZIP   01/12/94   ", 2));
  EXPECT_FALSE(ListingGivesDescription("GAME.ZIP", 2));
  EXPECT_TRUE(ListingGivesDescription("GAME.ZIP 01/12/94 x", 2));
  // With one leading field the second word already counts as description.
  EXPECT_TRUE(ListingGivesDescription("GAME.ZIP x", 1));
  EXPECT_FALSE(ListingGivesDescription("GAME.ZIP ", 1));
}

}  // namespace
}  // namespace loftwick
