// The ZIP reader of the description: what it reads of an archive, counted through the
// file system's log, and what it makes of ZIP files built here byte by byte, field by
// field, without the reader's own layout constants.
#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "archive/archive_description.h"
#include "archive/test_archives.h"
#include "support/memory_file_system.h"

namespace loftwick {
namespace {

using Kind = ArchiveDescription::Kind;

constexpr char kPath[] = "C:\\CD\\GAME.ZIP";
const std::string kDiz = "Cool Game v1.0\r\n  Shoot them all!\r\n";
const std::string kDizText = "Cool Game v1.0 Shoot them all!";

void Le16(std::string& out, uint32_t value) {
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

void Le32(std::string& out, uint32_t value) {
  Le16(out, value & 0xFFFF);
  Le16(out, value >> 16);
}

void Le64(std::string& out, uint64_t value) {
  Le32(out, static_cast<uint32_t>(value));
  Le32(out, static_cast<uint32_t>(value >> 32));
}

uint32_t Crc(const std::string& bytes) {
  return static_cast<uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

// Raw deflate, as a ZIP entry holds it.
std::string Deflated(const std::string& text) {
  z_stream stream{};
  EXPECT_EQ(deflateInit2(&stream, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
  std::string out(deflateBound(&stream, text.size()), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  stream.avail_in = static_cast<uInt>(text.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

// A bzip2 stream of `text`, through libarchive's writer of raw data.
std::string Bzip2(const std::string& text) {
  std::string out;
  struct archive* a = archive_write_new();
  archive_write_set_format_raw(a);
  archive_write_add_filter_bzip2(a);
  archive_write_set_bytes_in_last_block(a, 1);
  archive_write_open(
      a, &out, nullptr,
      [](struct archive*, void* data, const void* buffer, size_t size) -> la_ssize_t {
        static_cast<std::string*>(data)->append(static_cast<const char*>(buffer), size);
        return static_cast<la_ssize_t>(size);
      },
      nullptr);
  struct archive_entry* entry = archive_entry_new();
  archive_entry_set_filetype(entry, AE_IFREG);
  archive_entry_set_size(entry, static_cast<la_int64_t>(text.size()));
  archive_write_header(a, entry);
  archive_write_data(a, text.data(), text.size());
  archive_entry_free(entry);
  archive_write_close(a);
  archive_write_free(a);
  return out;
}

struct HandEntry {
  std::string name;
  std::string unpacked;
  uint16_t method = 0;            // 0 stored, 8 deflated, 12 bzip2
  std::string local_name;         // the local header's name where it differs
  bool sizes_after_data = false;  // the local header's CRC and sizes 0 (flag 3)
  bool zip64 = false;             // sizes and offset in zip64 extra fields
  bool wrong_crc = false;
  uint32_t attributes = 0x20;      // MS-DOS: archive bit
  uint32_t packed_size_extra = 0;  // added to the packed size both headers give
};

struct HandZipOptions {
  std::string before;  // a self-extracting program's bytes
  std::string comment;
  bool zip64_end = false;  // a zip64 end record and its locator
  uint16_t disk = 0;
  uint32_t directory_size_extra = 0;  // added to the directory's size the end record gives
};

HandEntry Entry(std::string name, std::string unpacked, uint16_t method = 0) {
  HandEntry entry;
  entry.name = std::move(name);
  entry.unpacked = std::move(unpacked);
  entry.method = method;
  return entry;
}

std::string Packed(const HandEntry& entry) {
  if (entry.method == 8) return Deflated(entry.unpacked);
  if (entry.method == 12) return Bzip2(entry.unpacked);
  return entry.unpacked;
}

// The zip64 extra field: kind 1, size 24, unpacked size, packed size, header offset.
std::string Zip64Extra(uint64_t unpacked, uint64_t packed, uint64_t offset, bool with_offset) {
  std::string extra;
  Le16(extra, 1);
  Le16(extra, with_offset ? 24 : 16);
  Le64(extra, unpacked);
  Le64(extra, packed);
  if (with_offset) Le64(extra, offset);
  return extra;
}

// What both headers of an entry tell of its data: its CRC-32 and sizes, the 32-bit ones
// 0xFFFFFFFF where the zip64 extra field holds them.
struct HandSizes {
  uint32_t crc = 0;
  uint64_t packed_size = 0;
  uint32_t small_packed = 0;
  uint32_t small_unpacked = 0;
};

HandSizes SizesOf(const HandEntry& entry, const std::string& packed) {
  HandSizes sizes;
  sizes.crc = Crc(entry.unpacked) ^ (entry.wrong_crc ? 1u : 0u);
  sizes.packed_size = packed.size() + entry.packed_size_extra;
  sizes.small_packed = entry.zip64 ? 0xFFFFFFFF : static_cast<uint32_t>(sizes.packed_size);
  sizes.small_unpacked = entry.zip64 ? 0xFFFFFFFF : static_cast<uint32_t>(entry.unpacked.size());
  return sizes;
}

// The local header, its name and its extra fields.
std::string LocalHeader(const HandEntry& entry, const HandSizes& sizes) {
  const std::string local_name = entry.local_name.empty() ? entry.name : entry.local_name;
  const std::string local_extra =
      entry.zip64 ? Zip64Extra(entry.unpacked.size(), sizes.packed_size, 0, false) : "";
  std::string local = "PK\x03\x04";
  Le16(local, 20);                                                 // version needed
  Le16(local, entry.sizes_after_data ? 8 : 0);                     // flags
  Le16(local, entry.method);                                       // method
  Le32(local, 0);                                                  // time and date
  Le32(local, entry.sizes_after_data ? 0 : sizes.crc);             // CRC-32
  Le32(local, entry.sizes_after_data ? 0 : sizes.small_packed);    // packed size
  Le32(local, entry.sizes_after_data ? 0 : sizes.small_unpacked);  // unpacked size
  Le16(local, static_cast<uint32_t>(local_name.size()));           // name length
  Le16(local, static_cast<uint32_t>(local_extra.size()));          // extra length
  return local + local_name + local_extra;
}

// The central directory's header of an entry whose local header is at `offset`.
std::string CentralHeader(const HandEntry& entry, const HandSizes& sizes, uint64_t offset) {
  const std::string central_extra =
      entry.zip64 ? Zip64Extra(entry.unpacked.size(), sizes.packed_size, offset, true) : "";
  std::string central = "PK\x01\x02";
  Le16(central, 20);                                           // made by MS-DOS
  Le16(central, 20);                                           // version needed
  Le16(central, entry.sizes_after_data ? 8 : 0);               // flags
  Le16(central, entry.method);                                 // method
  Le32(central, 0);                                            // time and date
  Le32(central, sizes.crc);                                    // CRC-32
  Le32(central, sizes.small_packed);                           // packed size
  Le32(central, sizes.small_unpacked);                         // unpacked size
  Le16(central, static_cast<uint32_t>(entry.name.size()));     // name length
  Le16(central, static_cast<uint32_t>(central_extra.size()));  // extra length
  Le16(central, 0);                                            // comment length
  Le16(central, 0);                                            // disk
  Le16(central, 0);                                            // internal attributes
  Le32(central, entry.attributes);                             // external attributes
  Le32(central, entry.zip64 ? 0xFFFFFFFF : static_cast<uint32_t>(offset));
  return central + entry.name + central_extra;
}

// The zip64 end record, at `at` in the file, and its locator.
std::string Zip64EndRecords(uint64_t at, uint64_t entries, uint64_t directory_size,
                            uint64_t directory_offset) {
  std::string records = "PK\x06\x06";
  Le64(records, 44);                // size of the rest of the record
  Le16(records, 45);                // made by
  Le16(records, 45);                // needed
  Le32(records, 0);                 // this disk
  Le32(records, 0);                 // directory's disk
  Le64(records, entries);           // entries on this disk
  Le64(records, entries);           // entries
  Le64(records, directory_size);    // directory size
  Le64(records, directory_offset);  // directory offset
  records += "PK\x06\x07";
  Le32(records, 0);   // disk of the zip64 end record
  Le64(records, at);  // its offset
  Le32(records, 1);   // disks
  return records;
}

// The end record and the comment after it.
std::string EndRecord(uint64_t entries, uint64_t directory_size, uint64_t directory_offset,
                      const HandZipOptions& options) {
  std::string record = "PK\x05\x06";
  Le16(record, options.disk);  // this disk
  Le16(record, options.disk);  // directory's disk
  Le16(record, options.zip64_end ? 0xFFFF : static_cast<uint32_t>(entries));
  Le16(record, options.zip64_end ? 0xFFFF : static_cast<uint32_t>(entries));
  Le32(record, options.zip64_end
                   ? 0xFFFFFFFF
                   : static_cast<uint32_t>(directory_size + options.directory_size_extra));
  Le32(record, options.zip64_end ? 0xFFFFFFFF : static_cast<uint32_t>(directory_offset));
  Le16(record, static_cast<uint32_t>(options.comment.size()));
  return record + options.comment;
}

std::string HandZip(const std::vector<HandEntry>& entries, const HandZipOptions& options = {}) {
  std::string file = options.before;
  std::string central;
  for (const HandEntry& entry : entries) {
    const std::string packed = Packed(entry);
    const HandSizes sizes = SizesOf(entry, packed);
    const uint64_t offset = file.size() - options.before.size();
    file += LocalHeader(entry, sizes) + packed;
    central += CentralHeader(entry, sizes, offset);
  }
  const uint64_t directory_offset = file.size() - options.before.size();
  file += central;
  if (options.zip64_end) {
    file += Zip64EndRecords(file.size(), entries.size(), central.size(), directory_offset);
  }
  return file + EndRecord(entries.size(), central.size(), directory_offset, options);
}

class ZipReadTest : public testing::Test {
 protected:
  ArchiveDescription ReadArchive(const std::string& bytes) {
    disk_.AddFile(kPath, bytes);
    disk_.ClearLog();
    ArchiveDescriptionReader reader(disk_);
    return reader.Read(kPath);
  }
  // The reads of the archive, "SIZE@OFFSET" each, from the file system's log.
  std::vector<std::string> Reads() const { return disk_.ReadSpans(); }
  size_t BytesRead() const {
    size_t read = 0;
    for (const std::string& one : Reads()) read += std::stoul(one.substr(0, one.find('@')));
    return read;
  }

  MemoryFileSystem disk_;
};

std::string At(size_t size, size_t offset) {
  return std::to_string(size) + "@" + std::to_string(offset);
}

TEST_F(ZipReadTest, SmallArchiveReadWholeWithOneRead) {
  const std::string archive = MakeArchive(
      TestArchiveFormat::kZip, {{"GAME.EXE", std::string(2000, 'M')}, {"FILE_ID.DIZ", kDiz}});
  ASSERT_LE(archive.size(), 4096u);
  EXPECT_EQ(ReadArchive(archive).text, kDizText);
  EXPECT_EQ(Reads(), std::vector<std::string>{At(archive.size(), 0)});
}

TEST_F(ZipReadTest, LargeArchiveWithTheDescriptionLast) {
  // The start (for its format) and the last 2 KiB: the description's entry, the directory
  // and the end record.
  const std::string archive =
      HandZip({Entry("DISK.IMG", Noise(1 << 20, 12345)), Entry("FILE_ID.DIZ", kDiz, 8)});
  EXPECT_EQ(ReadArchive(archive).text, kDizText);
  EXPECT_EQ(Reads(), (std::vector<std::string>{At(32, 0), At(2048, archive.size() - 2048)}));
}

TEST_F(ZipReadTest, LargeArchiveWithTheDescriptionFirst) {
  // The start, the last 2 KiB with the directory, then the description's header and data
  // with one read.
  const std::string archive =
      HandZip({Entry("FILE_ID.DIZ", kDiz), Entry("DISK.IMG", Noise(1 << 20, 12345)),
               Entry("README.TXT", "Read me.\r\n"), Entry("GAME.EXE", Noise(3000, 12345), 8)});
  EXPECT_EQ(ReadArchive(archive).text, kDizText);
  const size_t entry = 30 + 11 + kDiz.size();
  EXPECT_EQ(Reads(), (std::vector<std::string>{At(32, 0), At(2048, archive.size() - 2048),
                                               At(entry - 32, 32)}));
}

TEST_F(ZipReadTest, ACommentPutsTheEndRecordFarFromTheEnd) {
  // The end record is looked for further back, 4 KiB at a time, each step reading only
  // the bytes not yet read.
  HandZipOptions options;
  options.comment = std::string(40000, 'c');
  const std::string archive =
      HandZip({Entry("DISK.IMG", Noise(1 << 20, 12345)), Entry("FILE_ID.DIZ", kDiz)}, options);
  EXPECT_EQ(ReadArchive(archive).text, kDizText);
  EXPECT_LE(BytesRead(), 32 + 40000 + 22 + 4096u);
  EXPECT_LE(Reads().size(), 12u);
}

TEST_F(ZipReadTest, AFileOfNoArchiveCostsLittle) {
  // A picture listed beside the archives: its start for its format, and its last 16 KiB
  // for the end record of a ZIP after a program's bytes.
  const std::string picture = "GIF89a" + Noise(1 << 20, 12345);
  EXPECT_EQ(ReadArchive(picture).kind, Kind::kNone);
  EXPECT_LE(BytesRead(), 32 + 16384 + 8192u);
}

TEST_F(ZipReadTest, LargeTarGzIsReadFromItsStartOnly) {
  // No ZIP end record is looked for in a file that starts as gzip: its stream is read
  // from the start up to the description, never at its end.
  std::vector<ArchiveMember> members = {{"FILE_ID.DIZ", kDiz}, {"DISK.IMG", Noise(1 << 20, 12345)}};
  const std::string archive = MakeArchive(TestArchiveFormat::kTarGz, members);
  EXPECT_EQ(ReadArchive(archive).text, kDizText);
  EXPECT_LT(BytesRead(), archive.size() / 8);
}

TEST_F(ZipReadTest, ATarEndingWithAZipIsReadAsATar) {
  // The tar's own top level has no description; the ZIP inside it is a member's.
  const std::string archive = MakeArchive(
      TestArchiveFormat::kTar,
      {{"README.TXT", "Read me.\r\n"}, {"INNER.ZIP", HandZip({Entry("FILE_ID.DIZ", kDiz)})}});
  EXPECT_EQ(ReadArchive(archive).kind, Kind::kNone);
}

struct HandCase {
  const char* what;
  std::vector<HandEntry> entries;
  HandZipOptions options;
  Kind kind;
};

class HandZipTest : public ZipReadTest, public testing::WithParamInterface<HandCase> {};

TEST_P(HandZipTest, GivesItsDescriptionOrNone) {
  const std::string padding = Noise(9000, 12345);  // past the size read whole
  std::vector<HandEntry> entries = GetParam().entries;
  entries.insert(entries.begin(), Entry("PROGRAM.EXE", padding));
  const ArchiveDescription description = ReadArchive(HandZip(entries, GetParam().options));
  EXPECT_EQ(description.kind, GetParam().kind);
  EXPECT_EQ(description.text, GetParam().kind == Kind::kFound ? kDizText : "");
}

HandEntry Diz() {
  return Entry("FILE_ID.DIZ", kDiz);
}

HandEntry With(HandEntry entry, void (*change)(HandEntry&)) {
  change(entry);
  return entry;
}

HandZipOptions Options(void (*change)(HandZipOptions&)) {
  HandZipOptions options;
  change(options);
  return options;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HandZipTest,
    testing::Values(
        HandCase{"Stored", {Diz()}, {}, Kind::kFound},
        HandCase{"Deflated", {With(Diz(), [](HandEntry& e) { e.method = 8; })}, {}, Kind::kFound},
        HandCase{"SizesAfterTheData",
                 {With(Diz(), [](HandEntry& e) { e.sizes_after_data = true, e.method = 8; })},
                 {},
                 Kind::kFound},
        HandCase{"Zip64",
                 {With(Diz(), [](HandEntry& e) { e.zip64 = true; })},
                 Options([](HandZipOptions& o) { o.zip64_end = true; }),
                 Kind::kFound},
        HandCase{"AfterASelfExtractingProgram",
                 {Diz()},
                 Options([](HandZipOptions& o) { o.before = "MZ" + std::string(6000, 'x'); }),
                 Kind::kFound},
        HandCase{"DirectoryFoundPastWhereItsSizePutsIt",
                 {Diz()},
                 Options([](HandZipOptions& o) {
                   o.before = "MZ" + std::string(6000, 'x');
                   o.directory_size_extra = 100;
                 }),
                 Kind::kFound},
        HandCase{"NameInAnotherCase",
                 {With(Diz(), [](HandEntry& e) { e.name = e.local_name = "file_id.Diz"; })},
                 {},
                 Kind::kFound},
        HandCase{"PackedByBzip2ReadByLibarchive",
                 {With(Diz(), [](HandEntry& e) { e.method = 12; })},
                 {},
                 Kind::kFound},
        HandCase{"PackedByImplodeReadByNeither",
                 {With(Diz(), [](HandEntry& e) { e.method = 6; })},
                 {},
                 Kind::kNone},
        HandCase{
            "WrongCrc", {With(Diz(), [](HandEntry& e) { e.wrong_crc = true; })}, {}, Kind::kNone},
        HandCase{"DeflatedWithWrongCrc",
                 {With(Diz(), [](HandEntry& e) { e.wrong_crc = true, e.method = 8; })},
                 {},
                 Kind::kNone},
        HandCase{"PackedSizePastTheData",
                 {With(Diz(), [](HandEntry& e) { e.packed_size_extra = 3, e.method = 8; })},
                 {},
                 Kind::kNone},
        HandCase{"PackedSizePastTheFile",
                 {With(Diz(), [](HandEntry& e) { e.packed_size_extra = 100000; })},
                 {},
                 Kind::kNone},
        HandCase{"LocalHeaderNamesAnotherFile",
                 {With(Diz(), [](HandEntry& e) { e.local_name = "README.TXT"; })},
                 {},
                 Kind::kNone},
        HandCase{"ADirectory",
                 {With(Diz(), [](HandEntry& e) { e.attributes = 0x10; })},
                 {},
                 Kind::kNone},
        HandCase{"EndRecordOfAnotherDisk",
                 {Diz()},
                 Options([](HandZipOptions& o) { o.disk = 1; }),
                 Kind::kNone},
        HandCase{"StartsAs7z",
                 {Diz()},
                 Options([](HandZipOptions& o) {
                   o.before = std::string("7z\xBC\xAF\x27\x1C", 6) + std::string(6000, 'x');
                 }),
                 Kind::kNone},
        HandCase{"StartsAsRarWhichRanksBelowZip",
                 {Diz()},
                 Options([](HandZipOptions& o) {
                   o.before = std::string("Rar!\x1A\x07\x00", 7) + std::string(6000, 'x');
                 }),
                 Kind::kFound},
        HandCase{"StartsAsGzip",
                 {Diz()},
                 Options(
                     [](HandZipOptions& o) {
                       o.before = std::string("\x1F\x8B\x08\x00", 4) + std::string(6000, 'x');
                     }),
                 Kind::kNone}),
    [](const testing::TestParamInfo<HandCase>& info) { return info.param.what; });

TEST_F(ZipReadTest, EveryCutOfAHandMadeZipIsSafe) {
  const std::string whole =
      HandZip({Entry("GAME.EXE", Noise(5000, 12345), 8), Entry("FILE_ID.DIZ", kDiz, 8),
               With(Entry("DESC.SDI", "sdi"), [](HandEntry& e) { e.zip64 = true; })},
              Options([](HandZipOptions& o) { o.zip64_end = true; }));
  for (size_t size = 0; size < whole.size(); size += 61) {
    const ArchiveDescription description = ReadArchive(whole.substr(0, size));
    if (description.kind == Kind::kFound) {
      EXPECT_EQ(description.text, kDizText) << size;
    }
  }
  EXPECT_EQ(ReadArchive(whole).text, kDizText);
}

}  // namespace
}  // namespace loftwick
