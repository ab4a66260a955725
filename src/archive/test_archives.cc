/*
 * Builds small archives in memory for tests and returns them as strings. MakeArchive sends LHA,
 * which libarchive cannot write, to a writer of its own and the other formats through libarchive,
 * whose output callback collects the bytes in one string. A libarchive call that fails is recorded
 * as a failure of the running test and the work goes on, so a caller gets a string back even then.
 * Member times are fixed and the noise is seeded, to keep inputs repeatable.
 */
#include "archive/test_archives.h"

#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>

namespace loftwick {
namespace {

// Midnight UTC, 8777 days of 86400 seconds after 1970 began. LhaMember spells out the same date by
// itself, so the two have to be changed together.
constexpr time_t kMemberTime = 758332800;  // 1994-01-12, so that every archive is the same

// `data` is the string handed to archive_write_open. Returning the full size tells libarchive that
// the block was taken whole.
la_ssize_t AppendToString(struct archive*, void* data, const void* buffer, size_t size) {
  static_cast<std::string*>(data)->append(static_cast<const char*>(buffer), size);
  return static_cast<la_ssize_t>(size);
}

// Lets ARCHIVE_OK and warnings pass, since libarchive's codes fall as they get worse. It reads the
// message from `a`, so it must be called before `a` is freed.
void Check(struct archive* a, int status, const char* what) {
  EXPECT_GE(status, ARCHIVE_WARN) << what << ": " << archive_error_string(a);
}

// Has to run before the archive is opened. Within it the format comes first, because the "zip:"
// options are addressed to the ZIP writer that it installs.
void SetFormat(struct archive* a, TestArchiveFormat format, const TestArchiveOptions& options) {
  switch (format) {
    case TestArchiveFormat::kZip:
      Check(a, archive_write_set_format_zip(a), "zip");
      if (options.stored) Check(a, archive_write_set_options(a, "zip:compression=store"), "store");
      // An empty passphrase means no encryption, and `aes` is then ignored.
      if (!options.passphrase.empty()) {
        Check(a,
              archive_write_set_options(
                  a, options.aes ? "zip:encryption=aes256" : "zip:encryption=zipcrypt"),
              "encryption");
        Check(a, archive_write_set_passphrase(a, options.passphrase.c_str()), "passphrase");
      }
      return;
    case TestArchiveFormat::kSevenZip:
      Check(a, archive_write_set_format_7zip(a), "7zip");
      return;
    case TestArchiveFormat::kTar:
    case TestArchiveFormat::kTarGz:
    case TestArchiveFormat::kTarBz2:
      Check(a, archive_write_set_format_ustar(a), "ustar");
      if (format == TestArchiveFormat::kTarGz) Check(a, archive_write_add_filter_gzip(a), "gz");
      if (format == TestArchiveFormat::kTarBz2) Check(a, archive_write_add_filter_bzip2(a), "bz2");
      return;
    case TestArchiveFormat::kLha:
      break;
  }
}

std::string WriteWithLibarchive(TestArchiveFormat format, const std::vector<ArchiveMember>& members,
                                const TestArchiveOptions& options) {
  std::string out;
  struct archive* a = archive_write_new();
  SetFormat(a, format, options);
  // Keeps libarchive from padding the last block with zeros, which would leave extra bytes after
  // the archive's end.
  archive_write_set_bytes_in_last_block(a, 1);
  Check(a, archive_write_open(a, &out, nullptr, AppendToString, nullptr), "open");
  for (const ArchiveMember& member : members) {
    struct archive_entry* entry = archive_entry_new();
    archive_entry_set_pathname(entry, member.name.c_str());
    // The size goes into the entry before its header is written, since a format such as ustar
    // records it ahead of the data.
    archive_entry_set_size(entry, static_cast<la_int64_t>(member.bytes.size()));
    archive_entry_set_filetype(entry, AE_IFREG);
    archive_entry_set_perm(entry, 0644);
    archive_entry_set_mtime(entry, kMemberTime, 0);
    Check(a, archive_write_header(a, entry), "header");
    if (!member.bytes.empty()) {
      EXPECT_EQ(archive_write_data(a, member.bytes.data(), member.bytes.size()),
                static_cast<la_ssize_t>(member.bytes.size()));
    }
    archive_entry_free(entry);
  }
  // Closing writes what belongs at the archive's end, such as a ZIP's directory, and flushes it to
  // `out`, which is incomplete until then.
  Check(a, archive_write_close(a), "close");
  archive_write_free(a);
  return out;
}

void AppendLe16(std::string& out, uint16_t value) {
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>(value >> 8));
}

void AppendLe32(std::string& out, uint32_t value) {
  AppendLe16(out, static_cast<uint16_t>(value & 0xFFFF));
  AppendLe16(out, static_cast<uint16_t>(value >> 16));
}

// A level-0 header: its size and checksum (both over the bytes from the method on), the
// method, packed and original sizes, the DOS time and date, the attribute, the level,
// the name with its length, and the CRC-16 of the member's bytes.
std::string LhaMember(const ArchiveMember& member) {
  std::string header = "-lh0-";
  AppendLe32(header, static_cast<uint32_t>(member.bytes.size()));  // packed size
  AppendLe32(header, static_cast<uint32_t>(member.bytes.size()));  // original size
  AppendLe16(header, 0);                                           // time 00:00:00
  // Year since 1980, month and day packed as 14 * 512 + 1 * 32 + 12 = 7212.
  AppendLe16(header, ((1994 - 1980) << 9) | (1 << 5) | 12);        // date 1994-01-12
  header.push_back(0x20);                                          // archive attribute
  header.push_back(0);                                             // header level
  header.push_back(static_cast<char>(member.name.size()));
  header += member.name;
  AppendLe16(header, LhaCrc16(member.bytes));
  // Summed once the header is complete, and without the two bytes put in front of it. Its size
  // must fit in one of those: 22 bytes besides the name, so a name may have at most 233.
  unsigned sum = 0;
  for (char c : header) sum += static_cast<uint8_t>(c);
  std::string out;
  out.push_back(static_cast<char>(header.size()));
  out.push_back(static_cast<char>(sum & 0xFF));
  return out + header + member.bytes;
}

std::string MakeLha(const std::vector<ArchiveMember>& members) {
  std::string out;
  for (const ArchiveMember& member : members) out += LhaMember(member);
  out.push_back('\0');  // a header size of 0 ends the archive
  return out;
}

}  // namespace

// The CRC-16 with the reflected polynomial 0xA001, starting from 0, so no bytes give 0. For the
// single byte 0x80, seven shifts leave 1, and the eighth drops that bit and yields 0xA001.
uint16_t LhaCrc16(const std::string& bytes) {
  uint16_t crc = 0;
  for (char c : bytes) {
    // The cast keeps a char above 0x7F from being sign-extended into the upper byte of the CRC.
    crc ^= static_cast<uint8_t>(c);
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
  }
  return crc;
}

std::string MakeArchive(TestArchiveFormat format, const std::vector<ArchiveMember>& members,
                        const TestArchiveOptions& options) {
  // `options` has no effect on an LHA archive, whose members are always stored and never
  // encrypted.
  if (format == TestArchiveFormat::kLha) return MakeLha(members);
  return WriteWithLibarchive(format, members, options);
}

const char* FormatName(TestArchiveFormat format) {
  switch (format) {
    case TestArchiveFormat::kZip:
      return "zip";
    case TestArchiveFormat::kSevenZip:
      return "7z";
    case TestArchiveFormat::kTar:
      return "tar";
    case TestArchiveFormat::kTarGz:
      return "targz";
    case TestArchiveFormat::kTarBz2:
      return "tarbz2";
    case TestArchiveFormat::kLha:
      return "lha";
  }
  return "?";
}

// A linear congruential generator modulo 2^32: the same seed gives the same bytes, and a shorter
// run is the start of a longer one. Seed 7 begins with 0xCC.
std::string Noise(size_t size, uint32_t seed) {
  std::string noise(size, '\0');
  for (char& c : noise) {
    seed = seed * 1103515245 + 12345;
    // The top byte is used because the low bits of such a generator repeat after a few steps; the
    // lowest just alternates.
    c = static_cast<char>(seed >> 24);
  }
  return noise;
}

}  // namespace loftwick
