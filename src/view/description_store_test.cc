/*
 * Checks where the long-description store of a .dir file is looked for and what the viewer gets
 * when it is found, missing or unreadable. The trees are built in a MemoryFileSystem from
 * zero-filled byte strings with just the fields a test needs, so a size and an offset passed to
 * the helpers belong together. StoreCandidates() is tested from a table; the other tests go
 * through DescriptionsOf() and compare lines, states and notes, and two of them also look at the
 * log of file system calls.
 */
#include "view/description_store.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/bbs_bytes.h"
#include "support/memory_file_system.h"

namespace loftwick {
namespace {

using State = LongDescription::State;

using testing_tree::LayoutBytes;

// A renegade.dat of `size` zero bytes with DataPath at `offset`.
std::string RenegadeDat(size_t size, size_t offset, const std::string& data_path) {
  return LayoutBytes(size).Text(offset, data_path).bytes;
}

// A .dir record of `size` zero bytes with a 4-byte pointer at `offset`.
std::string DirRecord(size_t size, size_t offset, int32_t pointer) {
  return LayoutBytes(size).Int(offset, pointer, 4).bytes;
}

// One 459-byte store record with only its first line set. Records joined in a row are numbered
// from 0, so pointer 1 reaches the second.
std::string ExtendedRecord(const std::string& line) {
  return LayoutBytes(459).Text(0, line).bytes;
}

TEST(DescriptionStore, WhereEachGenerationKeepsThem) {
  struct Case {
    HostGeneration generation;
    std::string dir_path;
    std::string renegade_dat;  // "" for a tree without loftwick.cfg
    std::vector<std::string> candidates;
  };
  const std::string b_config = RenegadeDat(9473, 0, "C:\\RG\\DATA\\");
  // The paths are compared in order, the one beside the .dir file first. The last rows are about
  // the .EXT name: a renegade.dat does not change it, .bak is replaced, and the dot in RG.OLD is
  // not taken for the start of an extension.
  const Case cases[] = {
      {HostGeneration::kA, "C:\\RG\\DATA\\GAMES.dir", "", {"C:\\RG\\DATA\\extended.dat"}},
      {HostGeneration::kA, "GAMES.DIR", "", {"extended.dat"}},
      {HostGeneration::kA, "/srv/bbs/data/games.dir", "", {"/srv/bbs/data/extended.dat"}},
      // The .DIR of an area that keeps it in its download path.
      {HostGeneration::kB,
       "D:\\GAMES\\CDGAMES.DIR",
       b_config,
       {"D:\\GAMES\\extended.dat", "C:\\RG\\DATA\\extended.dat"}},
      // DataPath is where the .dir file lies: one place to look.
      {HostGeneration::kB, "C:\\RG\\DATA\\CDGAMES.DIR", b_config, {"C:\\RG\\DATA\\extended.dat"}},
      // A renegade.dat of the first generation's size is read in its layout.
      {HostGeneration::kB,
       "D:\\GAMES\\CDGAMES.DIR",
       RenegadeDat(9471, 0, "C:\\OLD\\"),
       {"D:\\GAMES\\extended.dat", "C:\\OLD\\extended.dat"}},
      {HostGeneration::kC, "C:\\RG\\DATA\\GAMES.DIR", "", {"C:\\RG\\DATA\\GAMES.EXT"}},
      {HostGeneration::kC,
       "C:\\RG\\DATA\\GAMES.DIR",
       RenegadeDat(11473, 275, "C:\\X\\"),
       {"C:\\RG\\DATA\\GAMES.EXT"}},
      {HostGeneration::kC, "games.bak", "", {"games.EXT"}},
      {HostGeneration::kC, "C:\\RG.OLD\\GAMES", "", {"C:\\RG.OLD\\GAMES.EXT"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dir_path + " in generation " + std::string(GenerationLetter(c.generation)));
    MemoryFileSystem fs;
    // Without renegade.dat bytes the tree gets no loftwick.cfg either, so DataPath is unknown and
    // a single candidate is expected.
    if (!c.renegade_dat.empty()) {
      fs.AddFile("loftwick.cfg", "C:\\RG\\\r\n0\r\n1\r\n");
      fs.AddFile("C:\\RG\\RENEGADE.DAT", c.renegade_dat);
    }
    EXPECT_EQ(StoreCandidates(c.generation, c.dir_path, fs), c.candidates);
  }
}

class DescriptionsOfTest : public ::testing::Test {
 protected:
  SpanDescriptions Of(RecordKind layout, const std::string& dir_path, const std::string& records,
                      std::optional<std::string> named = {}, int64_t first = 0) {
    return DescriptionsOf(layout, first, records, dir_path, named, fs_);
  }
  MemoryFileSystem fs_;
};

// Records that point nowhere need no store: none is looked for.
TEST_F(DescriptionsOfTest, NoStoreOpenedWhenNoRecordPointsIntoOne) {
  fs_.AddFile("C:\\RG\\DATA\\extended.dat", ExtendedRecord("unread"));
  const SpanDescriptions span = Of(RecordKind::kFileEntry, "C:\\RG\\DATA\\GAMES.DIR",
                                   DirRecord(146, 131, -1) + DirRecord(146, 131, -1));
  ASSERT_EQ(span.by_record.size(), 2u);
  for (const LongDescription& d : span.by_record) EXPECT_EQ(d.state, State::kNone);
  EXPECT_TRUE(span.notes.empty());
  // An empty log means that loftwick.cfg was not read either. The front() call is evaluated only
  // when the check fails, and then the log has an entry.
  EXPECT_TRUE(fs_.log().empty()) << fs_.log().front();
}

// No store lies beside the .dir file, so the search goes on to DataPath. The pointers 1, -1 and 0
// give second, nothing and first, which shows that the lines follow the pointer and not the order
// of the records.
TEST_F(DescriptionsOfTest, TheStoreInDataPathForADirInTheDownloadPath) {
  fs_.AddFile("loftwick.cfg", "C:\\RG\\\r\n0\r\n1\r\n");
  fs_.AddFile("C:\\RG\\RENEGADE.DAT", RenegadeDat(9473, 0, "C:\\RG\\DATA\\"));
  fs_.AddFile("C:\\RG\\DATA\\EXTENDED.DAT", ExtendedRecord("first") + ExtendedRecord("second"));
  const SpanDescriptions span =
      Of(RecordKind::kFileEntryB, "D:\\GAMES\\CDGAMES.DIR",
         DirRecord(148, 133, 1) + DirRecord(148, 133, -1) + DirRecord(148, 133, 0), {}, 7);
  ASSERT_EQ(span.by_record.size(), 3u);
  EXPECT_EQ(span.by_record[0].lines, std::vector<std::string>{"second"});
  EXPECT_EQ(span.by_record[1].state, State::kNone);
  EXPECT_EQ(span.by_record[2].lines, std::vector<std::string>{"first"});
  EXPECT_EQ(span.notes,
            std::vector<std::string>{"Long descriptions from C:\\RG\\DATA\\EXTENDED.DAT."});
  // The viewer must leave the tree as it was, so a logged call that creates, writes, truncates or
  // syncs fails the test.
  for (const std::string& line : fs_.log()) {
    for (const char* write_call : {"create ", "write ", "truncate ", "sync "}) {
      EXPECT_EQ(line.find(write_call), std::string::npos) << line;
    }
  }
}

// The store is found without regard to case and named as the disk writes its name.
TEST_F(DescriptionsOfTest, TheStoreIsNamedAsItsNameIsOnTheDisk) {
  for (const char* on_disk : {"EXTENDED.DAT", "extended.dat", "Extended.Dat"}) {
    SCOPED_TRACE(on_disk);
    // A file system for each spelling, in place of fs_: otherwise the files of earlier rounds
    // would still be there and could be the ones found.
    MemoryFileSystem fs;
    fs.AddFile(std::string("C:\\RG\\DATA\\") + on_disk, ExtendedRecord("first"));
    const SpanDescriptions span = DescriptionsOf(RecordKind::kFileEntry, 0, DirRecord(146, 131, 0),
                                                 "C:\\RG\\DATA\\GAMES.DIR", {}, fs);
    EXPECT_EQ(span.by_record[0].lines, std::vector<std::string>{"first"});
    EXPECT_EQ(span.notes, std::vector<std::string>{"Long descriptions from C:\\RG\\DATA\\" +
                                                   std::string(on_disk) + "."});
  }
}

// Each record whose description the store does not hold whole is named, the first five of
// them; the others are counted.
TEST_F(DescriptionsOfTest, RecordsWhoseDescriptionsAreNotThere) {
  fs_.AddFile("GAMES.EXT", std::string("\x03one"));
  std::string records;
  // The store is 4 bytes long, so only pointer 1 finds text; the other seven point past its end.
  for (int32_t pointer : {1, 9, 20, 30, 40, 50, 60, 70}) records += DirRecord(124, 117, pointer);
  const SpanDescriptions span = Of(RecordKind::kFileEntryC, "GAMES.DIR", records, {}, 100);
  ASSERT_EQ(span.by_record.size(), 8u);
  EXPECT_EQ(span.by_record[0].lines, std::vector<std::string>{"one"});
  for (size_t i = 1; i < 8; ++i) EXPECT_EQ(span.by_record[i].state, State::kUnshown) << i;
  // One line for the store, five for single records and one for the rest: 7 unshown less 5 named
  // leaves 2.
  ASSERT_EQ(span.notes.size(), 7u);
  EXPECT_EQ(span.notes[0], "Long descriptions from GAMES.EXT.");
  EXPECT_EQ(span.notes[1],
            "Note: the long description of record 101 is not shown: offset 9 is past the end of "
            "GAMES.EXT (4 bytes).");
  EXPECT_EQ(span.notes[6], "Note: nor are those of 2 more records.");
}

TEST_F(DescriptionsOfTest, AStoreThatIsNotThere) {
  const std::string records = DirRecord(146, 131, 0);
  const SpanDescriptions missing = Of(RecordKind::kFileEntry, "C:\\RG\\DATA\\GAMES.DIR", records);
  ASSERT_EQ(missing.by_record.size(), 1u);
  EXPECT_EQ(missing.by_record[0].state, State::kUnshown);
  // A store missing from its default place is no failure: the record keeps its entry, and a note
  // tells why it has no lines.
  EXPECT_FALSE(missing.failure);
  EXPECT_EQ(missing.notes,
            std::vector<std::string>{"Note: the long descriptions are not shown: there is no "
                                     "C:\\RG\\DATA\\extended.dat (--descriptions names the file "
                                     "that holds them)."});

  // One that is there but cannot be read is not passed over for another.
  fs_.AddDirectory("C:\\RG\\DATA\\extended.dat");
  // The directory at that path makes the open fail with a code other than not found, so the note
  // gives the reason instead of the places tried.
  const SpanDescriptions unreadable =
      Of(RecordKind::kFileEntry, "C:\\RG\\DATA\\GAMES.DIR", records);
  ASSERT_EQ(unreadable.notes.size(), 1u);
  EXPECT_TRUE(unreadable.notes[0].starts_with(
      "Note: the long descriptions are not shown: C:\\RG\\DATA\\extended.dat cannot be read: "))
      << unreadable.notes[0];

  // A store the sysop names must be there.
  const SpanDescriptions named =
      Of(RecordKind::kFileEntry, "C:\\RG\\DATA\\GAMES.DIR", records, "C:\\OLD\\EXTENDED.DAT");
  // Code 3 is the DOS error for a path not found, as the tree has no C:\OLD. At a default place
  // the same code would give only a note.
  ASSERT_TRUE(named.failure);
  EXPECT_EQ(named.failure->code, 3);
  EXPECT_EQ(named.failed_path, "C:\\OLD\\EXTENDED.DAT");
}

}  // namespace
}  // namespace loftwick
