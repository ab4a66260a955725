#include "actlog/activity_log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "actlog/failure_places.h"
#include "platform/dos_error.h"
#include "support/faulty_file_system.h"
#include "support/fixed_clock.h"
#include "support/memory_file_system.h"

namespace loftwick {
namespace {

// The trailing separator is needed: Open appends "sysop.log" to this text as it stands. That name
// is in lower case and kLogPath in capitals, so these tests also rely on fs_ matching names
// without regard to case.
constexpr const char* kLogsPath = "C:\\BBS\\LOGS\\";
constexpr const char* kLogPath = "C:\\BBS\\LOGS\\SYSOP.LOG";

// Tuesday 11 April 1995, 9:05 in the morning.
const DateTime kMorning = MakeDateTime(1995, 4, 11, 9, 5);

// What Open writes at kMorning with colours kept: a line holding one blank, then the logon line. A
// test that moves the clock needs its own header text.
const std::string kHeader =
    " \r\n^3LOFTWICK Logon^5 [9:05 am  Tue Apr 11, 1995]^4 (Keyboard)^3\r\n";
// The same two lines after each caret and the character behind it are gone.
const std::string kPlainHeader = " \r\nLOFTWICK Logon [9:05 am  Tue Apr 11, 1995] (Keyboard)\r\n";

// Hours 0 and 12 both show as 12, and 13 becomes 1. The half of the day turns at hour 12, so 11:59
// is still am. Minutes keep two digits while the hour is not padded: 13:07 gives "1:07 pm".
TEST(LogonHeaderText, TwelveHourClockAndNames) {
  const struct {
    DateTime now;
    const char* line;
  } cases[] = {
      {MakeDateTime(1995, 4, 11, 0, 30),
       "^3LOFTWICK Logon^5 [12:30 am  Tue Apr 11, 1995]^4 (Keyboard)^3"},
      {MakeDateTime(1995, 4, 11, 12, 0),
       "^3LOFTWICK Logon^5 [12:00 pm  Tue Apr 11, 1995]^4 (Keyboard)^3"},
      {MakeDateTime(1995, 4, 11, 13, 7),
       "^3LOFTWICK Logon^5 [1:07 pm  Tue Apr 11, 1995]^4 (Keyboard)^3"},
      {MakeDateTime(1995, 4, 11, 11, 59),
       "^3LOFTWICK Logon^5 [11:59 am  Tue Apr 11, 1995]^4 (Keyboard)^3"},
      {MakeDateTime(1995, 4, 11, 23, 59),
       "^3LOFTWICK Logon^5 [11:59 pm  Tue Apr 11, 1995]^4 (Keyboard)^3"},
      {MakeDateTime(1995, 12, 31, 9, 5),
       "^3LOFTWICK Logon^5 [9:05 am  Sun Dec 31, 1995]^4 (Keyboard)^3"},
      {MakeDateTime(2001, 1, 1, 10, 10),
       "^3LOFTWICK Logon^5 [10:10 am  Mon Jan 1, 2001]^4 (Keyboard)^3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(LogonHeaderText(c.now), c.line);
  }
}

class ActivityLogTest : public ::testing::Test {
 protected:
  // stamp_clock is left null, so no line gets a time stamp and the expected texts hold no time
  // outside the header.
  ActivityLogTest() : clock_(kMorning) { settings_.logs_path = kLogsPath; }

  // A log made anew with the settings as they stand, then opened.
  void Open(FileSystem& fs) {
    // A log copies its settings when it is made, so a change to settings_ takes effect only
    // through a new object. Replacing the old log also closes it, through its destructor.
    log_ = std::make_unique<ActivityLog>(settings_);
    log_->Open(fs, clock_.Now());
  }
  void Open() { Open(fs_); }

  // A run's whole trail: the header, one added file and the summary line.
  void WriteRun() {
    Open();
    log_->WriteUploadLine("FILE.ZIP", 5000, "Games");
    log_->WriteSummaryLine();
    log_->Close();
  }

  MemoryFileSystem fs_;
  FixedClock clock_;
  ActivityLogSettings settings_;
  // Made before the constructor body sets logs_path, so this first log has an empty path; it
  // serves only tests that never open it. It must stay declared after settings_, which it copies.
  std::unique_ptr<ActivityLog> log_ = std::make_unique<ActivityLog>(settings_);
};

TEST_F(ActivityLogTest, RunTrailBytesForEachStripSetting) {
  const std::string coded =
      kHeader + "   ^3Upload \"FILE.ZIP\" to Games (4k)\r\n" + "^4Read: ^30^4 / Time on: ^30\r\n";
  const std::string plain =
      kPlainHeader + "   Upload \"FILE.ZIP\" to Games (4k)\r\n" + "Read: 0 / Time on: 0\r\n";
  // Only the value 1 strips; 2 and 255 keep the codes just as 0 does. In the summary "^30^4" loses
  // "^3" and "^4" and keeps the 0 between them.
  const struct {
    uint8_t strip;
    std::string trail;
  } cases[] = {{0, coded}, {1, plain}, {2, coded}, {255, coded}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.strip));
    fs_.AddFile(kLogPath, "earlier line\r\n");
    settings_.strip_log_colours = c.strip;
    WriteRun();
    EXPECT_EQ(fs_.Contents(kLogPath), "earlier line\r\n" + c.trail);
  }
}

TEST_F(ActivityLogTest, CaretsAreStrippedPerCall) {
  // Each piece is stripped alone. Were "abc^" and "def" joined first, "^d" would count as a code
  // and the line would read "abcef".
  const struct {
    const char* what;
    std::vector<std::string> pieces;  // written without line ends, then a line end
    std::string line;
  } cases[] = {
      {"a caret at the end goes alone", {"abc^", "def"}, "abcdef"},
      {"two carets in a row are one code", {"a^^bc"}, "abc"},
      {"a caret code in a file name", {"\"FI^LE.ZIP\""}, "\"FIE.ZIP\""},
      {"bar codes stay", {"|09Games"}, "|09Games"},
  };
  settings_.strip_log_colours = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs_.AddFile(kLogPath, "");
    Open();
    for (const std::string& piece : c.pieces) log_->WriteText(piece, false);
    // An empty text with a line end still writes the CR LF; without one, nothing would be written.
    log_->WriteText("", true);
    log_->Close();
    EXPECT_EQ(fs_.Contents(kLogPath), kPlainHeader + c.line + "\r\n");
  }
}

TEST_F(ActivityLogTest, EachTextIsInTheFileWhenTheCallReturns) {
  fs_.AddFile(kLogPath, "");
  Open();
  // The log is still open at each of these comparisons, so text held back until Close would be
  // missed here.
  EXPECT_EQ(fs_.Contents(kLogPath), kHeader);
  log_->WriteText("   ^3Upload ", false);
  EXPECT_EQ(fs_.Contents(kLogPath), kHeader + "   ^3Upload ");
  log_->WriteText("k)", true);
  EXPECT_EQ(fs_.Contents(kLogPath), kHeader + "   ^3Upload k)\r\n");
}

// A line is one write: the BBS, appending to the log at the same time, never puts its
// own text inside one of ours.
TEST_F(ActivityLogTest, EachLineIsOneWrite) {
  fs_.AddFile(kLogPath, "");
  FaultyFileSystem faulty(fs_);
  Open(faulty);
  // The logon line is built from eight pieces and the upload line from five, yet each adds one to
  // the count because the pieces are joined before the write.
  EXPECT_EQ(faulty.calls(FsCall::kWrite), 2);  // the blank line and the logon line
  log_->WriteUploadLine("FILE.ZIP", 5000, "Games");
  EXPECT_EQ(faulty.calls(FsCall::kWrite), 3);
  log_->WriteSummaryLine();
  EXPECT_EQ(faulty.calls(FsCall::kWrite), 4);
  log_->Close();
  EXPECT_EQ(fs_.Contents(kLogPath),
            kHeader + "   ^3Upload \"FILE.ZIP\" to Games (4k)\r\n^4Read: ^30^4 / Time on: ^30\r\n");
}

TEST_F(ActivityLogTest, ATextIsCutTo255Characters) {
  fs_.AddFile(kLogPath, "");
  Open();
  log_->WriteText(std::string(300, 'x'), true);
  // The CR LF is added after the cut, so the line takes 257 bytes in the file.
  EXPECT_EQ(fs_.Contents(kLogPath), kHeader + std::string(255, 'x') + "\r\n");
}

// An area name comes from fbases.dat: a CR LF in it must not forge a line of the log, nor
// an escape sequence reach the terminal of whoever reads the log. Every byte below 32 is
// written as a blank; the CR LF that ends the line stays.
TEST_F(ActivityLogTest, ControlBytesOfATextAreWrittenAsBlanks) {
  // Holds a NUL near its end, so its length has to come from sizeof, less one for the terminator;
  // read as a plain C string it would lose the last two bytes.
  static constexpr char kForged[] = "Ga\r\n   ^3Upload \"X.ZIP\"\x1b]0;x\x07mes\0\x1f";
  for (const uint8_t strip : {0, 1}) {
    SCOPED_TRACE(strip);
    settings_.strip_log_colours = strip;
    fs_.AddFile(kLogPath, "");
    Open();
    log_->WriteUploadLine("GAME.ZIP", 2048, std::string(kForged, sizeof kForged - 1));
    log_->Close();
    const std::string colour = strip == 1 ? "" : "^3";
    // "Ga" is followed by five blanks: two from the CR LF and three that were there already. After
    // "mes" come three: the NUL, the 0x1F and the blank before the bracket. The caret code inside
    // the area name is stripped like any other when strip is 1.
    EXPECT_EQ(fs_.Contents(kLogPath), (strip == 1 ? kPlainHeader : kHeader) + "   " + colour +
                                          "Upload \"GAME.ZIP\" to Ga     " + colour +
                                          "Upload \"X.ZIP\" ]0;x mes   (2k)\r\n");
  }
}

// The third generation's stamp: a piece of its own in front of the line and a colour code
// behind it, each with its caret codes removed on its own as every piece is.
TEST_F(ActivityLogTest, AStampedUploadLineIsStrippedPieceByPiece) {
  const struct {
    uint8_t strip;
    const char* found_name;
    const char* line;
  } cases[] = {
      {0, "GAME.ZIP", "^0  [09:05:07 AM]^1    ^3Upload \"GAME.ZIP\" to Games (2k)^0\r\n"},
      {1, "GAME.ZIP", "  [09:05:07 AM]    Upload \"GAME.ZIP\" to Games (2k)\r\n"},
      // A caret at the end of the name takes the quote after it, not the next piece.
      {1, "GAME^", "  [09:05:07 AM]    Upload \"GAME to Games (2k)\r\n"},
  };
  settings_.stamp_clock = &clock_;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    settings_.strip_log_colours = c.strip;
    fs_.AddFile(kLogPath, "");
    Open();
    const std::string header = fs_.Contents(kLogPath);
    clock_.Set(MakeDateTime(1995, 4, 11, 9, 5, 7));
    log_->WriteUploadLine(c.found_name, 2048, "Games");
    log_->Close();
    clock_.Set(kMorning);
    EXPECT_EQ(fs_.Contents(kLogPath), header + c.line);
  }
}

TEST_F(ActivityLogTest, UploadLineShowsWholeKilobytes) {
  const struct {
    uint32_t size;
    const char* figure;
  } cases[] = {{0, "0"}, {1023, "0"}, {1024, "1"}, {5000, "4"}, {4294967295u, "4194303"}};
  // The division drops the remainder, so 1023 bytes show as 0k. The largest 32-bit size gives
  // 4194303, which would fail if the size were ever taken as signed.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    fs_.AddFile(kLogPath, "");
    Open();
    log_->WriteUploadLine("GAME.ZIP", c.size, "Games");
    log_->Close();
    EXPECT_EQ(fs_.Contents(kLogPath),
              kHeader + "   ^3Upload \"GAME.ZIP\" to Games (" + c.figure + "k)\r\n");
  }
}

// A DOS text file may end in Ctrl-Z: one in the last 128 bytes cuts the log there.
TEST_F(ActivityLogTest, EndOfFileMarkInTheLast128BytesIsCut) {
  const std::string old_text(200, 'o');
  // With 127 bytes after the mark the log is 328 long, the window starts at 200 and the mark at
  // 200 is found. One byte more moves the start to 201 and the mark is missed. In the last case
  // the window starts at 78, past the mark at 0, and the cut falls at 201.
  const struct {
    const char* what;
    std::string before;
    std::string kept;
  } cases[] = {
      {"no mark", "old\r\n", "old\r\n"},
      {"empty log", "", ""},
      {"mark at the end: overwritten", "old\r\n\x1A", "old\r\n"},
      {"mark with bytes after it", "old\r\n\x1Ajunk\x1Amore", "old\r\n"},
      {"mark exactly 128 bytes from the end", old_text + "\x1A" + std::string(127, 'j'), old_text},
      {"mark 129 bytes from the end: stays", old_text + "\x1A" + std::string(128, 'j'),
       old_text + "\x1A" + std::string(128, 'j')},
      {"only the last 128 bytes count", "\x1A" + old_text + "\x1A" + "tail", "\x1A" + old_text},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs_.AddFile(kLogPath, c.before);
    Open();
    log_->Close();
    EXPECT_EQ(fs_.Contents(kLogPath), c.kept + kHeader);
  }
}

TEST_F(ActivityLogTest, LogThatCannotBeOpenedEndsTheProgram) {
  const struct {
    const char* what;
    bool exists;
    bool read_only;
    int code;
  } cases[] = {
      {"missing: never created", false, false, kDosFileNotFound},
      {"read-only", true, true, kDosAccessDenied},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryFileSystem fs;
    // The directory exists, so in the first case the file alone is missing.
    fs.AddDirectory("C:\\BBS\\LOGS");
    if (c.exists) fs.AddFile(kLogPath, "old\r\n");
    if (c.read_only) fs.SetReadOnly(kLogPath);
    try {
      Open(fs);
      // Reached only when Open returns normally; without it a missing stop would go unnoticed by
      // the checks in the handler.
      ADD_FAILURE() << "no IoFailureStop";
    } catch (const IoFailureStop& stop) {
      EXPECT_EQ(stop.code, c.code);
      EXPECT_EQ(stop.place.segment, actlog_place::kSegment);
      // The stop carries the path as Open built it, in lower case, not the spelling of kLogPath.
      EXPECT_EQ(stop.path, "C:\\BBS\\LOGS\\sysop.log");
    }
    // Open hands the file to the log only after the end-mark step succeeds, so a stop leaves it
    // closed.
    EXPECT_FALSE(log_->is_open());
    EXPECT_EQ(fs.Exists(kLogPath), c.exists);
    if (c.exists) {
      EXPECT_EQ(fs.Contents(kLogPath), "old\r\n");
    }
  }
}

// Every call made while opening the log is required: failing any one of them ends the
// program, each at a place of its own.
TEST_F(ActivityLogTest, EveryFailureWhileOpeningIsAStop) {
  const FsCall kinds[] = {FsCall::kOpen, FsCall::kSize, FsCall::kSeek, FsCall::kRead,
                          FsCall::kTruncate};
  std::vector<uint16_t> places;
  for (FsCall kind : kinds) {
    SCOPED_TRACE(FsCallName(kind));
    // The Ctrl-Z is needed for the truncate case: with no mark found, Open never calls Truncate
    // and that fault would not fire.
    fs_.AddFile(kLogPath, "old\x1A");
    FaultyFileSystem faulty(fs_);
    faulty.AddFault(Fault::On(kind).Path("sysop.log").Code(kDosAccessDenied));
    try {
      Open(faulty);
      ADD_FAILURE() << "no IoFailureStop";
    } catch (const IoFailureStop& stop) {
      EXPECT_EQ(stop.code, kDosAccessDenied);
      places.push_back(stop.place.offset);
    }
    // Proves that the stop came from the planned fault and that the fault was reached.
    EXPECT_EQ(faulty.injected(), 1);
    log_->Close();
  }
  // std::unique only finds equal neighbours, so the places are sorted first; a place used by two
  // calls then shows up as a duplicate.
  std::sort(places.begin(), places.end());
  EXPECT_EQ(std::unique(places.begin(), places.end()), places.end());
}

// A full disk loses what could not be written; the run goes on and later texts land.
TEST_F(ActivityLogTest, FailedWritesAndCloseArePassedOver) {
  const std::string summary = "^4Read: ^30^4 / Time on: ^30\r\n";
  // Each round cuts the nth write to one byte. The run makes four writes, so rounds 1 to 4 each
  // damage one of them, and round 5 finds no write to damage and ends the loop.
  for (int n = 1;; ++n) {
    SCOPED_TRACE(n);
    fs_.AddFile(kLogPath, "");
    FaultyFileSystem faulty(fs_);
    faulty.AddFault(Fault::On(FsCall::kClose).Code(kDosAccessDenied));
    faulty.AddFault(Fault::On(FsCall::kWrite).Nth(n).ShortWrite(1));
    Open(faulty);
    log_->WriteUploadLine("FILE.ZIP", 5000, "Games");
    // Taken before the summary is written: if no fault has fired and n - 1 writes are done, the
    // next write is the one to fail. This holds for n = 4, with three writes made.
    const bool summary_fails = faulty.injected() == 0 && faulty.calls(FsCall::kWrite) == n - 1;
    log_->WriteSummaryLine();
    log_->Close();
    EXPECT_FALSE(log_->is_open());
    const std::string log = fs_.Contents(kLogPath);
    if (faulty.injected() == 1) {  // only the close failed: every write came through
      EXPECT_EQ(log, kHeader + "   ^3Upload \"FILE.ZIP\" to Games (4k)\r\n" + summary);
      break;
    }
    // The failed write left its first byte; everything after it is there in full.
    EXPECT_TRUE(summary_fails ? log.ends_with("\r\n^") : log.ends_with(summary)) << log;
  }
}

TEST_F(ActivityLogTest, NothingIsWrittenOrClosedWhenTheLogIsNotOpen) {
  fs_.AddFile(kLogPath, "old");
  // This is the fixture's first log, never opened, so each call returns as soon as it finds no
  // file. The second Close shows that repeating it is harmless.
  log_->WriteText("stray", true);
  log_->WriteSummaryLine();
  log_->Close();
  log_->Close();
  EXPECT_EQ(fs_.Contents(kLogPath), "old");
  EXPECT_TRUE(fs_.log().empty());
}

TEST_F(ActivityLogTest, RunThatAddsNothingStillWritesHeaderAndSummary) {
  fs_.AddFile(kLogPath, "");
  Open();
  // The zeros in the summary are fixed text, not counts, so the line is the same as after a run
  // that added files.
  log_->WriteSummaryLine();
  log_->Close();
  EXPECT_EQ(fs_.Contents(kLogPath), kHeader + "^4Read: ^30^4 / Time on: ^30\r\n");
}

TEST_F(ActivityLogTest, EachRunAddsItsOwnGroup) {
  fs_.AddFile(kLogPath, "");
  WriteRun();
  // Only the header reads this clock, so the new time changes the second group's logon line and
  // nothing else. The second Open appends, leaving the first group whole.
  clock_.Set(MakeDateTime(1995, 4, 11, 13, 7));
  WriteRun();
  const std::string group_tail =
      "   ^3Upload \"FILE.ZIP\" to Games (4k)\r\n^4Read: ^30^4 / Time on: ^30\r\n";
  EXPECT_EQ(fs_.Contents(kLogPath),
            kHeader + group_tail +
                " \r\n^3LOFTWICK Logon^5 [1:07 pm  Tue Apr 11, 1995]^4 (Keyboard)^3\r\n" +
                group_tail);
}

}  // namespace
}  // namespace loftwick
