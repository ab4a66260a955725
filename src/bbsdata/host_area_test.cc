/*
 * Checks that each generation's area record is decoded from its own offsets, and that the area's
 * flag moves the right files. Records are built as raw bytes by a small helper, while the path
 * tests fill in a HostArea directly.
 */
#include "bbsdata/host_area.h"

#include <gtest/gtest.h>

#include <string>

namespace loftwick {
namespace {

using G = HostGeneration;

// Builds a zero-filled record with the three texts the tests read; a flags_offset of 0 means that
// no flags byte is written, since offset 0 holds the name.
std::string Record(size_t size, size_t path_offset, uint8_t flags = 0, size_t flags_offset = 0) {
  std::string r(size, '\0');
  const auto put = [&r](size_t offset, const std::string& text) {
    // A text is stored as its length byte and then its characters, so the characters begin one
    // byte after the field's offset.
    r[offset] = static_cast<char>(text.size());
    r.replace(offset + 1, text.size(), text);
  };
  put(0, "^3Games");
  put(41, "GAMES");
  put(path_offset, "D:\\GAMES\\");
  if (flags_offset > 0) r[flags_offset] = static_cast<char>(flags);
  return r;
}

TEST(HostArea, EachGenerationsRecord) {
  const HostArea a = AreaFromRecord(G::kA, Record(237, 54));
  EXPECT_EQ(a.name, "^3Games");
  EXPECT_EQ(a.file_name, "GAMES");
  EXPECT_EQ(a.path, "D:\\GAMES\\");
  // 0x24 is $20 and $04 together, which shows that the flags byte comes through whole.
  const HostArea b = AreaFromRecord(G::kB, Record(237, 54, 0x24, 163));
  EXPECT_EQ(b.path, "D:\\GAMES\\");
  EXPECT_EQ(b.flags, 0x24);
  const HostArea c = AreaFromRecord(G::kC, Record(221, 50, 0x04, 220));
  EXPECT_EQ(c.file_name, "GAMES");
  EXPECT_EQ(c.path, "D:\\GAMES\\");
  EXPECT_EQ(c.flags, 0x04);
  EXPECT_EQ(AreaRecordSize(G::kA), 237u);
  EXPECT_EQ(AreaRecordSize(G::kB), 237u);
  EXPECT_EQ(AreaRecordSize(G::kC), 221u);
}

TEST(HostArea, PathsOfTheDirAndTheLongDescriptions) {
  const std::string data = "C:\\RG\\DATA\\";
  const HostArea plain{"Games", "GAMES", "D:\\GAMES\\", 0x20};  // CD-ROM changes nothing
  const HostArea in_area{"Games", "GAMES", "D:\\GAMES\\", 0x04};
  // The flag is set here and must still be ignored in the first generation.
  EXPECT_EQ(DirPathOf(G::kA, data, in_area), "C:\\RG\\DATA\\GAMES.dir");
  EXPECT_EQ(DirPathOf(G::kB, data, plain), "C:\\RG\\DATA\\GAMES.DIR");
  EXPECT_EQ(DirPathOf(G::kB, data, in_area), "D:\\GAMES\\GAMES.DIR");
  EXPECT_EQ(DirPathOf(G::kC, data, in_area), "D:\\GAMES\\GAMES.DIR");
  EXPECT_EQ(LongDescriptionPathOf(G::kA, data, in_area), "C:\\RG\\DATA\\extended.dat");
  // The flag moves the second generation's .DIR but not its extended.dat, unlike the third
  // generation's .EXT below.
  EXPECT_EQ(LongDescriptionPathOf(G::kB, data, in_area), "C:\\RG\\DATA\\extended.dat");
  EXPECT_EQ(LongDescriptionPathOf(G::kC, data, plain), "C:\\RG\\DATA\\GAMES.EXT");
  EXPECT_EQ(LongDescriptionPathOf(G::kC, data, in_area), "D:\\GAMES\\GAMES.EXT");
}

}  // namespace
}  // namespace loftwick
