// The upload run of a cycle as the driver runs it, over a small BBS in memory: the records,
// log lines and screens of whole listings, and of single entries.
#include "control/upload_into_area.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bbsdata/dir_file.h"
#include "control/area_picker.h"
#include "control/run_context.h"
#include "control/startup_settings.h"
#include "control/upload_screen.h"
#include "output/run_report.h"
#include "output/run_summary.h"
#include "support/stop_of.h"
#include "support/upload_test_tree.h"
#include "upload/area_upload.h"
#include "upload/description.h"
#include "upload/dir_index.h"
#include "upload/extended_dat.h"
#include "upload/failure_places.h"
#include "upload/file_entry_form.h"
#include "upload/listing_file.h"

namespace loftwick {
namespace {

using namespace testing_tree;

// The driver's state as the start-up, the prompts and the picker leave it for the GAMES
// area, unattended, with 2 fields before the description.
struct AreaRunTree : UploadTree {
  // Leaves area.dir empty, so a test can put files and old records on the disk first and have the
  // .dir file opened later, by OpenDir or by RunListing.
  AreaRunTree() {
    ctx.cycle.request.unattended_mode = true;
    ctx.settings.min_file_points = 0;
    ctx.settings.uploader_number = kUploaderNumber;
    ctx.settings.data_path = kDataPath;
    ctx.settings.logs_path = kLogsPath;
    ctx.cycle.list_path = kListPath;
    // The two fields are the name and the date, so "GAME.ZIP 01/12/94 A game" gives the
    // description "A game".
    ctx.cycle.fields_before_description = 2;
    area.area_number = 1;
    area.plain_area_name = "Games";
    area.area = HostArea{"Games", "GAMES", kAreaPath, 0};
  }

  // Opens the area's .dir file as the picker leaves it: through `fs`, in the record mode.
  void OpenDir() { ASSERT_TRUE(DirFile::Open(fs, clock, kDirPath, &area.dir).ok()); }

  // The listing stage of one cycle: the listing read, then the upload run.
  void RunListing() {
    // A test that injects a fault calls OpenDir itself before adding it, so the fault strikes in
    // the run and not in the opening here. In other tests the file is opened at this point, and
    // again for each later run, since a run leaves area.dir empty.
    if (!area.dir) OpenDir();
    // Both failure places go in with the read, because the listing stays open after it: a failed
    // close shows up later, when the driver's Close is called, and must still name its place.
    ctx.cycle.listing =
        ListingFile::Read(fs, kListPath, {upload_place::kListingRead, upload_place::kListingClose});
    ASSERT_TRUE(ctx.cycle.listing);
    // The log outlives the run, so a second RunListing on the same tree writes on through the same
    // ActivityLog unless the test resets it.
    if (!log) log.emplace(ActivityLogSettings{ctx.settings.logs_path, 0});
    // The index is new for each run. A file added by an earlier run is therefore found again
    // through the records in the .dir file, not through anything remembered in memory.
    DirIndex index;
    const UploadTally run =
        UploadIntoArea(ctx, area, *log, platform, *ctx.cycle.listing->Entries(), index, reported);
    // files_added holds the last run's count alone, while ctx.tally sums up all runs of the tree.
    // After two runs that add 2 files and then none, files_added is 0 and the tally's count is
    // still 2.
    files_added = run.files_added;
    ctx.tally += run;
  }

  // Holds the work records and the running tally, so it has to be the same object from one run to
  // the next for the carry-over between cycles to show.
  RunContext ctx;
  AreaChoice area;
  ReportedUploadRun reported;
  std::optional<ActivityLog> log;  // open from the run to the end of the cycle
  int64_t files_added = 0;         // by the last run
};

// What every run writes to the log before its first upload line, with the test clock's time. A run
// that adds nothing leaves exactly this text, and a second run on the same log adds it once more.
const char kHeader[] = " \r\n^3LOFTWICK Logon^5 [9:05 am  Mon Apr 10, 1995]^4 (Keyboard)^3\r\n";

// A run builds over the work records the run before left: the first record of an area
// whose .dir file holds none keeps, in the bytes no field sets, those of the record built
// last, and its extended record those of the extended record stored last.
TEST(UploadRun, TheNextRunBuildsOverTheWorkRecordsTheRunBeforeLeft) {
  // The text is 46 characters with its last blank. Adding "end" makes 49, over the forty seven the
  // first listing speaks of, so both listings spill into an extended record and both kinds of work
  // record are put to use.
  const std::string description = "This is a long description that goes over the ";
  AreaRunTree tree;
  tree.AddAreaFile("LONG.ZIP", 384);
  tree.SetListing("LONG.ZIP 02/02/94 " + description +
                  "limit of forty seven characters and then continues\r\n");
  tree.RunListing();
  // Kept as the base for the expected bytes below: whatever a field of the next record does not
  // set must equal the byte at the same place here.
  const std::string first = tree.Dir();
  const std::string first_extended = tree.disk.Contents(kExtendedPath);
  ASSERT_EQ(first.size(), 146u);
  ASSERT_EQ(first_extended.size(), 459u);

  // The next cycle, into an area whose .dir file is empty.
  tree.disk.AddFile(kDirPath, "");
  // With both emptied, RunListing opens the .dir file and a new ActivityLog as for a new cycle.
  // ctx stays as it is, and with it the work records under test.
  tree.area.dir.reset();
  tree.log.reset();
  tree.AddAreaFile("TOOL.ZIP", 384);
  tree.SetListing("TOOL.ZIP 02/02/94 " + description + "end\r\n");
  tree.RunListing();
  // extended_index is 1 although this is the first record of the .dir file: extended.dat was not
  // emptied and still holds LONG.ZIP's record as number 0.
  EXPECT_EQ(tree.Dir(), EntryRecordBytes({.file_name = "TOOL    .ZIP",
                                          .description = description,
                                          .last_block_bytes = 128,
                                          .blocks = 3,
                                          .extended_index = 1},
                                         first));
  // The old extended record stays in front unchanged, and the new one is appended, with the same
  // first_extended serving as the bytes it was built over.
  EXPECT_EQ(tree.disk.Contents(kExtendedPath),
            first_extended + ExtendedRecordBytes({"end", "", "", ""}, first_extended));
}

// Takes one listing through each stage: a description continued on a second line, one too long for
// its record, a file that is not in the area, and a closing blank line that counts as no entry.
// The records, the log, the tally, the waits and the screen are then compared for the same run.
TEST(UploadRun, AddsListedFilesWithTheirRecordsLogLinesAndScreens) {
  AreaRunTree tree;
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

  // 1000 bytes are 7 whole blocks of 128, or 896, with 104 left over. The continuation line is
  // joined to the first with one blank, its bar and indent dropped.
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
  // The rest of the description is broken at words: the first line is 41 characters with its
  // blank, and "continues" would make it 50, so that word goes to the second line.
  EXPECT_EQ(
      tree.disk.Contents(kExtendedPath),
      ExtendedRecordBytes({"limit of forty seven characters and then ", "continues", "", ""}));
  // Both sizes are below 1024 bytes and so show as 0k. MISSING.ZIP leaves no line, as the log
  // tells of uploads and not of passed-over entries.
  EXPECT_EQ(tree.Log(), std::string(kHeader) +
                            "   ^3Upload \"GAME.ZIP\" to Games (0k)\r\n"
                            "   ^3Upload \"LONG.ZIP\" to Games (0k)\r\n");
  EXPECT_EQ(tree.files_added, 2);
  EXPECT_EQ(tree.ctx.tally.entries_read, 3);
  EXPECT_EQ(tree.ctx.tally.files_missing, 1);
  EXPECT_EQ(tree.ctx.tally.already_listed, 0);
  // One wait for three entries: the missing file's message is held on the screen for 500
  // milliseconds, and the two uploads go on at once.
  EXPECT_EQ(tree.clock.pauses(), std::vector<int>{500});

  // The screen is looked at after the run, so rows 10 and 12 show the last entry, MISSING.ZIP,
  // written over what the two uploads left there.
  const ScreenModel& screen = tree.console.screen();
  EXPECT_EQ(screen.RowTextTrimmed(1), "LOFTWICK v3.1 (04-10-95)");
  EXPECT_EQ(screen.RowTextTrimmed(10), "Found MISSING.ZIP in D:\\GAMES\\FILES.BBS");
  EXPECT_EQ(screen.RowTextTrimmed(12), "MISSING.ZIP does not exist in C:\\CD\\GAMES\\");

  // The .dir file is put on disk, then closed.
  EXPECT_FALSE(tree.area.dir);
  const std::vector<std::string>& log = tree.disk.log();
  // The close must be the very next disk call after the sync, so nothing can be written to the
  // file between the two. The ASSERT guards the step to sync + 1, which would be invalid at the
  // end of the log.
  auto sync = std::find(log.begin(), log.end(), "sync " + kDirPath);
  ASSERT_NE(sync, log.end());
  EXPECT_EQ(*(sync + 1), "close " + kDirPath);
}

// Running the same listing again must leave both data files byte for byte as they were. The long
// description matters here: an extended record stored before the duplicate check would make
// extended.dat grow even though no entry is added.
TEST(UploadRun, ASecondRunAddsNothing) {
  AreaRunTree tree;
  tree.AddAreaFile("GAME.ZIP", 1000);
  tree.AddAreaFile("LONG.ZIP", 10);
  tree.SetListing("GAME.ZIP 01/12/94 A game\r\nLONG.ZIP 01/12/94 " + std::string(60, 'x') +
                  " and more\r\n");
  tree.RunListing();
  const std::string dir = tree.Dir();
  const std::string extended = tree.disk.Contents(kExtendedPath);
  const std::string log = tree.Log();
  tree.RunListing();
  EXPECT_EQ(tree.Dir(), dir);
  EXPECT_EQ(tree.disk.Contents(kExtendedPath), extended);
  // The second run still writes its header lines, with no upload line after them.
  EXPECT_EQ(tree.Log(), log + kHeader);
  EXPECT_EQ(tree.files_added, 0);
  // The tally covers both runs, but the first found nothing listed, so both counts come from the
  // second.
  EXPECT_EQ(tree.ctx.tally.already_listed, 2);
  EXPECT_EQ(tree.console.screen().RowTextTrimmed(12),
            "LONG.ZIP already exists in C:\\CD\\GAMES\\ File Listing");
}

TEST(UploadRun, BlocksAndLastBlockBytesOfEachSize) {
  struct Case {
    size_t size;
    uint16_t blocks;
    uint8_t last_block_bytes;
  };
  // A size that is no multiple of 128 stores its remainder: 129 is 1 block and 1 byte, 1000 is 7
  // blocks and 104 bytes. The whole multiples are listed one by one because they differ: 128 and
  // 384 store 128 bytes, while 256 stores 0. The partial block is not counted, so 127 bytes have 0
  // blocks.
  const Case cases[] = {{0, 0, 0},   {1, 0, 1},   {127, 0, 127}, {128, 1, 128},
                        {129, 1, 1}, {256, 2, 0}, {384, 3, 128}, {1000, 7, 104}};
  AreaRunTree tree;
  std::string listing;
  for (const Case& c : cases) {
    std::string name = "S" + std::to_string(c.size) + ".BIN";
    tree.AddAreaFile(name, c.size);
    listing += name + " 01/01/95 size\r\n";
  }
  tree.SetListing(listing);
  tree.RunListing();
  const std::string dir = tree.Dir();
  // One record of 146 bytes per case, in the order of the listing, which lets the loop below find
  // case i at i * 146.
  ASSERT_EQ(dir.size(), std::size(cases) * 146);
  for (size_t i = 0; i < std::size(cases); ++i) {
    const std::string record = dir.substr(i * 146, 146);
    EXPECT_EQ(static_cast<uint8_t>(record[78]), cases[i].last_block_bytes) << cases[i].size;
    // The block count is two bytes, low byte first. The casts keep a byte of 0x80 or more from
    // being widened as a negative char.
    EXPECT_EQ(static_cast<uint8_t>(record[79]) | static_cast<uint8_t>(record[80]) << 8,
              cases[i].blocks)
        << cases[i].size;
  }
}

TEST(UploadRun, FilePoints) {
  struct Case {
    uint8_t use_file_points, kb_per_file_point, min_file_points;
    size_t size;
    int16_t points;
  };
  // Size in whole KB divided by kb_per_file_point, but not less than the minimum: 1048576 bytes
  // are 1024 KB, which over 10 gives 102, and 5000 bytes are 4 KB, which gives 0 and is raised to
  // 1. With use_file_points at 0 or 2 the result is 0 and even the minimum of 5 is ignored. A
  // kb_per_file_point of 0 must not be divided by and yields the minimum, 3.
  const Case cases[] = {
      {1, 10, 1, 5000, 1},    {1, 10, 1, 1048576, 102}, {1, 10, 0, 1023, 0},
      {0, 10, 5, 1048576, 0}, {2, 10, 5, 1048576, 0},   {1, 0, 3, 1048576, 3},
  };
  for (const Case& c : cases) {
    // A new tree per case, since the settings must be in place before the run and each record has
    // to be the first of its .dir file.
    AreaRunTree tree;
    tree.ctx.settings.host.use_file_points = c.use_file_points;
    tree.ctx.settings.host.kb_per_file_point = c.kb_per_file_point;
    tree.ctx.settings.min_file_points = c.min_file_points;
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

TEST(UploadRun, TheUploaderComesFromUsersDat) {
  struct Case {
    int16_t uploader_number;
    std::string users;
    std::string stored_name;
  };
  const std::string forty(40, 'N');
  // The uploader number counts users.dat records from 0, so 1 picks "Second". The 40-character
  // name is cut to 36, the room the entry record has for it.
  const Case cases[] = {
      {0, UserRecordBytes("First User", 'a') + UserRecordBytes("Second", 'b'), "First User"},
      {1, UserRecordBytes("First User", 'a') + UserRecordBytes("Second", 'b'), "Second"},
      {0, UserRecordBytes(forty, 'a'), forty.substr(0, 36)},
  };
  for (const Case& c : cases) {
    AreaRunTree tree;
    tree.disk.AddFile(kUsersPath, c.users);
    tree.ctx.settings.uploader_number = c.uploader_number;
    tree.AddAreaFile("F.ZIP", 1);
    tree.SetListing("F.ZIP 01/01/95 x\r\n");
    tree.RunListing();
    const std::string dir = tree.Dir();
    ASSERT_EQ(dir.size(), 146u);
    // The name is stored with its length in the byte before it, so a cut name must also show the
    // cut length, 36 and not 40.
    EXPECT_EQ(dir.substr(83, 1 + c.stored_name.size()),
              std::string(1, char(c.stored_name.size())) + c.stored_name);
    EXPECT_EQ(static_cast<uint8_t>(dir[81]), c.uploader_number);
  }
}

TEST(UploadRun, AnUploaderPastTheLastUserEndsTheRunBeforeAnyEntry) {
  AreaRunTree tree;
  tree.ctx.settings.uploader_number = 2;  // users.dat holds records 0 and 1
  tree.AddAreaFile("F.ZIP", 1);
  tree.SetListing("F.ZIP 01/01/95 x\r\n");
  // StopOf catches the stop the run raises, so the test can go on to look at the log and the disk
  // calls made up to then.
  std::optional<IoFailureStop> stop = StopOf([&] { tree.RunListing(); });
  ASSERT_TRUE(stop);
  EXPECT_EQ(stop->code, 100);
  EXPECT_EQ(stop->place.offset, upload_place::kUsersRead.offset);
  EXPECT_EQ(tree.Log(), kHeader);  // the header comes first
  // A "find" line would mean the area had been searched for an entry's file. With none, the run
  // ended before its first entry.
  for (const std::string& line : tree.disk.log())
    EXPECT_EQ(line.rfind("find ", 0), std::string::npos);
}

TEST(UploadRun, RequiredFailuresEndTheProgram) {
  struct Case {
    const char* name;
    Fault fault;
    FailurePlace place;
    int code;
  };
  // Each failure must end the program with its own place, so that a changed order of calls, or a
  // place handed to the wrong call, shows up here. The codes pass through as injected, except for
  // the short write: that fault carries no code, and the 101 comes from fewer bytes being written
  // than asked for.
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
    AreaRunTree tree;
    tree.AddAreaFile("F.ZIP", 1);
    tree.SetListing("F.ZIP 01/01/95 x\r\n");
    // Opened before the fault is added, so that a fault on GAMES.DIR cannot strike in the test's
    // own opening of the file.
    tree.OpenDir();
    tree.fs.AddFault(c.fault);
    std::optional<IoFailureStop> stop = StopOf([&] {
      tree.RunListing();
      tree.ctx.cycle.listing->Close();  // as the driver closes it at the end of the cycle
    });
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
  // 45 letters, a blank and "more" make 50 characters, too long for the entry record, so each of
  // the two files gets an extended record.
  const std::string long_text = std::string(45, 'a') + " more words";
  const Case cases[] = {
      {"with extended records",
       "A.ZIP 01/01/95 " + long_text + "\r\nB.ZIP 01/01/95 " + long_text + "\r\n",
       {"sync " + kExtendedPath, "sync " + kDirPath}},
      {"without", "A.ZIP 01/01/95 short\r\nB.ZIP 01/01/95 short\r\n", {"sync " + kDirPath}},
  };
  for (const Case& c : cases) {
    AreaRunTree tree;
    tree.AddAreaFile("A.ZIP", 1);
    tree.AddAreaFile("B.ZIP", 1);
    tree.SetListing(c.listing);
    tree.RunListing();
    // Every sync of the run is gathered in order. Two files are added in each case, so a sync per
    // record would give a longer list than the one expected.
    std::vector<std::string> syncs;
    for (const std::string& line : tree.disk.log()) {
      if (line.rfind("sync ", 0) == 0) syncs.push_back(line);
    }
    EXPECT_EQ(syncs, c.syncs) << c.name;
    EXPECT_EQ(tree.disk.log().back(), "close " + kDirPath) << c.name;
  }
}

// Unlike a failed sync of the .dir file, which stops the program, this one lets the run finish:
// the record is kept and the .dir file is still closed.
TEST(UploadRun, AFailureToPutExtendedDatOnDiskIsPassedOver) {
  AreaRunTree tree;
  tree.AddAreaFile("A.ZIP", 1);
  tree.SetListing("A.ZIP 01/01/95 " + std::string(45, 'a') + " more words\r\n");
  tree.OpenDir();
  tree.fs.AddFault(Fault::On(FsCall::kSync).Path("extended"));
  tree.RunListing();
  // Shows that the fault really struck. Without this check the test would also pass if
  // extended.dat had not been synced at all.
  EXPECT_EQ(tree.fs.injected(), 1);
  EXPECT_EQ(tree.Dir().size(), 146u);
  EXPECT_FALSE(tree.area.dir);
}

TEST(UploadRun, TheUploadLineIsInTheLogBeforeTheRecordIsWritten) {
  AreaRunTree tree;
  tree.AddAreaFile("F.ZIP", 1);
  tree.SetListing("F.ZIP 01/01/95 x\r\n");
  tree.OpenDir();
  // The write breaks off after 10 of the 146 bytes, which ends the run. The log line must be there
  // all the same, so a line in the log tells of an upload begun and does not prove that its record
  // is complete.
  tree.fs.AddFault(Fault::On(FsCall::kWrite).Path("GAMES.DIR").ShortWrite(10));
  EXPECT_TRUE(StopOf([&] { tree.RunListing(); }));
  EXPECT_EQ(tree.LogAfterHeader(), "   ^3Upload \"F.ZIP\" to Games (0k)\r\n");
}

TEST(UploadRun, AnUnreadableRecordSkipsOnlyItsEntry) {
  AreaRunTree tree;
  tree.disk.AddFile(kDirPath, EntryRecordBytes({.file_name = "OLD     .ZIP"}));
  tree.AddAreaFile("A.ZIP", 1);
  tree.AddAreaFile("B.ZIP", 1);
  tree.SetListing("A.ZIP 01/01/95 a\r\nB.ZIP 01/01/95 b\r\n");
  tree.OpenDir();
  // The fault hits the duplicate check for A.ZIP, which has to read OLD's record. With the record
  // unread it is not known whether A.ZIP is listed, so A.ZIP is not added. The check for B.ZIP
  // then reads without trouble.
  tree.fs.AddFault(Fault::On(FsCall::kRead).Path("GAMES.DIR").Code(5));
  tree.RunListing();
  const std::string dir = tree.Dir();
  ASSERT_EQ(dir.size(), 2u * 146);
  // B stands right after OLD, where A would have been. The length byte is a string of its own
  // because "\x0cB" would be read as one longer hex number.
  EXPECT_EQ(dir.substr(146, 6), std::string("\x0c") + "B    ");
  EXPECT_TRUE(tree.clock.pauses().empty());  // no message, no wait
  EXPECT_EQ(tree.files_added, 1);
}

TEST(UploadRun, TheDateIsReadForEveryEntry) {
  AreaRunTree tree;
  // The first time queued is in addition to one for each entry, as the log header also carries a
  // time. Midnight falls between A.ZIP and B.ZIP, so a date read once for the whole run would give
  // both records 04/10/95.
  tree.clock.QueueTimes({MakeDateTime(1995, 4, 10, 23, 59), MakeDateTime(1995, 4, 10, 23, 59),
                         MakeDateTime(1995, 4, 11, 0, 0)});
  tree.AddAreaFile("A.ZIP", 1);
  tree.AddAreaFile("B.ZIP", 1);
  tree.SetListing("A.ZIP 01/01/95 a\r\nB.ZIP 01/01/95 b\r\n");
  tree.RunListing();
  const std::string dir = tree.Dir();
  ASSERT_EQ(dir.size(), 2u * 146);
  EXPECT_EQ(dir.substr(120, 9),
            "\x08"
            "04/10/95");
  EXPECT_EQ(dir.substr(146 + 120, 9),
            "\x08"
            "04/11/95");
  // The day number is stored beside the date text and has to move on with it. One read at a
  // different moment could disagree with the text across midnight.
  EXPECT_EQ(static_cast<uint8_t>(dir[146 + 129]) | static_cast<uint8_t>(dir[146 + 130]) << 8,
            kTodayDayNumber + 1);
}

// A BBS appending the DOS way covers the run's first record right after it is written:
// the end of the run appends it again, and standard error, the report and the summary line
// tell where it stands now.
TEST(UploadRun, ARecordAnotherProgramCoveredIsAppendedAgainAndToldOf) {
  AreaRunTree tree;
  tree.AddAreaFile("A.ZIP", 1);
  tree.AddAreaFile("B.ZIP", 1);
  tree.SetListing("A.ZIP 01/01/95 a\r\nB.ZIP 01/01/95 b\r\n");
  tree.disk.ShareWithOthers();
  bool covered = false;
  // Plays the other program: as soon as a write of record size reaches the .dir file, it puts its
  // own record at the same offset. The flag is set before that write, so the hook acts once and
  // leaves B's record and the repeated one alone.
  tree.disk.SetWriteHook([&](const std::string& path, int64_t offset, size_t size) {
    if (path != kDirPath || size != 146 || covered) return;
    covered = true;
    tree.disk.WriteAt(kDirPath, offset, EntryRecordBytes({.file_name = "THEIRS  .ZIP"}));
  });
  tree.RunListing();
  ASSERT_TRUE(covered);
  // Record 0 is now THEIRS and record 1 is B, so A goes to the end as record 2. The 1 steps over
  // the name's length byte.
  EXPECT_EQ(tree.Dir().substr(2 * 146 + 1, 12), "A       .ZIP");
  // The numbers stay in the order the files were added: A's 0 is replaced by 2 in its own place,
  // and B's 1 follows.
  EXPECT_EQ(tree.reported.appended_numbers, (std::deque<int64_t>{2, 1}));
  EXPECT_EQ(tree.reported.appended_again, 1);
  EXPECT_EQ(tree.ctx.notices.lines(),
            std::vector<std::string>{"A.ZIP: another program's write covered record 0 of " +
                                     kDirPath + "; appended again as record 2"});
  // Appending A.ZIP again is counted apart and does not make a third file added.
  EXPECT_EQ(tree.ctx.tally.files_added, 2);
  EXPECT_EQ(tree.ctx.tally.appended_again, 1);
  // The range runs from the lowest to the highest number held now, 1 to 2. Record 0 is left out
  // because it belongs to the other program. The 100 is in milliseconds and prints as 0.1 s.
  EXPECT_EQ(RunSummaryText(tree.ctx.tally, 100),
            "loftwick: 2 entries read, 2 files added, 0 missing, 0 already listed, 1 records "
            "appended again, 0.1 s; records 1 to 2 added\n");
}

// Comments and rules are passed over with nothing shown and no wait; only the missing
// file waits. Their indented lines go with them.
TEST(UploadRun, CommentsAndRulesPassWithoutAWait) {
  AreaRunTree tree;
  tree.SetListing(
      "; GAMES directory\r\n"
      "   written 1994\r\n"
      "=========\r\n"
      "NOPE.ZIP 01/01/94 Not there\r\n");
  tree.RunListing();
  EXPECT_EQ(tree.clock.pauses(), std::vector<int>{500});
  // The comment with its indented line is one entry, the rule is the second and NOPE.ZIP the
  // third. The first two are counted as read and also as lines that name no file.
  EXPECT_EQ(tree.ctx.tally.entries_read, 3);
  EXPECT_EQ(tree.ctx.tally.not_file_lines, 2);
  EXPECT_EQ(tree.ctx.tally.files_missing, 1);
  EXPECT_EQ(tree.reported.missing.count, 1);
  EXPECT_EQ(tree.Log(), kHeader);
  EXPECT_EQ(RunSummaryText(tree.ctx.tally, 100),
            "loftwick: 3 entries read, 0 files added, 1 missing, 0 already listed, 2 not a file "
            "line, 0.1 s\n");
}

TEST(UploadRun, AnEmptyListingTakesOneEmptyEntryAndAddsNothing) {
  AreaRunTree tree;
  tree.SetListing("");
  tree.RunListing();
  EXPECT_EQ(tree.ctx.cycle.listing->line_count(), 0);
  EXPECT_EQ(tree.Dir(), "");
  EXPECT_EQ(tree.Log(), kHeader);
  // The empty entry is not counted as read, and row 10 below stays blank because no "Found" line
  // is shown for it.
  EXPECT_EQ(tree.ctx.tally.entries_read, 0);
  EXPECT_EQ(tree.console.screen().RowTextTrimmed(10), "");
}

// A run of same-coloured text on a screen row.
struct Piece {
  std::string text;
  uint8_t colour;
};

// The row's text from column 1 as pieces of one colour each, trailing blanks dropped.
std::vector<Piece> PiecesOf(const ScreenModel& screen, int row) {
  std::string text = screen.RowTextTrimmed(row);
  std::vector<Piece> pieces;
  for (size_t i = 0; i < text.size(); ++i) {
    // Screen columns count from 1 and the string from 0, hence the i + 1.
    uint8_t colour = screen.At(static_cast<int>(i) + 1, row).attr;
    if (pieces.empty() || pieces.back().colour != colour) pieces.push_back({"", colour});
    pieces.back().text += text[i];
  }
  return pieces;
}

// EXPECT_EQ on vectors of Piece needs this comparison, and uses the output operator below to print
// a readable row when one differs.
bool operator==(const Piece& a, const Piece& b) {
  return a.text == b.text && a.colour == b.colour;
}
std::ostream& operator<<(std::ostream& out, const Piece& p) {
  return out << "[" << p.text << "|" << int(p.colour) << "]";
}

// Runs one entry in a tree whose rows 12 and 13 are full of X's, to show what the
// blanking of row 12 covers.
struct OneEntry {
  // 160 X's from column 1 of row 12 fill two rows of 80 columns.
  explicit OneEntry(std::string entry_line) : line(std::move(entry_line)) {
    tree.console.SetCursor(1, 12);
    tree.console.Write(std::string(160, 'X'));
  }
  // Opens the .dir file and enters the first line, so old records must be on the disk before it is
  // called. Further lines go through Enter, which needs the file opened here.
  void Run() {
    tree.OpenDir();
    Enter(line);
  }
  // One more entry through the same upload.
  void Enter(const std::string& entry_line) {
    // The upload is built at the first entry and kept, so later entries meet the same index and
    // work records, as they would within one run. Building it moves area.dir out of the tree,
    // which is why it can be done just once.
    if (!upload) {
      const StartupSettings& settings = tree.ctx.settings;
      form.emplace(FilePointRules{settings.host.use_file_points, settings.host.kb_per_file_point,
                                  settings.min_file_points},
                   kUploaderNumber, kUploaderName);
      screen.emplace(tree.console, tree.clock, UploadScreenSettings{settings.pause_milliseconds},
                     UploadScreenTexts{kListPath, kAreaPath, "Games"});
      upload.emplace(AreaUploadSettings{kAreaPath, "Games"},
                     AreaUploadParts{std::move(tree.area.dir),
                                     std::make_unique<ExtendedDat>(
                                         tree.fs, tree.clock, kExtendedPath, ExtendedDescRecord{}),
                                     log, *form, descriptions, index, *screen},
                     tree.fs, tree.clock);
    }
    Count(upload->Enter(entry_line));
  }
  // An outcome other than these three changes no count.
  void Count(EntryOutcome outcome) {
    if (outcome == EntryOutcome::kMissing) ++tally.files_missing;
    if (outcome == EntryOutcome::kAlreadyListed) ++tally.already_listed;
    if (outcome == EntryOutcome::kAdded) ++tally.files_added;
  }
  std::string line;
  AreaRunTree tree;
  ActivityLog log{ActivityLogSettings{kLogsPath, 0}};  // not opened: the run opens it
  DirIndex index;
  ListingDescription descriptions{2};
  // These are filled in by Enter. They are declared after the tree, the log and the index, and the
  // upload after the form and the screen, so that each is destroyed before the parts it was built
  // from.
  std::optional<GenerationAEntryForm> form;
  std::optional<UploadScreen> screen;
  std::optional<AreaUpload> upload;
  UploadTally tally;
};

TEST(UploadEntry, ScreenLinesAndColours) {
  const std::vector<Piece> found_game = {
      {"Found ", 9}, {"GAME.ZIP", 12}, {" in ", 9}, {kListPath, 14}};
  struct Case {
    const char* name;
    std::string entry_line;
    std::vector<Piece> found_line;
    std::vector<Piece> decision_line;
    std::vector<int> pauses;
  };
  // The colours tell the parts apart: 9 for the fixed words, 12 for the file name, 14 for the
  // place. In the last case the empty name leaves no piece of its own, so "Found " and " in " run
  // together as one piece with two blanks.
  const Case cases[] = {
      {"missing",
       "GAME.ZIP 01/01/95 x",
       found_game,
       {{"GAME.ZIP", 12}, {" does not exist in ", 9}, {kAreaPath, 14}},
       {500}},
      {"already listed",
       "LISTED.ZIP 01/01/95 x",
       {{"Found ", 9}, {"LISTED.ZIP", 12}, {" in ", 9}, {kListPath, 14}},
       {{"LISTED.ZIP", 12}, {" already exists in ", 9}, {kAreaPath + " File Listing", 14}},
       {500}},
      {"uploading",
       "NEW.ZIP 01/01/95 x",
       {{"Found ", 9}, {"NEW.ZIP", 12}, {" in ", 9}, {kListPath, 14}},
       {{"Uploading ", 9}, {"NEW.ZIP", 12}, {" to ", 9}, {"Games", 14}},
       {}},
      {"a lower-case name: the listing's name, then the file system's",
       "new.zip 01/01/95 x",
       {{"Found ", 9}, {"new.zip", 12}, {" in ", 9}, {kListPath, 14}},
       {{"Uploading ", 9}, {"NEW.ZIP", 12}, {" to ", 9}, {"Games", 14}},
       {}},
      {"a line beginning with a blank has an empty name",
       " NEW.ZIP x",
       {{"Found  in ", 9}, {kListPath, 14}},
       {{" does not exist in ", 9}, {kAreaPath, 14}},
       {500}},
  };
  for (const Case& c : cases) {
    OneEntry entry(c.entry_line);
    entry.tree.AddAreaFile("NEW.ZIP", 10);
    entry.tree.AddAreaFile("LISTED.ZIP", 10);
    entry.tree.disk.AddFile(kDirPath, EntryRecordBytes({.file_name = "LISTED  .ZIP"}));
    entry.Run();
    const ScreenModel& screen = entry.tree.console.screen();
    EXPECT_EQ(PiecesOf(screen, 10), c.found_line) << c.name;
    EXPECT_EQ(screen.RowText(10).substr(screen.RowTextTrimmed(10).size()),
              std::string(80 - screen.RowTextTrimmed(10).size(), ' '))
        << c.name;  // the 57 blanks after ListPath cover the rest of the row
    EXPECT_EQ(PiecesOf(screen, 12), c.decision_line) << c.name;
    // Row 12 is blanked with 91 blanks: all of it and 11 columns of row 13.
    EXPECT_EQ(screen.RowText(13), std::string(11, ' ') + std::string(69, 'X')) << c.name;
    EXPECT_EQ(entry.tree.clock.pauses(), c.pauses) << c.name;
  }
}

TEST(UploadEntry, FilesTheSearchDoesNotSeeAreMissing) {
  struct Case {
    const char* name;
    std::string entry_line;
    bool added;
  };
  // The names refused here mostly have a matching file or directory on the disk, set up below, so
  // it is the search that turns them down and not a bare absence. LONGFILENAME.ZIP, for one,
  // exists in the area and still counts as missing.
  const Case cases[] = {
      {"a name with a blank after it", "NEW.ZIP ", true},
      {"a name alone, with no blank after it", "NEW.ZIP", true},
      {"a line beginning with a blank names no file", " NEW.ZIP", false},
      {"a directory of that name", "SUBDIR 01/01/95 x", false},
      {"a hidden file", "HIDDEN.ZIP 01/01/95 x", false},
      {"a wildcard", "*.ZIP 01/01/95 x", false},
      {"a path out of the area", "..\\OTHER\\NEW.ZIP 01/01/95 x", false},
      {"a path with slashes", "../OTHER/NEW.ZIP 01/01/95 x", false},
      {"a drive", "C:NEW.ZIP 01/01/95 x", false},
      {"a name longer than 8.3", "LONGFILENAME.ZIP 01/01/95 x", false},
  };
  for (const Case& c : cases) {
    OneEntry entry(c.entry_line);
    entry.tree.AddAreaFile("NEW.ZIP", 10);
    entry.tree.AddAreaFile("LONGFILENAME.ZIP", 10);
    entry.tree.disk.AddDirectory(kAreaPath + "SUBDIR");
    entry.tree.disk.AddHidden(kAreaPath + "HIDDEN.ZIP", "h");
    entry.tree.disk.AddFile("C:\\CD\\OTHER\\NEW.ZIP", "o");
    entry.Run();
    EXPECT_EQ(entry.tree.Dir().size(), c.added ? 146u : 0u) << c.name;
    EXPECT_EQ(entry.tally.files_missing, c.added ? 0 : 1) << c.name;
  }
}

TEST(UploadEntry, StoredNamesInEitherFormCountAsListed) {
  struct Case {
    const char* name;
    std::string stored;
    std::string entry_line;
    bool listed;
  };
  // The check compares letter case, but against the name the search found, which is in upper case.
  // So "game.zip" in the listing matches a stored "GAME    .ZIP", while a stored "game    .zip"
  // does not match and a second record is added: 292 bytes, or 2 * 146.
  const Case cases[] = {
      {"padded", "GAME    .ZIP", "GAME.ZIP x", true},
      {"compact", "GAME.ZIP", "GAME.ZIP x", true},
      {"without extension", "README  .   ", "README x", true},
      {"another letter case", "game    .zip", "GAME.ZIP x", false},
      {"a lower-case listing name for a stored upper-case name", "GAME    .ZIP", "game.zip x",
       true},
  };
  for (const Case& c : cases) {
    OneEntry entry(c.entry_line);
    entry.tree.AddAreaFile("GAME.ZIP", 10);
    entry.tree.AddAreaFile("README", 10);
    entry.tree.disk.AddFile(kDirPath, EntryRecordBytes({.file_name = c.stored}));
    entry.Run();
    EXPECT_EQ(entry.tree.Dir().size(), c.listed ? 146u : 292u) << c.name;
    EXPECT_EQ(entry.tally.already_listed, c.listed ? 1 : 0) << c.name;
  }
}

TEST(UploadEntry, TheSameFileTwiceIsAddedOnce) {
  OneEntry entry("GAME.ZIP 01/01/95 first");
  entry.tree.AddAreaFile("GAME.ZIP", 10);
  entry.Run();
  // Goes through the same upload, so the record appended a moment ago must already count as
  // listed. The second description is not taken over.
  entry.Enter("GAME.ZIP 01/01/95 second");
  EXPECT_EQ(entry.tree.Dir().size(), 146u);
  EXPECT_EQ(entry.tally.files_added, 1);
  EXPECT_EQ(entry.tree.console.screen().RowTextTrimmed(12),
            "GAME.ZIP already exists in " + kAreaPath + " File Listing");
}

TEST(UploadEntry, TheFileNameIsTheFoundNamePadded) {
  OneEntry entry("game.zip 01/01/95 x");
  entry.tree.AddAreaFile("game.zip", 10);  // the search reports it in upper case
  entry.Run();
  EXPECT_EQ(entry.tree.Dir().substr(0, 13),
            "\x0c"
            "GAME    .ZIP");
  EXPECT_EQ(entry.tree.LogAfterHeader(), "");  // the log is opened by the run, not here
}

// An old record whose bytes no field of a new record covers all differ from zero.
std::string OldRecord(const std::string& stored_name) {
  std::string held(146, '\0');
  // Gives bytes from 0x40 to 0x71, none of them zero, so a new record that wrongly started out
  // from zeros would differ from the expected one.
  for (size_t i = 0; i < held.size(); ++i) held[i] = static_cast<char>(0x40 + i % 50);
  return EntryRecordBytes({.file_name = stored_name,
                           .description = std::string(50, 'd'),
                           .uploader_name = std::string(36, 'n')},
                          held);
}

TEST(UploadEntry, ANewRecordKeepsTheBytesOfTheLastRecordThatNoFieldCovers) {
  OneEntry entry("NEW.ZIP 01/01/95 Short");
  entry.tree.AddAreaFile("NEW.ZIP", 10);
  const std::string first = OldRecord("FIRST   .ZIP");
  const std::string last = OldRecord("LAST    .ZIP");
  entry.tree.disk.AddFile(kDirPath, first + last);
  entry.Run();
  // Names just the fields a new record sets and takes every other byte from the record that stood
  // last in the file before the run.
  const std::string expected = EntryRecordBytes(
      {.file_name = "NEW     .ZIP", .description = "Short", .last_block_bytes = 10, .blocks = 0},
      last);
  EXPECT_EQ(entry.tree.Dir(), first + last + expected);
}

TEST(UploadEntry, AMatchLeavesItsRecordInTheWorkRecord) {
  // The check for B.ZIP ends at B's record. The BBS then empties the .dir file, so the
  // next record is built over what the check left: B's bytes.
  OneEntry entry("B.ZIP 01/01/95 x");
  entry.tree.AddAreaFile("B.ZIP", 10);
  entry.tree.AddAreaFile("NEW.ZIP", 10);
  const std::string b = OldRecord("B       .ZIP");
  entry.tree.disk.AddFile(kDirPath, OldRecord("A       .ZIP") + b + OldRecord("C       .ZIP"));
  entry.Run();
  entry.tree.disk.AddFile(kDirPath, "");
  // Uses the upload that checked B.ZIP. A new one would start from its own work record, and B's
  // bytes would be gone.
  entry.Enter("NEW.ZIP 01/01/95 y");
  EXPECT_EQ(entry.tree.Dir(),
            EntryRecordBytes(
                {.file_name = "NEW     .ZIP", .description = "y", .last_block_bytes = 10}, b));
}

TEST(UploadEntry, AFirstRecordIntoAnEmptyDirHasZeroTail) {
  OneEntry entry("NEW.ZIP 01/01/95 y");
  entry.tree.AddAreaFile("NEW.ZIP", 10);
  entry.Run();
  // With no old record to build over, the last 10 bytes, 136 to 145, come from a work record still
  // at its starting zeros.
  EXPECT_EQ(entry.tree.Dir().substr(136), std::string(10, '\0'));
}

}  // namespace
}  // namespace loftwick
