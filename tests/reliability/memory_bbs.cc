#include "reliability/memory_bbs.h"

#include <algorithm>
#include <cstdint>

#include "support/bbs_bytes.h"

namespace loftwick {
namespace {

std::string BbsConfig() {
  return testing_tree::BbsConfigBytes("C:\\RG\\DATA\\", "C:\\RG\\LOGS\\", 1, 10);
}

std::string Users() {
  // The records lie back to back, so UPLOADER's begins at byte 1567.
  return testing_tree::UserRecordBytes("SYSOP") + testing_tree::UserRecordBytes("UPLOADER");
}

// A .dir record of the BBS's own, with bytes of its own in the fields the program keeps.
std::string OldEntry(const std::string& padded_name, char filler) {
  FileEntryRecord record;
  // The fill comes before the setters, since it would wipe out the fields they write.
  record.bytes.fill(static_cast<uint8_t>(filler));
  record.SetFileName(padded_name);
  record.SetDescription("Put there by the BBS");
  record.SetUploadDate("01/01/95");
  record.SetExtendedIndex(-1);
  return std::string(reinterpret_cast<const char*>(record.data()), record.kSize);
}

std::string OldExtended() {
  ExtendedDescRecord record;
  record.bytes.fill(0x45);
  for (size_t line = 1; line <= ExtendedDescRecord::kLines; ++line) record.SetLine(line, "old");
  return std::string(reinterpret_cast<const char*>(record.data()), record.kSize);
}

constexpr char kListing[] =
    "GAME.ZIP 01/12/94 A game\r\n"
    "   | with sound\r\n"
    "LONG.ZIP 01/12/94 This is a long description that goes over the limit of forty seven "
    "characters and then continues\r\n"
    "MISSING.ZIP 01/01/94 Not on the CD\r\n"
    "DUP.ZIP 01/01/94 Already in the area\r\n"
    "TWO.ZIP 01/02/94 Another description long enough to need a second line of text in "
    "extended.dat\r\n";

}  // namespace

MemoryBbs::MemoryBbs(bool fresh) {
  before = {
      {kBbsConfigPath, "C:\\RG\\\r\n1\r\n1\r\n"},
      {kRenegadePath, BbsConfig()},
      {kUsersPath, Users()},
      {kAreasPath, testing_tree::AreaRecordBytes("^3Old ^5Games", "GAMES", kAreaDirectory) +
                       testing_tree::AreaRecordBytes("|09Other", "OTHER", "C:\\OTHER\\")},
      {kLogPath, "BBS line\r\n\x1a"},  // a DOS end-of-file mark, cut before the new lines
      {kListingPath, kListing},
      {kDirPath, fresh ? ""
                       : OldEntry("OLD1    .ZIP", 'a') + OldEntry("DUP     .ZIP", 'b') +
                             std::string(50, 'p')},
      {kExtendedPath, fresh ? "" : OldExtended()},
  };
  disk.AddDirectory("C:\\RG\\DATA");
  for (const auto& [path, bytes] : before) {
    // A fresh BBS lists these two paths in `before` with no bytes, but they must not exist on the
    // disk even as empty files.
    if (!fresh || (path != kDirPath && path != kExtendedPath)) disk.AddFile(path, bytes);
  }
  disk.AddFile("C:\\CD\\GAME.ZIP", std::string(5000, 'g'));
  disk.AddFile("C:\\CD\\LONG.ZIP", std::string(1000, 'l'));
  disk.AddFile("C:\\CD\\DUP.ZIP", std::string(10, 'd'));
  disk.AddFile("C:\\CD\\TWO.ZIP", std::string(129, 't'));
}

std::string MemoryBbs::Before(const std::string& path) const {
  for (const auto& [name, bytes] : before) {
    if (name == path) return bytes;
  }
  // A path that is not listed gives the same empty string as a missing file.
  return {};
}

std::vector<std::string> DirFileNames(const std::string& dir_bytes) {
  std::vector<std::string> names;
  // Requiring a whole record drops the tail: after two records the 50 bytes of 'p' are too few for
  // a third, and the loop ends.
  for (size_t at = 0; at + FileEntryRecord::kSize <= dir_bytes.size();
       at += FileEntryRecord::kSize) {
    FileEntryRecord record;
    std::copy_n(dir_bytes.data() + at, record.kSize, reinterpret_cast<char*>(record.data()));
    names.push_back(record.FileName());
  }
  return names;
}

}  // namespace loftwick
