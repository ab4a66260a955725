/*
 * Runs the description reader over archives built in memory and served by an in-memory file
 * system. The fixture stores the bytes under one fixed path, clears the call log and reads, so
 * that a test can check both the description and what the reading cost. Tests that hold for
 * several formats are parameterized; the others cover ZIP encryption, limits on work, input that
 * is no archive, and the ranking of file names. Limit tests mostly read the same archive again
 * with default limits, to show that the limit alone made the difference.
 */
#include "archive/archive_description.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "archive/description_entry.h"
#include "archive/test_archives.h"
#include "support/memory_file_system.h"

namespace loftwick {
namespace {

using Kind = ArchiveDescription::Kind;

constexpr char kPath[] = "C:\\CD\\GAME.ARC";
// The first and last lines consist of box-drawing bytes between 0xB0 and 0xDF, so cleaning drops
// them as ornament. The two lines between are trimmed and joined with one blank, which gives
// kDizText.
const std::string kDiz =
    "\xC9\xCD\xCD\xBB\r\nCool Game v1.0\r\n  Shoot them all!\r\n\xC8\xCD\xCD\xBC\r\n";
const std::string kDizText = "Cool Game v1.0 Shoot them all!";
const ArchiveMember kReadme{"README.TXT", "Read me first.\r\n"};
const ArchiveMember kGame{"GAME.EXE", std::string(3000, 'M')};

class ArchiveDescriptionTest : public testing::Test {
 protected:
  // The log is cleared after the file is added, so BytesAsked and the log checks see only the
  // calls of the latest read. Tests that call this more than once rely on AddFile replacing what
  // is at kPath.
  ArchiveDescription ReadArchive(const std::string& bytes, ArchiveLimits limits = {}) {
    disk_.AddFile(kPath, bytes);
    disk_.ClearLog();
    ArchiveDescriptionReader reader(disk_, limits);
    return reader.Read(kPath);
  }
  // What the reads asked for, from the file system's log ("read PATH 4096@0").
  size_t BytesAsked() const {
    // Sums the sizes requested, not the bytes delivered. The size stands between the last blank
    // and the '@' after it, so a blank in the path does no harm: "read C:\CD\GAME.ARC 4096@0" adds
    // 4096.
    size_t asked = 0;
    for (const std::string& line : disk_.log()) {
      if (line.rfind("read ", 0) != 0) continue;
      const size_t size_at = line.rfind(' ') + 1;
      asked += std::stoul(line.substr(size_at, line.find('@', size_at) - size_at));
    }
    return asked;
  }

  MemoryFileSystem disk_;
};

void ExpectFound(const ArchiveDescription& description, const std::string& text) {
  EXPECT_EQ(description.kind, Kind::kFound);
  EXPECT_EQ(description.text, text);
}

// Also fails for kFormatNotRead, which has an empty text too.
void ExpectNone(const ArchiveDescription& description) {
  EXPECT_EQ(description.kind, Kind::kNone);
  EXPECT_EQ(description.text, "");
}

// Every format the library reads, with the description file among others.
class EveryFormatTest : public ArchiveDescriptionTest,
                        public testing::WithParamInterface<TestArchiveFormat> {};

TEST_P(EveryFormatTest, DizFoundAmongOtherMembers) {
  ExpectFound(ReadArchive(MakeArchive(GetParam(), {kReadme, {"FILE_ID.DIZ", kDiz}, kGame})),
              kDizText);
}

TEST_P(EveryFormatTest, DizRankedAboveSdiAndAns) {
  ExpectFound(
      ReadArchive(MakeArchive(
          GetParam(), {{"FILE_ID.ANS", "ans"}, {"DESC.SDI", "sdi"}, {"FILE_ID.DIZ", "diz"}})),
      "diz");
}

TEST_P(EveryFormatTest, SdiTakenWithoutDiz) {
  ExpectFound(ReadArchive(MakeArchive(GetParam(), {{"FILE_ID.ANS", "ans"}, {"desc.sdi", "sdi"}})),
              "sdi");
}

// The clear-screen and colour sequences vanish, while the cursor move ESC[3C becomes the blank
// between the two words. The text ends at the 0x1A byte. The SAUCE record is 7 + 121 = 128 bytes
// long, and the zero at offset 104 says that no comment lines stand before it.
TEST_P(EveryFormatTest, AnsiArtCleaned) {
  const std::string art = "\x1B[2J\x1B[1;36mNeon\x1B[3CDemo\x1B[0m\r\n\x1A";
  std::string sauce = "SAUCE00" + std::string(121, ' ');
  sauce[104] = 0;
  ExpectFound(ReadArchive(MakeArchive(GetParam(), {kGame, {"File_Id.Ans", art + sauce}})),
              "Neon Demo");
}

TEST_P(EveryFormatTest, NoDescriptionFile) {
  ExpectNone(ReadArchive(MakeArchive(GetParam(), {kReadme, kGame})));
}

TEST_P(EveryFormatTest, DizInASubdirectoryIsNotTheArchives) {
  ExpectNone(ReadArchive(
      MakeArchive(GetParam(), {{"DOCS/FILE_ID.DIZ", "nested"}, {"../FILE_ID.DIZ", "up"}, kGame})));
}

// Blanks and line ends alone clean to an empty text, which the choice of the best rank passes
// over.
TEST_P(EveryFormatTest, EmptyDizFallsBackToSdi) {
  ExpectFound(
      ReadArchive(MakeArchive(GetParam(), {{"FILE_ID.DIZ", "\r\n \r\n"}, {"DESC.SDI", "s"}})), "s");
}

TEST_P(EveryFormatTest, LongDizGivesItsFirst255Characters) {
  std::string forty_lines;
  for (int i = 0; i < 40; ++i) forty_lines += "Line " + std::to_string(i) + " of forty\r\n";
  const ArchiveDescription description =
      ReadArchive(MakeArchive(GetParam(), {{"FILE_ID.DIZ", forty_lines}}));
  EXPECT_EQ(description.kind, Kind::kFound);
  EXPECT_EQ(description.text.size(), 255u);
  EXPECT_EQ(description.text.substr(0, 31), "Line 0 of forty Line 1 of forty");
}

TEST_P(EveryFormatTest, DizOfOneMebibyteReadOnlyInPart) {
  std::string huge = "Huge Demo\r\n";
  while (huge.size() < (size_t{1} << 20)) huge += std::string(70, 'x') + "\r\n";
  huge += "the last line";
  const ArchiveDescription description =
      ReadArchive(MakeArchive(GetParam(), {{"FILE_ID.DIZ", huge}}));
  EXPECT_EQ(description.kind, Kind::kFound);
  EXPECT_EQ(description.text.substr(0, 12), "Huge Demo xx");
  EXPECT_EQ(description.text.find("last"), std::string::npos);
}

// Tries the lengths 0, 97, 194 and so on. A cut may still leave the description entry readable, so
// kFound is allowed, but only with the complete text; a shortened one must not come out.
TEST_P(EveryFormatTest, EveryCutOfTheArchiveIsSafe) {
  const std::string whole = MakeArchive(GetParam(), {kReadme, kGame, {"FILE_ID.DIZ", kDiz}});
  for (size_t size = 0; size < whole.size(); size += 97) {
    const ArchiveDescription description = ReadArchive(whole.substr(0, size));
    EXPECT_NE(description.kind, Kind::kFormatNotRead);
    if (description.kind == Kind::kFound) {
      EXPECT_EQ(description.text, kDizText) << size;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, EveryFormatTest,
                         testing::Values(TestArchiveFormat::kZip, TestArchiveFormat::kSevenZip,
                                         TestArchiveFormat::kTar, TestArchiveFormat::kTarGz,
                                         TestArchiveFormat::kTarBz2, TestArchiveFormat::kLha),
                         [](const testing::TestParamInfo<TestArchiveFormat>& info) {
                           return FormatName(info.param);
                         });

// A ZIP ends with a 22-byte end record, through which the seeking reader finds the central
// directory. Losing 30 bytes takes that record away, although the description's own data is still
// there.
TEST_F(ArchiveDescriptionTest, TruncatedZipHasNone) {
  const std::string whole = MakeArchive(TestArchiveFormat::kZip, {{"FILE_ID.DIZ", kDiz}, kGame});
  ExpectNone(ReadArchive(whole.substr(0, whole.size() - 30)));
}

// The file is small enough to be read whole into memory, so the break shows up while the stream is
// unpacked and not as a failed file read.
TEST_F(ArchiveDescriptionTest, DizCutShortInATarGzHasNone) {
  const std::string whole =
      MakeArchive(TestArchiveFormat::kTarGz, {kReadme, {"FILE_ID.DIZ", std::string(40000, 'd')}});
  ExpectNone(ReadArchive(whole.substr(0, whole.size() / 2)));
}

struct EncryptionCase {
  const char* what;
  bool aes;
};

class EncryptedZipTest : public ArchiveDescriptionTest,
                         public testing::WithParamInterface<EncryptionCase> {};

// ZIP encryption leaves member names readable, so the entry can still be recognised by name; its
// data cannot be unpacked because the reader supplies no passphrase.
TEST_P(EncryptedZipTest, HasNone) {
  TestArchiveOptions options;
  options.passphrase = "secret";
  options.aes = GetParam().aes;
  ExpectNone(ReadArchive(MakeArchive(TestArchiveFormat::kZip, {{"FILE_ID.DIZ", kDiz}}, options)));
}

INSTANTIATE_TEST_SUITE_P(Kinds, EncryptedZipTest,
                         testing::Values(EncryptionCase{"Traditional", false},
                                         EncryptionCase{"Aes256", true}),
                         [](const testing::TestParamInfo<EncryptionCase>& info) {
                           return info.param.what;
                         });

TEST_F(ArchiveDescriptionTest, ZipDirectoryReadFromItsEnd) {
  // The members before the description are passed over by seeking: only the start, the
  // central directory at the end and the description itself are read.
  std::vector<ArchiveMember> members;
  for (int i = 0; i < 8; ++i) {
    std::string noise(1 << 20, '\0');
    for (size_t k = 0; k < noise.size(); ++k) noise[k] = static_cast<char>((k * 7919 + i) >> 3);
    members.push_back({"DATA" + std::to_string(i) + ".BIN", noise});
  }
  members.push_back({"FILE_ID.DIZ", kDiz});
  // Storing without compression keeps the archive at a little over 8 MiB, so a fiftieth of it is
  // about 168 KB. Reading through even one of the 1 MiB members would break the bound.
  TestArchiveOptions stored;
  stored.stored = true;
  const std::string archive = MakeArchive(TestArchiveFormat::kZip, members, stored);
  ExpectFound(ReadArchive(archive), kDizText);
  EXPECT_LT(BytesAsked(), archive.size() / 50);
}

TEST_F(ArchiveDescriptionTest, ZipBombDizReadOnlyTo64KiB) {
  // 200 MiB of one line that packs to about 200 KiB: the description comes from its start,
  // and less than half of the packed bytes is read.
  const std::string bomb(size_t{200} << 20, 'A');
  // The packed file is above the 64 KiB up to which archives are read whole, so it is read in
  // blocks and the reading can stop early. The default max_description_bytes ends it after 64 KiB
  // of unpacked text, of which cleaning keeps 255 characters.
  const std::string archive = MakeArchive(TestArchiveFormat::kZip, {{"FILE_ID.DIZ", bomb}});
  const ArchiveDescription description = ReadArchive(archive);
  ExpectFound(description, std::string(255, 'A'));
  EXPECT_LT(BytesAsked(), archive.size() / 2);
}

// Formats where the members before the description are unpacked to reach it: a compressed
// tar's stream, a solid 7z's block.
class UnpackingLimitTest : public ArchiveDescriptionTest,
                           public testing::WithParamInterface<TestArchiveFormat> {};

// The 8 MiB member in front must be unpacked to get to the description, which exceeds the 1 MiB
// allowed here but not the default 256 MiB.
TEST_P(UnpackingLimitTest, StopsTheLook) {
  ArchiveLimits limits;
  limits.max_unpacked_bytes = 1 << 20;
  const std::string archive =
      MakeArchive(GetParam(), {{"ZEROS.BIN", std::string(8 << 20, '\0')}, {"FILE_ID.DIZ", kDiz}});
  ExpectNone(ReadArchive(archive, limits));
  ExpectFound(ReadArchive(archive), kDizText);
}

TEST_P(UnpackingLimitTest, CountsTheRestOfALargeLowerRankedFile) {
  ArchiveLimits limits;
  limits.max_unpacked_bytes = 1 << 20;
  // The trailing blanks are trimmed, so the text is just "Found first". Only the start of this
  // entry is taken into memory, but moving on to the DIZ unpacks the rest of its 8 MiB, and that
  // counts against the limit.
  const std::string sdi = "Found first\r\n" + std::string(8 << 20, ' ');
  const std::string archive = MakeArchive(GetParam(), {{"DESC.SDI", sdi}, {"FILE_ID.DIZ", kDiz}});
  // The look ends at the limit with the lower-ranked text it has.
  ExpectFound(ReadArchive(archive, limits), "Found first");
  ExpectFound(ReadArchive(archive), kDizText);
}

INSTANTIATE_TEST_SUITE_P(Formats, UnpackingLimitTest,
                         testing::Values(TestArchiveFormat::kTarGz, TestArchiveFormat::kTarBz2,
                                         TestArchiveFormat::kSevenZip),
                         [](const testing::TestParamInfo<TestArchiveFormat>& info) {
                           return FormatName(info.param);
                         });

// In an uncompressed tar the 4 MiB member is skipped with a seek. A sixteenth of the archive is
// about 256 KiB, so reading through the member would fail the test.
TEST_F(ArchiveDescriptionTest, TarMembersPassedOverBySeeking) {
  const std::string archive = MakeArchive(
      TestArchiveFormat::kTar, {{"NOISE.BIN", std::string(4 << 20, 'n')}, {"FILE_ID.DIZ", kDiz}});
  ExpectFound(ReadArchive(archive), kDizText);
  EXPECT_LT(BytesAsked(), archive.size() / 16);
}

TEST_F(ArchiveDescriptionTest, BytesReadWithinTheLimit) {
  ArchiveLimits limits;
  // An archive larger than this limit is read in blocks even when it is small. The limit is
  // checked before each block, so the first one of 4 KiB is still read, and the next request is
  // refused.
  limits.max_bytes_read = 1000;
  const std::string archive = MakeArchive(
      TestArchiveFormat::kTarGz, {{"NOISE.BIN", std::string(4 << 20, 'n')}, {"FILE_ID.DIZ", kDiz}});
  ExpectNone(ReadArchive(archive, limits));
  ExpectFound(ReadArchive(archive), kDizText);
}

TEST_F(ArchiveDescriptionTest, EntriesLookedAtWithinTheLimit) {
  ArchiveLimits limits;
  limits.max_entries = 50;
  std::vector<ArchiveMember> members;
  // Entries with other names count too: the description is the 61st entry, beyond the 50 allowed
  // here but well within the default 10000.
  for (int i = 0; i < 60; ++i) members.push_back({"F" + std::to_string(i) + ".TXT", "x"});
  members.push_back({"FILE_ID.DIZ", kDiz});
  const std::string archive = MakeArchive(TestArchiveFormat::kZip, members);
  ExpectNone(ReadArchive(archive, limits));
  ExpectFound(ReadArchive(archive), kDizText);
}

TEST_F(ArchiveDescriptionTest, OnlyReadsThroughTheFileSystem) {
  ReadArchive(MakeArchive(TestArchiveFormat::kSevenZip, {kGame, {"FILE_ID.DIZ", kDiz}}));
  // Each log line begins with the name of the call, so a call of any other kind fails here. The
  // directory must also still hold just the one file.
  for (const std::string& line : disk_.log()) {
    const std::string call = line.substr(0, line.find(' '));
    EXPECT_TRUE(call == "open" || call == "seek" || call == "read" || call == "size" ||
                call == "close")
        << line;
  }
  EXPECT_EQ(disk_.Names("C:\\CD").size(), 1u);
}

// An input that yields no text, with the kind expected for it; `what` becomes part of the test's
// name.
struct NotAnArchiveCase {
  const char* what;
  std::string bytes;
  Kind kind;
};

class NotReadTest : public ArchiveDescriptionTest,
                    public testing::WithParamInterface<NotAnArchiveCase> {};

TEST_P(NotReadTest, GivesNoDescription) {
  const ArchiveDescription description = ReadArchive(GetParam().bytes);
  EXPECT_EQ(description.kind, GetParam().kind);
  EXPECT_EQ(description.text, "");
}

// The Arj bytes need their explicit length of 4, as the literal contains a zero byte that would
// otherwise end the string. The gzip case keeps only the 10-byte fixed header, with no data behind
// it. The last case is 4 + 18 = 22 bytes, a complete ZIP end record that lists no entries.
INSTANTIATE_TEST_SUITE_P(
    Cases, NotReadTest,
    testing::Values(
        NotAnArchiveCase{"Arj", std::string("\x60\xEA\x29\x00", 4) + std::string(60, 'a'),
                         Kind::kFormatNotRead},
        NotAnArchiveCase{"Text", "FILE_ID.DIZ\r\nThis is only text.\r\n", Kind::kNone},
        NotAnArchiveCase{"Empty", "", Kind::kNone},
        NotAnArchiveCase{"GzipOfNoArchive",
                         MakeArchive(TestArchiveFormat::kTarGz, {}).substr(0, 10), Kind::kNone},
        NotAnArchiveCase{"ZipSignatureOnly", "PK\x05\x06" + std::string(18, '\0'), Kind::kNone}),
    [](const testing::TestParamInfo<NotAnArchiveCase>& info) { return info.param.what; });

// The open fails, and the reader answers with the default description instead of an error.
TEST_F(ArchiveDescriptionTest, MissingFileHasNone) {
  ArchiveDescriptionReader reader(disk_);
  ExpectNone(reader.Read("C:\\CD\\NOSUCH.ZIP"));
}

// A lower rank is preferred, and -1 means the name is no description file. A single leading "./"
// is accepted, but not two. Either kind of slash marks a subdirectory, and a trailing blank is
// part of the name, so it prevents a match.
TEST(DescriptionRankTest, TopLevelNamesInAnyCase) {
  EXPECT_EQ(DescriptionRank("FILE_ID.DIZ"), 0);
  EXPECT_EQ(DescriptionRank("file_id.diz"), 0);
  EXPECT_EQ(DescriptionRank("./File_Id.Diz"), 0);
  EXPECT_EQ(DescriptionRank("DESC.SDI"), 1);
  EXPECT_EQ(DescriptionRank("FILE_ID.ANS"), 2);
  EXPECT_EQ(DescriptionRank("DOCS/FILE_ID.DIZ"), -1);
  EXPECT_EQ(DescriptionRank("DOCS\\FILE_ID.DIZ"), -1);
  EXPECT_EQ(DescriptionRank("/FILE_ID.DIZ"), -1);
  EXPECT_EQ(DescriptionRank("././FILE_ID.DIZ"), -1);
  EXPECT_EQ(DescriptionRank("FILE_ID.DIZ "), -1);
  EXPECT_EQ(DescriptionRank("FILE_ID.DI"), -1);
}

}  // namespace
}  // namespace loftwick
