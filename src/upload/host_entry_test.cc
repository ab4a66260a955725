/*
 * Checks the record builders against images assembled independently of the record classes, so that
 * a misplaced field, a wrong width or stray slack shows up as a differing byte. Expected makes the
 * image, BytesOf takes the bytes of the built record, and ExpectSameBytes compares them. The
 * remaining tests read single fields back, or check the choice of description lines, the owner's
 * name and the size limits at their edges.
 */
#include "upload/host_entry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace loftwick {
namespace {

// Expected records, written out byte by byte from the layout tables: zero bytes with the
// fields put at their offsets.
struct Expected {
  std::string bytes;

  // The size is that of the whole record: 148 or 124 for an entry, 459 for an extended
  // description.
  explicit Expected(size_t size) : bytes(size, '\0') {}
  // Strings are stored as a length byte followed by the characters, so "x" at 0 gives the bytes 01
  // 78. What follows the text stays zero, which makes the comparison cover the slack as well. The
  // text has to fit its field, as nothing here checks the width.
  Expected& Text(size_t offset, const std::string& text) {
    bytes[offset] = static_cast<char>(text.size());
    bytes.replace(offset + 1, text.size(), text);
    return *this;
  }
  // Integers are stored low byte first: 5492, which is hex 1574, becomes 74 15 in two bytes.
  Expected& Int(size_t offset, int64_t value, size_t width) {
    for (size_t i = 0; i < width; ++i) bytes[offset + i] = static_cast<char>(value >> (8 * i));
    return *this;
  }
};

template <typename Record>
std::string BytesOf(const Record& record) {
  return std::string(record.bytes.begin(), record.bytes.end());
}

// The sizes are compared first because the loop indexes both strings by the expected length. A
// failed ASSERT leaves this helper only, so the first differing offset is reported and the calling
// test goes on.
void ExpectSameBytes(const std::string& actual, const std::string& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    ASSERT_EQ(static_cast<uint8_t>(actual[i]), static_cast<uint8_t>(expected[i])) << "byte " << i;
  }
}

// The file points are left at their defaults; tests that depend on them set their own.
NewFileEntry Game(uint64_t size) {
  NewFileEntry entry;
  entry.found_name = "GAME.ZIP";
  entry.size = size;
  entry.description = "A game with sound";
  entry.uploader_number = 1;
  entry.uploader_name = "Jane Sysop";
  entry.date = {2000, 1, 15};
  return entry;
}

TEST(BuildEntryB, EveryFieldAsTheHostsLocalUploadFillsIt) {
  NewFileEntry entry = Game(1000);
  entry.points = {1, 0, 3};  // the switch on, no base size, a floor of 3
  // Downloads and the flags are not put in because they are zero, yet the comparison still covers
  // them. The day number counts 1 January 1985 as day 0: 15 years of 365 days, 3 leap days and 14
  // days of January make 5492.
  const std::string expected = Expected(148)
                                   .Text(0, "GAME    .ZIP")
                                   .Text(13, "A game with sound")
                                   .Int(74, 3, 2)    // points: 0 from the size, the floor 3
                                   .Int(78, 104, 1)  // 1000 mod 128
                                   .Int(79, 7, 2)    // 1000 div 128
                                   .Int(81, 1, 2)
                                   .Text(83, "JANE SYSOP")
                                   .Text(120, "01-15-2000")
                                   .Int(131, 5492, 2)
                                   .Int(133, 3, 4)
                                   .bytes;
  ExpectSameBytes(BytesOf(BuildEntryB(entry, 3)), expected);
}

TEST(BuildEntryB, SizesAtTheEdges) {
  // 8388607 is 65535 * 128 + 127, the last size the two fields hold exactly. One byte more would
  // need 65536 blocks, so Blocks stays at its cap and SizeMod starts again from 0.
  const struct {
    uint64_t size;
    uint16_t blocks;
    uint8_t size_mod;
  } cases[] = {
      {0, 0, 0},
      {127, 0, 127},
      {128, 1, 0},
      {256, 2, 0},
      {8388607, 65535, 127},
      {8388608, 65535, 0},
      {4294967295u, 65535, 127},
  };
  for (const auto& c : cases) {
    const host_b::FileEntryRecord r = BuildEntryB(Game(c.size), -1);
    EXPECT_EQ(r.Blocks(), c.blocks) << c.size;
    EXPECT_EQ(r.SizeMod(), c.size_mod) << c.size;
    EXPECT_EQ(r.ExtendedPointer(), -1);
  }
}

TEST(BuildEntryC, EveryFieldAsTheHostsLocalUploadFillsIt) {
  // The largest size the third generation takes, one byte below its limit.
  NewFileEntry entry = Game(2147483647);
  entry.found_name = "README";
  entry.uploader_number = 7;
  entry.uploader_name = std::string(30, 'a') + "bcdefghij";  // 39: cut to 36
  entry.date = {2026, 3, 16};
  entry.points = {1, 10, 0};
  // The date is in seconds since 1970: 20528 days of 86400 seconds, and one second more for
  // 00:00:01. The text at offset 10 is pointed to as 11, with its 8 bytes as the size.
  const std::string expected = Expected(124)
                                   .Text(0, "README  .   ")
                                   .Text(13, "A game with sound")
                                   .Int(64, 32767, 2)  // 2097151 kB / 10, capped
                                   .Int(70, 2147483647, 4)
                                   .Int(74, 7, 2)
                                   .Text(76, std::string(30, 'A') + "BCDEFG")
                                   .Int(113, 1773619201, 4)
                                   .Int(117, 11, 4)
                                   .Int(121, 8, 2)
                                   .bytes;
  ExpectSameBytes(BytesOf(BuildEntryC(entry, ExtTextPlaceAt(10, "12345678"))), expected);
}

TEST(BuildEntryC, NoLongDescription) {
  // The offset of 99 must leave no trace when there is no text.
  const host_c::FileEntryRecord r = BuildEntryC(Game(5), ExtTextPlaceAt(99, ""));
  EXPECT_EQ(r.TextPointer(), -1);
  EXPECT_EQ(r.TextSize(), 0);
}

TEST(FilePoints, FromTheRealSizeWithoutTheHostsWrap) {
  // 65536 kB is one more than 16 bits hold and would wrap to 0; counted from the real size, the
  // points stop at the cap of 32767 instead.
  NewFileEntry entry = Game(uint64_t{64} << 20);  // 64 MiB, 65536 kB
  entry.points = {1, 1, 0};
  EXPECT_EQ(BuildEntryB(entry, -1).FilePoints(), 32767);
  EXPECT_EQ(BuildEntryC(entry, {}).FilePoints(), 32767);
  // With the switch off, even the floor of 5 does not apply.
  entry.points = {2, 1, 5};  // only 1 is on
  EXPECT_EQ(BuildEntryB(entry, -1).FilePoints(), 0);
  entry.points = {1, 2, 0};
  // That is 10 kB and 1023 bytes; at 2 kB a point the result is 5.
  entry.size = 10 * 1024 + 1023;
  EXPECT_EQ(BuildEntryC(entry, {}).FilePoints(), 5);
}

TEST(BuildExtendedB, UpToNineLinesOnZeroBytes) {
  // Each line takes 51 bytes, a length byte and 50 characters, so the nine lines fill 459.
  const std::string expected =
      Expected(459).Text(0, "line one").Text(51, "two").Text(102, "three").Text(153, "four").bytes;
  ExpectSameBytes(BytesOf(BuildExtendedB({"line one", "two", "three", "four"})), expected);
  ExpectSameBytes(BytesOf(BuildExtendedB({"x"})), Expected(459).Text(0, "x").bytes);
  // An archive's description as written: nine lines fill the record, a tenth has no room.
  std::vector<std::string> ten;
  Expected nine(459);
  for (int k = 0; k < 10; ++k) {
    // The fifth line is a single blank, which must be stored as it is and must not end the
    // description.
    ten.push_back(k == 4 ? " " : "line " + std::to_string(k));
    if (k < 9) nine.Text(51 * k, ten.back());
  }
  ExpectSameBytes(BytesOf(BuildExtendedB(ten)), nine.bytes);
}

// The wrapped lines are filled in too, to show that they are passed over. Indentation and the
// blank line in the middle survive.
TEST(LongDescriptionLines, LinesAsWrittenAreTakenAsTheyStand) {
  DescriptionLines d;
  d.has_extended = true;
  d.extended = {"wrapped", "", "", ""};
  d.as_written = {"  an indented line", " ", "after a blank one"};
  EXPECT_EQ(LongDescriptionLines(d), d.as_written);
}

TEST(LongDescriptionLines, UpToTheFirstEmptyLine) {
  const auto split = [](bool has, std::array<std::string, 4> lines) {
    DescriptionLines d;
    d.has_extended = has;
    d.extended = std::move(lines);
    return d;
  };
  using Lines = std::vector<std::string>;
  // Without the extended flag the text "a" is ignored.
  EXPECT_EQ(LongDescriptionLines(split(false, {"a", "", "", ""})), Lines{});
  // "four" is dropped although it has text, because the empty line before it ends the description.
  EXPECT_EQ(LongDescriptionLines(split(true, {"  one", "two", "", "four"})), (Lines{"one", "two"}));
  EXPECT_EQ(LongDescriptionLines(split(true, {"", "two", "", ""})), Lines{});  // none at all
  // Three blanks count as empty once trimmed, so "two" is not reached.
  EXPECT_EQ(LongDescriptionLines(split(true, {"   ", "two", "", ""})), Lines{});
  EXPECT_EQ(LongDescriptionLines(split(true, {std::string(60, 'x'), "", "", ""})),
            (Lines{std::string(50, 'x')}));
}

TEST(OwnerNameOf, UpperCaseLettersCutTo36) {
  EXPECT_EQ(OwnerNameOf("Jane Sysop"), "JANE SYSOP");
  // The byte 84 stays as it is, while the letters around it and those after the digit change.
  EXPECT_EQ(OwnerNameOf("j\x84rg 2nd"), "J\x84RG 2ND");  // only ASCII letters change
  EXPECT_EQ(OwnerNameOf(std::string(40, 'n')), std::string(36, 'N'));
}

TEST(IsTooLargeFor, EachGenerationsLimit) {
  // Each pair of checks brackets a limit: one byte below it is accepted, the limit itself is
  // refused.
  const uint64_t four = uint64_t{1} << 32, two = uint64_t{1} << 31;
  EXPECT_FALSE(IsTooLargeFor(HostGeneration::kA, four - 1));
  EXPECT_TRUE(IsTooLargeFor(HostGeneration::kA, four));
  EXPECT_FALSE(IsTooLargeFor(HostGeneration::kB, four - 1));
  EXPECT_TRUE(IsTooLargeFor(HostGeneration::kB, four));
  EXPECT_FALSE(IsTooLargeFor(HostGeneration::kC, two - 1));
  EXPECT_TRUE(IsTooLargeFor(HostGeneration::kC, two));
}

}  // namespace
}  // namespace loftwick
