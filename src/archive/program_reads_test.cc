// What the description reader reads of files that are no archive, of programs, and of
// archives appended to programs, counted through the file system's log; and where a
// program's header says its own bytes end.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "archive/archive_bytes.h"
#include "archive/archive_description.h"
#include "archive/archive_input.h"
#include "archive/library_reach.h"
#include "archive/program_image.h"
#include "archive/test_archives.h"
#include "platform/file_system.h"
#include "support/memory_file_system.h"

namespace loftwick {
namespace {

using Kind = ArchiveDescription::Kind;

constexpr char kPath[] = "C:\\CD\\SETUP.EXE";
const std::string kDiz = "Cool Game v1.0\r\n  Shoot them all!\r\n";
// What the reader makes of kDiz: the line break and the two blanks after it become one blank, and
// the line break at the end is dropped.
const std::string kDizText = "Cool Game v1.0 Shoot them all!";
constexpr size_t kKiB = 1024;

uint32_t Crc32(const std::string& bytes) {
  return static_cast<uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

// Overwrites `size` bytes of `bytes` in place, the lowest first, and drops what does not fit:
// 0x1234 with a size of 2 becomes 34 12. It does not grow the string, so `at + size` must lie
// within it.
void PutLe(std::string& bytes, size_t at, uint32_t value, int size) {
  for (int i = 0; i < size; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A DOS program whose header gives an image of `image` bytes, followed by `appended`.
std::string DosProgram(size_t image, const std::string& appended = "") {
  // The program comes to exactly `image` bytes, but the noise also fills its header, so the fields
  // that ReadProgramImage looks at have to be overwritten below. The last of them ends at byte 64,
  // so `image` must be at least that.
  std::string program = "MZ" + Noise(image - 2, 7);
  // An image of 4000 bytes gives 4000 % 512 = 416 here and 8 pages below, which DosImageEnd turns
  // back into 8 * 512 - (512 - 416) = 4000. One of 4096 gives 0 and 8, where 0 means that the last
  // page is full.
  PutLe(program, 2, image % 512, 2);          // bytes in the last page
  PutLe(program, 4, (image + 511) / 512, 2);  // pages
  PutLe(program, 0x18, 0x1C, 2);              // the relocations' offset: no second header
  // An offset below the DOS header's 64 bytes names no second header, so the page count decides.
  // Left as noise, this field could point anywhere in the file.
  PutLe(program, 0x3C, 0, 4);
  return program + appended;
}

// A Windows program of `image` bytes, its sections' bytes filling it after the headers,
// followed by `appended`.
std::string WindowsProgram(size_t image, const std::string& appended = "") {
  std::string program = "MZ" + Noise(image - 2, 7);
  // These two fields describe a DOS image of 3 * 512 - (512 - 0x90) = 1168 bytes, not `image`. A
  // reader that stopped at the DOS header would therefore give a wrong end, and the cases would
  // show it.
  PutLe(program, 2, 0x90, 2);
  PutLe(program, 4, 3, 2);
  PutLe(program, 0x18, 0x40, 2);
  PutLe(program, 0x3C, 0x80, 4);
  program.replace(0x80, 4, std::string("PE\0\0", 4));
  PutLe(program, 0x80 + 6, 2, 2);      // sections
  PutLe(program, 0x80 + 20, 0xE0, 2);  // size of the optional header
  // 128 + 24 + 224 = 376, where PeExtent looks for the section table. Its two entries of 40 bytes
  // end at 456, before the sections' bytes start at 0x400; `image` must be larger than that.
  const size_t table = 0x80 + 24 + 0xE0;
  const size_t first = 0x400;
  // With an image of 8192 bytes, half is 3584: the first section covers 1024 to 4608 and the
  // second 4608 to 8192. If the bytes do not divide evenly, the second section takes the odd one,
  // so that the sections still end at `image`.
  const size_t half = (image - first) / 2;
  for (size_t i = 0; i < 2; ++i) {
    // The length of 8 is given because the names are padded with NULs, at the first of which a
    // plain conversion to a string would stop. The table's entries would then shift.
    program.replace(table + i * 40, 8, std::string(i == 0 ? ".text\0\0\0" : ".data\0\0\0", 8));
    PutLe(program, table + i * 40 + 16, static_cast<uint32_t>(i == 0 ? half : image - first - half),
          4);
    PutLe(program, table + i * 40 + 20, static_cast<uint32_t>(first + i * half), 4);
  }
  return program + appended;
}

// Like its 7z and LHA counterparts below, it puts the description behind a member of noise, so
// that a reader has to get past the first member to find it.
std::string Zip() {
  return MakeArchive(TestArchiveFormat::kZip,
                     {{"GAME.EXE", Noise(3000, 3)}, {"FILE_ID.DIZ", kDiz}});
}

std::string SevenZip() {
  return MakeArchive(TestArchiveFormat::kSevenZip,
                     {{"GAME.EXE", Noise(3000, 3)}, {"FILE_ID.DIZ", kDiz}});
}

std::string Lha() {
  return MakeArchive(TestArchiveFormat::kLha,
                     {{"GAME.EXE", Noise(3000, 3)}, {"FILE_ID.DIZ", kDiz}});
}

// A RAR (version 4) archive of one stored member, built byte by byte, since no tool here
// writes RAR. Each block: CRC (the low 16 bits of the CRC-32 of the rest), type, flags,
// size, its fields; the marker first, then the archive's block (6 reserved bytes), the
// member's block (packed and unpacked size, system, CRC-32, time, version, method 0x30
// stored, name length, attributes, name; flag 0x8000: its data follow), the end block.
std::string RarBlock(uint8_t type, uint16_t flags, const std::string& fields) {
  // The part of the block that its CRC covers: type, flags, size and fields. The size counts the
  // two CRC bytes as well, hence 7 and not 5: the end block, which has no fields, gives 7, and the
  // member's block gives 7 + 25 + 11 = 43.
  std::string rest(5, '\0');
  rest[0] = static_cast<char>(type);
  PutLe(rest, 1, flags, 2);
  PutLe(rest, 3, static_cast<uint32_t>(7 + fields.size()), 2);
  rest += fields;
  std::string block(2, '\0');
  // The CRC is taken last, once the size and the fields are in place; a change to `rest` after
  // this would make the block's header invalid.
  PutLe(block, 0, Crc32(rest) & 0xFFFF, 2);
  return block + rest;
}

std::string Rar() {
  std::string member(25, '\0');
  // The packed and the unpacked size are equal because the member is stored. The packed size also
  // tells a reader how many bytes of data to pass over to reach the end block.
  PutLe(member, 0, static_cast<uint32_t>(kDiz.size()), 4);
  PutLe(member, 4, static_cast<uint32_t>(kDiz.size()), 4);
  PutLe(member, 9, Crc32(kDiz), 4);
  member[17] = 20;
  member[18] = 0x30;
  // The length of "FILE_ID.DIZ", which is appended to these 25 bytes below. Another name needs
  // another number here.
  PutLe(member, 19, 11, 2);
  PutLe(member, 21, 0x20, 4);
  return std::string("Rar!\x1A\x07\x00", 7) + RarBlock(0x73, 0, std::string(6, '\0')) +
         RarBlock(0x74, 0x8000, member + "FILE_ID.DIZ") + kDiz + RarBlock(0x7B, 0x4000, "");
}

struct FileCase {
  const char* what;
  // Called when the case runs, so that the files, some of a megabyte or more, are not all held in
  // memory with the table.
  std::function<std::string()> make;
  Kind kind;
  size_t most_read;  // bytes read, at most
};

// GoogleTest finds this by the type's namespace and prints the case's name in its messages;
// without it, it would print the raw bytes of the struct.
void PrintTo(const FileCase& file, std::ostream* out) {
  *out << file.what;
}

class ProgramReadsTest : public testing::TestWithParam<FileCase> {
 protected:
  ArchiveDescription ReadFile(const std::string& bytes) {
    disk_.AddFile(kPath, bytes);
    // Cleared after the file is added, so that BytesRead counts what the reader does from here on.
    disk_.ClearLog();
    ArchiveDescriptionReader reader(disk_);
    return reader.Read(kPath);
  }
  // The sum over the logged reads of the number before each '@'. A byte read twice counts twice,
  // so reading the same part again uses up a case's allowance too. It means something only after
  // ReadFile.
  size_t BytesRead() const {
    size_t read = 0;
    for (const std::string& one : disk_.ReadSpans()) {
      read += std::stoul(one.substr(0, one.find('@')));
    }
    return read;
  }

  MemoryFileSystem disk_;
};

// Checks the outcome along with the cost, since a reader that gave up early would stay within the
// limit too. The limit is an upper bound: reading less passes.
TEST_P(ProgramReadsTest, ReadsNoMoreThanTellingItNeeds) {
  const ArchiveDescription description = ReadFile(GetParam().make());
  EXPECT_EQ(description.kind, GetParam().kind);
  EXPECT_EQ(description.text, GetParam().kind == Kind::kFound ? kDizText : "");
  EXPECT_LE(BytesRead(), GetParam().most_read);
}

// The first bytes for the start of every format; in a file that does not start as a
// program with nothing appended, the last 16 KiB for a ZIP's end record after them.
constexpr size_t kStart = 512;
constexpr size_t kEndLook = 16 * kKiB;

// The limits show which way the reader went. A DOS program of 2 MiB with nothing appended may cost
// 512 bytes, which leaves no room for a look at its end. The ZIP after 30 KiB of program may cost
// 512 + 4096 = 4608 bytes, far less than reading through the program would. A limit larger than
// the file, as for the LHA after 1536 bytes, mainly leaves the outcome to be checked.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ProgramReadsTest,
    testing::Values(
        // Where nothing can be found: the headers, and the end of a file that may end as a
        // ZIP, no more.
        FileCase{"DosProgramWithNothingAppended", [] { return DosProgram(2048 * kKiB); },
                 Kind::kNone, kStart},
        FileCase{"SmallDosProgramWithNothingAppended", [] { return DosProgram(40 * kKiB); },
                 Kind::kNone, kStart},
        FileCase{"WindowsProgramWithNothingAppended", [] { return WindowsProgram(1024 * kKiB); },
                 Kind::kNone, kStart},
        FileCase{"DosProgramWithDataAppendedInTheRanges",
                 [] { return DosProgram(100 * kKiB, Noise(400 * kKiB, 9)); }, Kind::kNone,
                 kStart + kEndLook + 16 * kKiB},
        FileCase{"DosProgramWithDataAppendedPastEveryRange",
                 [] { return DosProgram(600 * kKiB, Noise(100 * kKiB, 9)); }, Kind::kNone,
                 kStart + kEndLook},
        FileCase{"WindowsProgramWithDataAppendedPastEveryRange",
                 [] { return WindowsProgram(700 * kKiB, Noise(100 * kKiB, 9)); }, Kind::kNone,
                 kStart + kEndLook},
        FileCase{"Picture", [] { return "GIF89a" + Noise(300 * kKiB, 7); }, Kind::kNone,
                 kStart + kEndLook},
        FileCase{"Text",
                 [] {
                   // Lines of 26 bytes until 120 KiB is reached: 4727 of them, 122902 bytes, so
                   // the file ends with a full line.
                   std::string text;
                   while (text.size() < 120 * kKiB) text += "A text file of the disc.\r\n";
                   return text;
                 },
                 Kind::kNone, kStart + kEndLook},
        FileCase{"WordDocument",
                 [] { return "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1" + Noise(1024 * kKiB, 7); },
                 Kind::kNone, kStart + kEndLook},
        // Archives appended to programs: each is found as before, and read from its own
        // start on, not through libarchive's search for it (which finds a 7z only from
        // 156 KiB on, an LHA only in the first 20 KiB).
        FileCase{"ZipAfterADosProgram", [] { return DosProgram(30 * kKiB, Zip()); }, Kind::kFound,
                 kStart + 4 * kKiB},
        FileCase{"ZipAfterAWindowsProgram", [] { return WindowsProgram(90 * kKiB, Zip()); },
                 Kind::kFound, kStart + 4 * kKiB},
        FileCase{"LhaAfterADosProgram", [] { return DosProgram(1536, Lha()); }, Kind::kFound,
                 64 * kKiB},
        FileCase{"SevenZipAfterASmallDosProgram", [] { return DosProgram(2048, SevenZip()); },
                 Kind::kFound, 64 * kKiB},
        FileCase{"RarAfterASmallDosProgram", [] { return DosProgram(30 * kKiB, Rar()); },
                 Kind::kFound, kStart + kAppendedStartSize},
        FileCase{"RarAfterADosProgramWithinRarsOwnSearch",
                 [] { return DosProgram(70 * kKiB, Rar()); }, Kind::kFound,
                 kStart + kAppendedStartSize},
        FileCase{"LhaAfterADosProgramPastLhasOwnSearch",
                 [] { return DosProgram(30 * kKiB, Lha()); }, Kind::kFound, 64 * kKiB},
        FileCase{"SevenZipAfterAWindowsProgram",
                 [] { return WindowsProgram(160 * kKiB, SevenZip()); }, Kind::kFound,
                 kStart + kAppendedStartSize + 4 * kKiB},
        FileCase{"SevenZipAfterAnElfProgram",
                 [] {
                   // The literal is split because a \x escape takes in every hex digit that
                   // follows it: unsplit, the E of ELF would become part of the number.
                   return "\x7F"
                          "ELF" +
                          Noise(200 * kKiB, 7) + SevenZip();
                 },
                 Kind::kFound, 1024 * kKiB},
        // Archives whose first member's name makes them look like something else.
        FileCase{"TarWhoseFirstNameStartsAsADosProgram",
                 [] {
                   // A tar header begins with the member's name, so the file starts with "MZ" and
                   // ReadProgramImage would call it a DOS program. The letters "TO" would then be
                   // the bytes used in the last page, 0x4F54 = 20308; that is not below 512, so
                   // the image would have no known end.
                   return MakeArchive(TestArchiveFormat::kTar,
                                      {{"MZTOOL.EXE", Noise(600, 5)}, {"FILE_ID.DIZ", kDiz}});
                 },
                 Kind::kFound, 64 * kKiB},
        FileCase{"TarWhoseFirstNameStartsAsAZip",
                 [] {
                   // The name gives the file the "PK" that a ZIP's local header starts with, but
                   // "Z2" follows in place of the bytes 3 and 4. A check of two letters alone
                   // would take this tar for a ZIP.
                   return MakeArchive(TestArchiveFormat::kTar,
                                      {{"PKZ204G.EXE", Noise(600, 5)}, {"FILE_ID.DIZ", kDiz}});
                 },
                 Kind::kFound, 64 * kKiB}),
    [](const testing::TestParamInfo<FileCase>& info) { return info.param.what; });

struct ImageCase {
  const char* what;
  std::function<std::string()> make;
  ProgramImage::Kind kind;
  // 0 stands for a header that does not tell, not for a program of no bytes.
  int64_t appended_from;
  int64_t resources_from = ProgramImage::kNoResources;
};

void PrintTo(const ImageCase& image, std::ostream* out) {
  *out << image.what;
}

class ProgramImageTest : public testing::TestWithParam<ImageCase> {};

TEST_P(ProgramImageTest, TellsWhereTheProgramsOwnBytesEnd) {
  MemoryFileSystem disk;
  disk.AddFile(kPath, GetParam().make());
  std::unique_ptr<File> file;
  ASSERT_TRUE(disk.Open(kPath, OpenMode::kReadOnly, &file).ok());
  int64_t size = 0;
  ASSERT_TRUE(file->Size(&size).ok());
  ArchiveBytes bytes(*file, size, int64_t{1} << 30);
  std::string_view head;
  // Four bytes are enough to tell "MZ" and the ELF signature; ReadProgramImage fetches the longer
  // headers itself.
  ASSERT_TRUE(bytes.View(0, std::min<size_t>(size, 4), &head));
  // `head` is a view obtained from `bytes`, and ReadProgramImage asks `bytes` for more views. The
  // copy keeps the four bytes independent of those calls.
  const ProgramImage image = ReadProgramImage(bytes, std::string(head));
  EXPECT_EQ(image.kind, GetParam().kind);
  EXPECT_EQ(image.appended_from, GetParam().appended_from);
  EXPECT_EQ(image.resources_from, GetParam().resources_from);
}

// Puts the letters of `kind` at 0x80 and points the DOS header there. The page count still
// describes the DOS image, so an expected end of 0 shows that ProgramExtent does not fall back on
// it for these kinds.
std::string WithSecondHeader(std::string program, const std::string& kind) {
  PutLe(program, 0x3C, 0x80, 4);
  program.replace(0x80, kind.size(), kind);
  return program;
}

// Each "appended" tail makes the file longer than the image, so that the header's answer differs
// from the file's size. The image of 4096 bytes cut to 3000 shows the opposite limit: an end past
// the file is brought back to its size. The Windows program cut at 0x190 = 400 keeps its PE header
// but loses part of the section table, which runs from 376 to 456, so its end is unknown.
INSTANTIATE_TEST_SUITE_P(
    Headers, ProgramImageTest,
    testing::Values(
        ImageCase{"DosImageOfWholePages", [] { return DosProgram(4096, "appended"); },
                  ProgramImage::Kind::kDos, 4096},
        ImageCase{"DosImageEndingInAPage", [] { return DosProgram(4000, "appended"); },
                  ProgramImage::Kind::kDos, 4000},
        ImageCase{"DosImageClaimingMoreThanTheFile",
                  [] { return DosProgram(4096).substr(0, 3000); }, ProgramImage::Kind::kDos, 3000},
        ImageCase{"DosHeaderOfNoPages",
                  [] {
                    std::string program = DosProgram(4096, "appended");
                    // With no pages DosImageEnd gives 0, though the bytes used in the last page
                    // are still valid.
                    PutLe(program, 4, 0, 2);
                    return program;
                  },
                  ProgramImage::Kind::kDos, 0},
        ImageCase{"DosHeaderCutShort", [] { return std::string("MZ\x10\x00\x02", 5); },
                  ProgramImage::Kind::kDos, 0},
        ImageCase{"WindowsSectionsEnd", [] { return WindowsProgram(8192, "appended"); },
                  ProgramImage::Kind::kDos, 8192},
        ImageCase{"WindowsResources",
                  [] {
                    std::string program = WindowsProgram(8192, "appended");
                    // Renames the second section, whose entry is at 376 + 40 = 416. Its bytes
                    // start at 1024 + 3584 = 4608, which is where the resources are expected; the
                    // end stays at 8192, since the name does not affect it.
                    program.replace(0x80 + 24 + 0xE0 + 40, 8, std::string(".rsrc\0\0\0", 8));
                    return program;
                  },
                  ProgramImage::Kind::kDos, 8192, 0x400 + (8192 - 0x400) / 2},
        ImageCase{"WindowsSectionTableCutShort",
                  [] { return WindowsProgram(8192).substr(0, 0x190); }, ProgramImage::Kind::kDos,
                  0},
        ImageCase{"Windows3Program",
                  [] { return WithSecondHeader(DosProgram(4096, "appended"), "NE"); },
                  ProgramImage::Kind::kDos, 0},
        ImageCase{"Os2Program", [] { return WithSecondHeader(DosProgram(4096, "appended"), "LX"); },
                  ProgramImage::Kind::kDos, 0},
        ImageCase{"ElfProgram",
                  [] {
                    return "\x7F"
                           "ELF" +
                           Noise(5000, 7);
                  },
                  ProgramImage::Kind::kElf, 0},
        ImageCase{"NoProgram", [] { return "GIF89a" + Noise(5000, 7); }, ProgramImage::Kind::kNone,
                  0}),
    [](const testing::TestParamInfo<ImageCase>& info) { return info.param.what; });

struct ReachCase {
  const char* what;
  // Filled in by position in the table below: kind, where the appended bytes begin, where the
  // resources begin. With the last left out there are no resources.
  ProgramImage program;
  std::string appended_start;
  LibraryFormats formats;
};

void PrintTo(const ReachCase& reach, std::ostream* out) {
  *out << reach.what;
}

class LibraryReachTest : public testing::TestWithParam<ReachCase> {};

TEST_P(LibraryReachTest, AsksForTheSearchWhereAnArchiveStartsPastTheProgram) {
  // Noise behind the "MZ", the same in every case, so that the expected formats depend on the
  // program's extent and the appended bytes alone.
  const std::string head = "MZ" + Noise(510, 7);
  EXPECT_EQ(FormatsThatCanFind(head, GetParam().program, GetParam().appended_start),
            GetParam().formats);
}

using Program = ProgramImage::Kind;
const LibraryFormats kAll = LibraryFormats::AllButZip();
const LibraryFormats kCabOnly = LibraryFormats::Only(LibraryFormats::kCab);
// Stands for a program's own data. The cases that expect no format need this noise to hold no
// archive's start, which a change of seed or size could upset.
const std::string kOwnData = Noise(kAppendedStartSize, 11);

// Position counts as much as content: the same RAR start asks for all formats at 1536 bytes and
// for none at 512 KiB. An end of 0 rules nothing out, so all are asked for. Resources bring in CAB
// alone, at 50 KiB but not at 200 KiB, and do so even where the appended data hold no archive.
INSTANTIATE_TEST_SUITE_P(
    Programs, LibraryReachTest,
    testing::Values(
        ReachCase{"NothingAppended", {Program::kDos, 2048 * kKiB}, "", {}},
        ReachCase{"DataOfItsOwnAppended", {Program::kDos, 1536}, kOwnData, {}},
        ReachCase{"RarAppended", {Program::kDos, 1536}, "Rar!\x1A\x07" + kOwnData, kAll},
        ReachCase{"SevenZipAfterSettings",
                  {Program::kDos, 200 * kKiB},
                  Noise(900, 7) + "7z\xBC\xAF\x27\x1C" + Noise(500, 7),
                  kAll},
        ReachCase{"CabAppended",
                  {Program::kDos, 30 * kKiB},
                  Noise(300, 7) + std::string("MSCF\0\0\0\0", 8),
                  kAll},
        ReachCase{"LhaAppended",
                  {Program::kDos, 1536},
                  std::string("\x21\x00-lh5-", 7) + Noise(50, 7),
                  kAll},
        ReachCase{"ArchiveAppendedPastTheSearches",
                  {Program::kDos, 512 * kKiB},
                  "Rar!\x1A\x07" + kOwnData,
                  {}},
        ReachCase{"HeaderTellsNothing", {Program::kDos, 0}, "", kAll},
        ReachCase{
            "ResourcesWithinTheSearchOfCab", {Program::kDos, 2048 * kKiB, 50 * kKiB}, "", kCabOnly},
        ReachCase{"DataAppendedAndResourcesWithinTheSearchOfCab",
                  {Program::kDos, 1536, 50 * kKiB},
                  kOwnData,
                  kCabOnly},
        ReachCase{"ResourcesPastTheSearchOfCab", {Program::kDos, 2048 * kKiB, 200 * kKiB}, "", {}}),
    [](const testing::TestParamInfo<ReachCase>& info) { return info.param.what; });

TEST(LibraryStartTest, FilesThatAreNoProgramAreAskedForByTheirStart) {
  const std::string tar =
      MakeArchive(TestArchiveFormat::kTar, {{"MZTOOL.EXE", "tool"}}).substr(0, 512);
  // The program passed in claims an end at 4096 and nothing is appended, which would ask for no
  // format; the valid tar header in `tar` has to outweigh it.
  EXPECT_EQ(FormatsThatCanFind(tar, {Program::kDos, 4096}, {}), LibraryFormats::AllButZip());
  EXPECT_EQ(FormatsThatCanFind("\x7F"
                               "ELF" +
                                   Noise(508, 7),
                               {Program::kElf, 0}, {}),
            LibraryFormats::AllButZip());
  // Lengths are given for the starts that contain NULs, which would otherwise be cut short at the
  // first one.
  for (const std::string& start :
       {std::string("Rar!\x1A\x07\x00", 7), std::string("Rar!\x1A\x07\x01\x00", 8),
        std::string("MSCF\0\0\0\0", 8), std::string("\x5D\x00\x00\x80\x00", 5),
        std::string("\x1F\x8B\x08\x00", 4), std::string("070707"),
        std::string("\x21\x00-lh5-", 7)}) {
    EXPECT_EQ(FormatsThatCanFind(start + Noise(400, 7), {}, {}), LibraryFormats::AllButZip())
        << start;
  }
  // These two guard against an answer that is the same for every file: neither a picture nor plain
  // letters may lead to a search.
  EXPECT_TRUE(FormatsThatCanFind("GIF89a" + Noise(506, 7), {}, {}).empty());
  EXPECT_TRUE(FormatsThatCanFind(std::string(512, 'A'), {}, {}).empty());
}

}  // namespace
}  // namespace loftwick
