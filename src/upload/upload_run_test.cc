/*
 * Runs whole uploads on a test tree with an in-memory disk, a scripted clock and a screen model,
 * then compares what is left behind: the .dir and extended.dat bytes, the log, the tally, the
 * screen rows and the order of disk calls. Most tests add area files, set a listing and call
 * RunListing; those for failures open the .dir file first and then plant a fault in the file
 * system. The last tests take the opening and closing of the listing by themselves. Record fields
 * are checked at their byte offsets in 146-byte records.
 */
#include "upload/upload_run.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "upload/failure_places.h"
#include "upload/upload_test_tree.h"

namespace loftwick {
namespace {

using namespace testing_tree;

// Gives back the stop that `work` throws, or nothing when it returns normally. Another kind of
// exception is not caught here, so it fails the test instead of passing for the expected stop.
template <typename Work>
std::optional<IoFailureStop> StopOf(Work work) {
  try {
    work();
  } catch (const IoFailureStop& stop) {
    return stop;
  }
  return std::nullopt;
}

// The log text each run starts with, before its upload lines. The tests compare the whole log, so
// the time and date in it must agree with the tree's clock.
const char kHeader[] = " \r\n^3LOFTWICK Logon^5 [9:05 am  Mon Apr 10, 1995]^4 (Keyboard)^3\r\n";

TEST(UploadRun, AddsListedFilesWithTheirRecordsLogLinesAndScreens) {
  UploadTree tree;
  tree.AddAreaFile("GAME.ZIP", 1000);
  tree.AddAreaFile("LONG.ZIP", 384);
  tree.SetListing(
      "GAME.ZIP 01/12/94 A game\r\n"
      "   | with sound\r\n"
      "LONG.ZIP 02/02/94 This is a long description that goes over the limit of forty seven "
      "characters and then continues\r\n"
      "MISSING.ZIP 01/01/94 Not there\r\n"
      "\r\n");
  tree.RunListing();

  // The continuation line is joined to the description with one space. 1000 bytes are 7 blocks of
  // 128, which is 896, and 104 bytes in the last one.
  const std::string game = EntryRecordBytes({.file_name = "GAME    .ZIP",
                                             .description = "A game with sound",
                                             .last_block_bytes = 104,
                                             .blocks = 7});
  // The second record is built over the first, which the duplicate check read last.
  const std::string long_record =
      EntryRecordBytes({.file_name = "LONG    .ZIP",
                        .description = "This is a long description that goes over the ",
                        .last_block_bytes = 128,
                        .blocks = 3,
                        .extended_index = 0},
                       game);
  EXPECT_EQ(tree.Dir(), game + long_record);
  // The text breaks at a space: the record holds 46 characters, since "limit" would bring them to
  // 51. The rest goes to the first extended record, number 0, whose two unused lines stay empty.
  EXPECT_EQ(
      tree.disk.Contents(kExtendedPath),
      ExtendedRecordBytes({"limit of forty seven characters and then ", "continues", "", ""}));
  // Both sizes are below 1024 bytes, so the log shows 0k. The missing file leaves no line here.
  EXPECT_EQ(tree.Log(), std::string(kHeader) +
                            "   ^3Upload \"GAME.ZIP\" to Games (0k)\r\n"
                            "   ^3Upload \"LONG.ZIP\" to Games (0k)\r\n");
  EXPECT_EQ(tree.ctx.files_added, 2);
  // The continuation line belongs to GAME.ZIP and the blank line at the end is not counted, so the
  // six lines of the listing make three entries.
  EXPECT_EQ(tree.ctx.tally.entries_read, 3);
  EXPECT_EQ(tree.ctx.tally.files_missing, 1);
  EXPECT_EQ(tree.ctx.tally.already_listed, 0);
  // The one pause belongs to the message for MISSING.ZIP; files that are added do not hold up the
  // run.
  EXPECT_EQ(tree.clock.pauses(), std::vector<int>{500});

  const ScreenModel& screen = tree.console.screen();
  EXPECT_EQ(screen.RowTextTrimmed(1), "LOFTWICK v3.1 (04-10-95)");
  EXPECT_EQ(screen.RowTextTrimmed(10), "Found MISSING.ZIP in D:\\GAMES\\FILES.BBS");
  EXPECT_EQ(screen.RowTextTrimmed(12), "MISSING.ZIP does not exist in C:\\CD\\GAMES\\");

  // The .dir file is put on disk, then closed.
  EXPECT_FALSE(tree.ctx.dir_file);
  const std::vector<std::string>& log = tree.disk.log();
  auto sync = std::find(log.begin(), log.end(), "sync " + kDirPath);
  // The search result is dereferenced next, so the test has to stop here if no sync was logged.
  ASSERT_NE(sync, log.end());
  EXPECT_EQ(*(sync + 1), "close " + kDirPath);
}

// Running the same listing again must leave both data files byte for byte as they were. The
// figures are per run: the second tally has two entries already listed and no file added, though
// the first run added two.
TEST(UploadRun, ASecondRunAddsNothing) {
  UploadTree tree;
  tree.AddAreaFile("GAME.ZIP", 1000);
  tree.AddAreaFile("LONG.ZIP", 10);
  // The description is 69 characters long, more than the record holds, so that extended.dat is
  // written in the first run and the second has something to repeat by mistake.
  tree.SetListing("GAME.ZIP 01/12/94 A game\r\nLONG.ZIP 01/12/94 " + std::string(60, 'x') +
                  " and more\r\n");
  tree.RunListing();
  const std::string dir = tree.Dir();
  const std::string extended = tree.disk.Contents(kExtendedPath);
  const std::string log = tree.Log();
  tree.RunListing();
  EXPECT_EQ(tree.Dir(), dir);
  EXPECT_EQ(tree.disk.Contents(kExtendedPath), extended);
  // The second run adds its header to the log and no upload line.
  EXPECT_EQ(tree.Log(), log + kHeader);
  EXPECT_EQ(tree.ctx.files_added, 0);
  EXPECT_EQ(tree.ctx.tally.already_listed, 2);
  EXPECT_EQ(tree.console.screen().RowTextTrimmed(12),
            "LONG.ZIP already exists in C:\\CD\\GAMES\\ File Listing");
}

// Takes the block figures through a whole run to the bytes on disk, where a wrong offset or byte
// order would show, as the arithmetic alone could not.
TEST(UploadRun, BlocksAndLastBlockBytesOfEachSize) {
  struct Case {
    size_t size;
    uint16_t blocks;
    uint8_t last_block_bytes;
  };
  const Case cases[] = {{0, 0, 0},   {1, 0, 1},   {127, 0, 127}, {128, 1, 128},
                        {129, 1, 1}, {256, 2, 0}, {384, 3, 128}, {1000, 7, 104}};
  UploadTree tree;
  std::string listing;
  for (const Case& c : cases) {
    std::string name = "S" + std::to_string(c.size) + ".BIN";
    tree.AddAreaFile(name, c.size);
    listing += name + " 01/01/95 size\r\n";
  }
  tree.SetListing(listing);
  tree.RunListing();
  const std::string dir = tree.Dir();
  // Each file gives one record, in listing order, so the record of case i starts at i * 146.
  ASSERT_EQ(dir.size(), std::size(cases) * 146);
  for (size_t i = 0; i < std::size(cases); ++i) {
    const std::string record = dir.substr(i * 146, 146);
    EXPECT_EQ(static_cast<uint8_t>(record[78]), cases[i].last_block_bytes) << cases[i].size;
    // The block count is stored low byte first. The casts to uint8_t keep a char of 128 or more
    // from turning negative before the bytes are joined.
    EXPECT_EQ(static_cast<uint8_t>(record[79]) | static_cast<uint8_t>(record[80]) << 8,
              cases[i].blocks)
        << cases[i].size;
  }
}

// Checks that the points rules reach the record from their two sources: UseFilePoints and
// KbPerFilePoint come from the host's config record, the floor from the context.
TEST(UploadRun, FilePoints) {
  struct Case {
    uint8_t use_file_points, kb_per_file_point, min_file_points;
    size_t size;
    int16_t points;
  };
  const Case cases[] = {
      {1, 10, 1, 5000, 1},    {1, 10, 1, 1048576, 102}, {1, 10, 0, 1023, 0},
      {0, 10, 5, 1048576, 0}, {2, 10, 5, 1048576, 0},   {1, 0, 3, 1048576, 3},
  };
  for (const Case& c : cases) {
    // A new tree for each case, since F.ZIP would otherwise be listed already from the case before
    // and get no new record.
    UploadTree tree;
    field::SetU8(tree.ctx.bbs_config.data(), BbsConfigRecord::kUseFilePoints, c.use_file_points);
    field::SetU8(tree.ctx.bbs_config.data(), BbsConfigRecord::kKbPerFilePoint, c.kb_per_file_point);
    tree.ctx.min_file_points = c.min_file_points;
    tree.AddAreaFile("F.ZIP", c.size);
    tree.SetListing("F.ZIP 01/01/95 points\r\n");
    tree.RunListing();
    const std::string dir = tree.Dir();
    ASSERT_EQ(dir.size(), 146u);
    EXPECT_EQ(
        static_cast<int16_t>(static_cast<uint8_t>(dir[74]) | static_cast<uint8_t>(dir[75]) << 8),
        c.points)
        << int(c.use_file_points) << "/" << int(c.kb_per_file_point) << "/"
        << int(c.min_file_points) << " " << c.size;
  }
}

// The user name is stored as a length byte at offset 83 and up to 36 characters, which end just
// before the date at 120. A name of 40 characters is therefore cut to 36, and the length byte says
// 36.
TEST(UploadRun, TheUploaderComesFromUsersDat) {
  struct Case {
    int16_t uploader_number;
    std::string users;
    std::string stored_name;
  };
  const std::string forty(40, 'N');
  const Case cases[] = {
      {0, UserRecordBytes("First User", 'a') + UserRecordBytes("Second", 'b'), "First User"},
      {1, UserRecordBytes("First User", 'a') + UserRecordBytes("Second", 'b'), "Second"},
      {0, UserRecordBytes(forty, 'a'), forty.substr(0, 36)},
  };
  for (const Case& c : cases) {
    UploadTree tree;
    tree.disk.AddFile(kUsersPath, c.users);
    tree.ctx.uploader_number = c.uploader_number;
    tree.AddAreaFile("F.ZIP", 1);
    tree.SetListing("F.ZIP 01/01/95 x\r\n");
    tree.RunListing();
    const std::string dir = tree.Dir();
    ASSERT_EQ(dir.size(), 146u);
    EXPECT_EQ(dir.substr(83, 1 + c.stored_name.size()),
              std::string(1, char(c.stored_name.size())) + c.stored_name);
    EXPECT_EQ(static_cast<uint8_t>(dir[81]), c.uploader_number);
  }
}

TEST(UploadRun, AnUploaderPastTheLastUserEndsTheRunBeforeAnyEntry) {
  UploadTree tree;
  tree.ctx.uploader_number = 2;  // users.dat holds records 0 and 1
  tree.AddAreaFile("F.ZIP", 1);
  tree.SetListing("F.ZIP 01/01/95 x\r\n");
  std::optional<IoFailureStop> stop = StopOf([&] { tree.RunListing(); });
  ASSERT_TRUE(stop);
  EXPECT_EQ(stop->code, 100);
  EXPECT_EQ(stop->place.offset, upload_place::kUsersRead.offset);
  EXPECT_EQ(tree.Log(), kHeader);  // the header comes first
  // No directory search in the disk log shows that the run stopped before it looked for F.ZIP.
  for (const std::string& line : tree.disk.log())
    EXPECT_EQ(line.rfind("find ", 0), std::string::npos);
}

// Each case breaks one call the run cannot do without and expects a stop with the error code and
// the place of that call. The code is the injected one, except for the short write: 100 of the
// record's 146 bytes are taken, and this gives 101.
TEST(UploadRun, RequiredFailuresEndTheProgram) {
  struct Case {
    const char* name;
    Fault fault;
    FailurePlace place;
    int code;
  };
  const Case cases[] = {
      {"users.dat missing", Fault::On(FsCall::kOpen).Path("users.dat").Code(2),
       upload_place::kUsersOpen, 2},
      {"users.dat close", Fault::On(FsCall::kClose).Path("users.dat").Code(5),
       upload_place::kUsersClose, 5},
      // The check counts the records from the file's stamp; the append takes the count
      // itself, and its failure stops the run there.
      {"the .dir count for the append", Fault::On(FsCall::kSize).Path("GAMES.DIR").Code(5),
       upload_place::kDirAppend, 5},
      {"a full disk on the append", Fault::On(FsCall::kWrite).Path("GAMES.DIR").ShortWrite(100),
       upload_place::kDirAppend, 101},
      {"the append's positioning", Fault::On(FsCall::kSeek).Path("GAMES.DIR").Code(5),
       upload_place::kDirAppend, 5},
      {"the .dir put on disk", Fault::On(FsCall::kSync).Path("GAMES.DIR").Code(5),
       upload_place::kDirSync, 5},
      {"the .dir close", Fault::On(FsCall::kClose).Path("GAMES.DIR").Code(5),
       upload_place::kDirClose, 5},
      {"the listing read", Fault::On(FsCall::kRead).Path("FILES.BBS").Code(5),
       upload_place::kListingRead, 5},
      {"the listing close", Fault::On(FsCall::kClose).Path("FILES.BBS").Code(5),
       upload_place::kListingClose, 5},
  };
  for (const Case& c : cases) {
    UploadTree tree;
    tree.AddAreaFile("F.ZIP", 1);
    tree.SetListing("F.ZIP 01/01/95 x\r\n");
    // Opened before the fault is set, so that a fault on GAMES.DIR strikes a call of the run and
    // not one of the setup.
    tree.OpenDir();
    tree.fs.AddFault(c.fault);
    std::optional<IoFailureStop> stop = StopOf([&] { tree.RunListing(); });
    // The stop is dereferenced below, so a case without one ends the test here, with its name.
    ASSERT_TRUE(stop) << c.name;
    EXPECT_EQ(stop->code, c.code) << c.name;
    EXPECT_EQ(stop->place.segment, upload_place::kSegment) << c.name;
    EXPECT_EQ(stop->place.offset, c.place.offset) << c.name;
  }
}

// The records a run appended are put on disk once, at its end: extended.dat first, then
// the .dir file whose records point into it.
TEST(UploadRun, PutsWhatItWroteOnDiskAtItsEnd) {
  struct Case {
    const char* name;
    std::string listing;
    std::vector<std::string> syncs;
  };
  // 56 characters, too many for the record, so both files of the first case need extended lines.
  // Two files are used to show that the sync comes once for the run and not once for each record.
  const std::string long_text = std::string(45, 'a') + " more words";
  const Case cases[] = {
      {"with extended records",
       "A.ZIP 01/01/95 " + long_text + "\r\nB.ZIP 01/01/95 " + long_text + "\r\n",
       {"sync " + kExtendedPath, "sync " + kDirPath}},
      {"without", "A.ZIP 01/01/95 short\r\nB.ZIP 01/01/95 short\r\n", {"sync " + kDirPath}},
  };
  for (const Case& c : cases) {
    UploadTree tree;
    tree.AddAreaFile("A.ZIP", 1);
    tree.AddAreaFile("B.ZIP", 1);
    tree.SetListing(c.listing);
    tree.RunListing();
    std::vector<std::string> syncs;
    for (const std::string& line : tree.disk.log()) {
      if (line.rfind("sync ", 0) == 0) syncs.push_back(line);
    }
    // The whole list is compared, so an additional sync, the wrong order, or a sync of
    // extended.dat when nothing was stored there fails the case.
    EXPECT_EQ(syncs, c.syncs) << c.name;
    EXPECT_EQ(tree.disk.log().back(), "close " + kDirPath) << c.name;
  }
}

// Unlike a failed sync of the .dir file, which stops the program, one of extended.dat lets the run
// end normally: the record is there and the .dir file is closed.
TEST(UploadRun, AFailureToPutExtendedDatOnDiskIsPassedOver) {
  UploadTree tree;
  tree.AddAreaFile("A.ZIP", 1);
  tree.SetListing("A.ZIP 01/01/95 " + std::string(45, 'a') + " more words\r\n");
  tree.OpenDir();
  tree.fs.AddFault(Fault::On(FsCall::kSync).Path("extended"));
  tree.RunListing();
  // Shows that the fault was really met; without this the test would also pass if extended.dat
  // were never synced.
  EXPECT_EQ(tree.fs.injected(), 1);
  EXPECT_EQ(tree.Dir().size(), 146u);
  EXPECT_FALSE(tree.ctx.dir_file);
}

// The write of the record breaks off after 10 bytes and stops the run, yet the log line is already
// there. A line in the log thus tells that an upload was begun, not that its record is complete.
TEST(UploadRun, TheUploadLineIsInTheLogBeforeTheRecordIsWritten) {
  UploadTree tree;
  tree.AddAreaFile("F.ZIP", 1);
  tree.SetListing("F.ZIP 01/01/95 x\r\n");
  tree.OpenDir();
  tree.fs.AddFault(Fault::On(FsCall::kWrite).Path("GAMES.DIR").ShortWrite(10));
  EXPECT_TRUE(StopOf([&] { tree.RunListing(); }));
  EXPECT_EQ(tree.LogAfterHeader(), "   ^3Upload \"F.ZIP\" to Games (0k)\r\n");
}

// The failing read is the duplicate check of A.ZIP against the old record. Without that answer
// A.ZIP is not added, as it might be listed already; the check for B.ZIP reads the record normally
// and B.ZIP becomes record 1.
TEST(UploadRun, AnUnreadableRecordSkipsOnlyItsEntry) {
  UploadTree tree;
  tree.disk.AddFile(kDirPath, EntryRecordBytes({.file_name = "OLD     .ZIP"}));
  tree.AddAreaFile("A.ZIP", 1);
  tree.AddAreaFile("B.ZIP", 1);
  tree.SetListing("A.ZIP 01/01/95 a\r\nB.ZIP 01/01/95 b\r\n");
  tree.OpenDir();
  tree.fs.AddFault(Fault::On(FsCall::kRead).Path("GAMES.DIR").Code(5));
  tree.RunListing();
  const std::string dir = tree.Dir();
  ASSERT_EQ(dir.size(), 2u * 146);
  // 0x0c is the length of "B       .ZIP", 8 + 4 characters. The literal is kept apart from the
  // name, because "\x0cB" would be read as one longer hex escape.
  EXPECT_EQ(dir.substr(146, 6), std::string("\x0c") + "B    ");
  EXPECT_TRUE(tree.clock.pauses().empty());  // no message, no wait
  EXPECT_EQ(tree.ctx.files_added, 1);
}

TEST(UploadRun, TheDateIsReadForEveryEntry) {
  UploadTree tree;
  tree.clock.QueueTimes({MakeDateTime(1995, 4, 10, 23, 59), MakeDateTime(1995, 4, 10, 23, 59),
                         MakeDateTime(1995, 4, 11, 0, 0)});
  tree.AddAreaFile("A.ZIP", 1);
  tree.AddAreaFile("B.ZIP", 1);
  tree.SetListing("A.ZIP 01/01/95 a\r\nB.ZIP 01/01/95 b\r\n");
  tree.RunListing();
  const std::string dir = tree.Dir();
  ASSERT_EQ(dir.size(), 2u * 146);
  // The length byte 8 has a literal of its own, since the digits of the date would otherwise
  // continue its hex escape.
  EXPECT_EQ(dir.substr(120, 9),
            "\x08"
            "04/10/95");
  EXPECT_EQ(dir.substr(146 + 120, 9),
            "\x08"
            "04/11/95");
  // The day number stored after the date, low byte first, must move on with the text.
  EXPECT_EQ(static_cast<uint8_t>(dir[146 + 129]) | static_cast<uint8_t>(dir[146 + 130]) << 8,
            kTodayDayNumber + 1);
}

// The run loop reads once before it asks for the end, so one empty line comes through. It must
// leave no count, no record and no entry on the screen.
TEST(UploadRun, AnEmptyListingTakesOneEmptyEntryAndAddsNothing) {
  UploadTree tree;
  tree.SetListing("");
  tree.RunListing();
  EXPECT_EQ(tree.ctx.line_count, 0);
  EXPECT_EQ(tree.Dir(), "");
  EXPECT_EQ(tree.Log(), kHeader);
  EXPECT_EQ(tree.ctx.tally.entries_read, 0);
  EXPECT_EQ(tree.console.screen().RowTextTrimmed(10), "");
}

// The last line counts although no line end follows it, and the continuation line counts too:
// these are lines of text, not entries. Closing also empties the text kept in the context.
TEST(OpenListingFile, ReadsTheListingAndCountsItsLines) {
  UploadTree tree;
  tree.SetListing("A.ZIP a\r\n | more\r\nB.ZIP b");
  OpenListingFile(tree.ctx, tree.platform);
  EXPECT_FALSE(tree.ctx.listing_missing);
  EXPECT_TRUE(tree.ctx.listing_open);
  EXPECT_EQ(tree.ctx.line_count, 3);
  EXPECT_EQ(tree.ctx.listing_text, "A.ZIP a\r\n | more\r\nB.ZIP b");
  CloseListingFile(tree.ctx);
  EXPECT_FALSE(tree.ctx.listing_open);
  EXPECT_EQ(tree.ctx.listing_text, "");
}

// With someone at the keyboard the message waits for one key; unattended it must not read any, or
// the run would hang.
TEST(OpenListingFile, AMissingListingShowsItsMessage) {
  struct Case {
    bool unattended;
    std::string keys;
    size_t keys_read;
  };
  const Case cases[] = {{true, "", 0}, {false, "k", 1}};
  for (const Case& c : cases) {
    UploadTree tree;
    tree.keys = ScriptedKeys(c.keys);
    tree.ctx.unattended_mode = c.unattended;
    // A value the listing could not have given, so that a reset to 0 would be noticed.
    tree.ctx.line_count = 7;
    OpenListingFile(tree.ctx, tree.platform);
    EXPECT_TRUE(tree.ctx.listing_missing);
    EXPECT_FALSE(tree.ctx.listing_open);
    EXPECT_EQ(tree.ctx.line_count, 7);  // left as it was
    const ScreenModel& screen = tree.console.screen();
    EXPECT_EQ(screen.RowTextTrimmed(1), "LOFTWICK v3.1 (04-10-95)");
    EXPECT_EQ(screen.RowTextTrimmed(12), kListPath + " DOES NOT exist!!!");
    EXPECT_EQ(screen.At(1, 12).attr, 7);
    EXPECT_EQ(tree.keys.keys_read(), c.keys_read);
  }
}

}  // namespace
}  // namespace loftwick
