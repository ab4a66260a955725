/*
 * Runs PickArea with scripted answers and checks the pages shown, the area taken and how the
 * picker ends. AnswerKeys plays the operator: it saves the screen when an answer is about to be
 * read, types the answer, and ends the input after the last one, which comes back as a
 * KeyboardBreak. PickerTest::Pick joins keys, console and a memory file system and turns the
 * result into an Outcome; keys and console outlive the call so that the saved frames can be
 * checked. The failure tests build their own file systems and call Taken. The last tests use
 * PosixFileSystem on a temporary directory.
 */
#include "control/area_picker.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "bbsdata/records.h"
#include "control/cycle_request.h"
#include "control/failure_places.h"
#include "control/startup_settings.h"
#include "platform/dos_error.h"
#include "platform/dos_path.h"
#include "platform/file_system_posix.h"
#include "platform/platform.h"
#include "support/faulty_file_system.h"
#include "support/fixed_clock.h"
#include "support/memory_file_system.h"
#include "support/temp_dir.h"

namespace loftwick {
namespace {

// The trailing backslash is needed: the picker puts the file name straight after data_path.
constexpr const char* kDataPath = "C:\\BBS\\DATA\\";
constexpr const char* kAreasPath = "C:\\BBS\\DATA\\fbases.dat";
constexpr const char* kUsersPath = "C:\\BBS\\DATA\\users.dat";
constexpr const char* kPrompt = "Upload CD to File Area (##), (Q)uit, <CR>=Continue Listing :";

// The settings and the request the picker reads, and the area it takes.
struct PickerState {
  StartupSettings settings;
  CycleRequest request;
  std::optional<AreaChoice> choice;
  std::vector<std::string> host_messages;
  std::optional<HostRefusal> refused;
  // The choice is filled in one move after its .dir file has opened, so a run that stopped earlier
  // leaves it empty and this returns false.
  bool dir_open() const { return choice && choice->dir; }
};

// True when the picker took an area; false when it begins the next cycle.
bool Taken(PickerState& state, Platform& platform) {
  // False also covers an end of the program, such as a refusal of the host's files;
  // PickerTest::Pick tells the two apart.
  return PickArea(state.settings, state.request, platform, &state.choice, &state.host_messages,
                  &state.refused)
      .go_on();
}

// Types each answer followed by Enter, and keeps the screen as it stands when the
// program starts reading an answer: that is the page the operator answers. After the
// last answer the input ends, which the console turns into a keyboard break.
class AnswerKeys : public KeyInput {
 public:
  explicit AnswerKeys(std::vector<std::string> answers) : answers_(std::move(answers)) {}

  // Has to be called before the first key is read, because ReadKey looks at this console's screen.
  // It cannot be a constructor argument: the console is itself built with a pointer to the keys.
  void Attach(const Console* console) { console_ = console; }
  // Called with the number of the answer about to be read, before it is typed.
  void OnPrompt(std::function<void(size_t)> action) { on_prompt_ = std::move(action); }

  // Hands out one key per call. With the answers "" and "2" the first call saves page 0 and
  // returns Enter, the second saves page 1 and returns '2', the third returns Enter, and the
  // fourth saves page 2 and ends the input.
  int ReadKey() override {
    // The page is saved before the test for the end of the answers, so a run that is still asking
    // leaves one page more than it had answers.
    if (at_line_start_) {
      pages_.push_back(console_->screen().frame());
      // Runs after the page is saved, so what the action changes can show on the next page at the
      // earliest.
      if (on_prompt_) on_prompt_(answer_);
      at_line_start_ = false;
    }
    if (answer_ >= answers_.size()) return kEndOfInput;
    const std::string& answer = answers_[answer_];
    if (key_ < answer.size()) {
      // Taken before the character is returned, so its echo appears in the next frame: for "12"
      // the second frame shows the 1. Enter saves no frame here.
      typed_.push_back(console_->screen().frame());
      // The cast keeps a byte above 127 from turning into a negative key code where char is
      // signed.
      return static_cast<unsigned char>(answer[key_++]);
    }
    ++answer_;
    key_ = 0;
    at_line_start_ = true;
    return '\r';
  }
  // With no break pending, the end of the input is what stops a picker that is still asking.
  bool BreakPending() override { return false; }
  void DropPendingKeys() override {}

  const std::vector<ScreenModel::Frame>& pages() const { return pages_; }
  // The screen before each typed key after the first of an answer.
  const std::vector<ScreenModel::Frame>& typed() const { return typed_; }

 private:
  std::vector<std::string> answers_;
  const Console* console_ = nullptr;
  std::function<void(size_t)> on_prompt_;
  size_t answer_ = 0;
  size_t key_ = 0;
  bool at_line_start_ = true;
  std::vector<ScreenModel::Frame> pages_;
  std::vector<ScreenModel::Frame> typed_;
};

// Rows count from 1 as on the screen, while the frame's index starts at 0.
std::string RowText(const ScreenModel::Frame& frame, int row) {
  std::string text;
  for (const Cell& cell : frame[row - 1]) text.push_back(static_cast<char>(cell.ch));
  // On a blank row the search gives npos, and npos + 1 wraps to 0, so the text comes back empty.
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

// The area numbers listed on rows 7 to 24 of a page.
std::vector<int> ListedNumbers(const ScreenModel::Frame& frame) {
  std::vector<int> numbers;
  // Row 24 belongs to no list line; reading it too makes an 18th area on a page show up as a wrong
  // list.
  for (int row = 7; row <= 24; ++row) {
    std::string text = RowText(frame, row);
    // stoi stops at the first character after the number, so "18            NEW" gives 18. A row
    // with text but no leading number throws and fails the test.
    if (!text.empty()) numbers.push_back(std::stoi(text));
  }
  return numbers;
}

std::vector<int> Areas(int first, int last) {
  std::vector<int> numbers;
  for (int n = first; n <= last; ++n) numbers.push_back(n);
  return numbers;
}

// Builds an area record with the three texts the picker needs. Each next offset is the one before
// plus the width plus one: 0 + 40 + 1 = 41 and 41 + 12 + 1 = 54.
FileAreaRecord Area(const std::string& name, const std::string& file_name) {
  FileAreaRecord r;
  r.bytes.fill(0xEE);  // the host's other bytes: carried along untouched
  field::SetString(r.data(), 0, 40, name);
  field::SetString(r.data(), 41, 12, file_name);
  field::SetString(r.data(), 54, 100, "D:\\AREA\\");
  return r;
}

std::string AreaBytes(const FileAreaRecord& r) {
  return std::string(r.bytes.begin(), r.bytes.end());
}

// users.dat of one user: the look at the taken area's files reads its size.
const std::string kOneUser(UserRecord::kSize, '\0');

// `count` .dir records of `fill` bytes whose texts are within their widths, as the look at
// the taken area's files wants them.
std::string DirRecords(int count, char fill) {
  std::string bytes;
  for (int n = 0; n < count; ++n) {
    FileEntryRecord r;
    // The fill has to come before the texts, or it would overwrite them.
    r.bytes.fill(static_cast<uint8_t>(fill));
    r.SetFileName("GAME" + std::to_string(n) + "   .ZIP");
    r.SetDescription("a game");
    r.SetUploaderName("SYSOP");
    r.SetUploadDate("01/15/00");
    bytes += std::string(r.view());
  }
  return bytes;
}

// Names count from 1 like the list, so area n is record n - 1 and carries "Area n"; a wrong offset
// shows at once in the name.
std::string NumberedAreas(int count) {
  std::string bytes;
  for (int n = 1; n <= count; ++n) {
    bytes += AreaBytes(Area("Area " + std::to_string(n), "AREA" + std::to_string(n)));
  }
  return bytes;
}

// How a run of the picker ended: an area taken, the next cycle asked for, the end of the program
// asked for, or the answers used up at a prompt.
enum class Outcome { kTaken, kBack, kEnd, kStillAsking };

class PickerTest : public ::testing::Test {
 protected:
  PickerTest() {
    ctx_.settings.data_path = kDataPath;
    fs_.AddFile(kUsersPath, kOneUser);
  }

  // Runs the picker on the given answers; kStillAsking when the answers ran out.
  Outcome Pick(std::vector<std::string> answers) {
    // The keys come first because the console takes their address; Attach then gives the keys the
    // console. Both are built anew for each run, so frames of an earlier run do not mix in.
    keys_.emplace(std::move(answers));
    console_.emplace(nullptr, &*keys_);
    keys_->Attach(&*console_);
    if (on_prompt_) keys_->OnPrompt(on_prompt_);
    Platform platform{*console_, fs_, clock_};
    try {
      const Next next = PickArea(ctx_.settings, ctx_.request, platform, &ctx_.choice,
                                 &ctx_.host_messages, &ctx_.refused);
      if (next.kind == Next::Kind::kEndProgram) {
        // Written for this outcome alone, so a test that runs the picker several times must reset
        // it in between.
        exit_code_ = next.exit_code;
        return Outcome::kEnd;
      }
      // With the end of the program handled above, a result that does not go on is the next cycle.
      return next.go_on() ? Outcome::kTaken : Outcome::kBack;
    } catch (const KeyboardBreak&) {
      // The areas file goes out of scope as the exception passes through PickArea; the picker's
      // own Close is not reached on this way out.
      return Outcome::kStillAsking;
    }
  }

  std::vector<std::vector<int>> ListedPages() const {
    std::vector<std::vector<int>> pages;
    for (const auto& frame : keys_->pages()) pages.push_back(ListedNumbers(frame));
    return pages;
  }

  // The last thing done to fbases.dat.
  std::string LastAreaFileCall() const {
    // Stays empty when the log names fbases.dat nowhere.
    std::string last;
    for (const std::string& line : fs_.log()) {
      if (line.find("fbases.dat") != std::string::npos) last = line;
    }
    return last;
  }

  // Members are destroyed in reverse order, so the .dir file held in ctx_ goes before this file
  // system, and the console before the keys it points to.
  MemoryFileSystem fs_;
  FixedClock clock_;
  PickerState ctx_;
  std::optional<AnswerKeys> keys_;
  std::optional<Console> console_;
  // Must be set before Pick, which hands it to the new keys.
  std::function<void(size_t)> on_prompt_;
  int exit_code_ = -1;  // of the end the picker asked for
};

TEST_F(PickerTest, PagesThroughTheAreasAndTakesAnAnswer) {
  using Pages = std::vector<std::vector<int>>;
  // Where the answers run out, a row lists one page more than it has answers. The row with 105
  // areas has room for five Enters without coming round: its last page ends at 6 * 17 = 102, so
  // "continue" cannot be mistaken for "first page again". "$1A" is 16 + 10 = 26.
  const struct {
    const char* what;
    int areas;
    std::vector<std::string> answers;
    Pages pages;  // the areas listed at each prompt
    Outcome outcome;
    // Stays 0 in rows where no area is taken; it is compared for kTaken alone.
    int taken = 0;
  } cases[] = {
      {"17 areas fill one page; Enter shows it again",
       17,
       {"", ""},
       {Areas(1, 17), Areas(1, 17), Areas(1, 17)},
       Outcome::kStillAsking},
      {"18 areas: the second page holds area 18 alone",
       18,
       {"", ""},
       {Areas(1, 17), {18}, Areas(1, 17)},
       Outcome::kStillAsking},
      {"35 areas: three pages, then the first again",
       35,
       {"", "", ""},
       {Areas(1, 17), Areas(18, 34), {35}, Areas(1, 17)},
       Outcome::kStillAsking},
      {"no areas: every answer but Q brings the empty page back",
       0,
       {"", "0", "1", "7"},
       {{}, {}, {}, {}, {}},
       Outcome::kStillAsking},
      {"a number above the count: the first page",
       35,
       {"", "36"},
       {Areas(1, 17), Areas(18, 34), Areas(1, 17)},
       Outcome::kStillAsking},
      {"text, QQ, blanks around q and a digit with a blank count as 0",
       35 * 3,
       {"QQ", " q", "q ", "5 ", "abc"},
       {Areas(1, 17), Areas(18, 34), Areas(35, 51), Areas(52, 68), Areas(69, 85), Areas(86, 102)},
       Outcome::kStillAsking},
      {"0 and negative numbers count as 0",
       35,
       {"0", "-3"},
       {Areas(1, 17), Areas(18, 34), {35}},
       Outcome::kStillAsking},
      {"a number beyond 16 bits counts as 0",
       35,
       {"65537", "-40000"},
       {Areas(1, 17), Areas(18, 34), {35}},
       Outcome::kStillAsking},
      {"q goes back", 35, {"", "q"}, {Areas(1, 17), Areas(18, 34)}, Outcome::kBack},
      {"Q goes back", 35, {"Q"}, {Areas(1, 17)}, Outcome::kBack},
      {"an area from another page is taken",
       35,
       {"", "3"},
       {Areas(1, 17), Areas(18, 34)},
       Outcome::kTaken,
       3},
      {"the last area", 35, {"35"}, {Areas(1, 17)}, Outcome::kTaken, 35},
      {"a hexadecimal answer", 35, {"$1A"}, {Areas(1, 17)}, Outcome::kTaken, 26},
      {"a leading blank and a sign", 35, {" +2"}, {Areas(1, 17)}, Outcome::kTaken, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs_.AddFile(kAreasPath, NumberedAreas(c.areas));
    // Drops the choice of the case before, with its open .dir file, and clears the settings too,
    // hence the data path again below.
    ctx_ = PickerState{};
    ctx_.settings.data_path = kDataPath;
    EXPECT_EQ(Pick(c.answers), c.outcome);
    EXPECT_EQ(ListedPages(), c.pages);
    // The choice is empty after the other outcomes and must not be dereferenced there.
    if (c.outcome == Outcome::kTaken) {
      EXPECT_EQ(ctx_.choice->area_number, c.taken);
      EXPECT_EQ(ctx_.choice->plain_area_name, "Area " + std::to_string(c.taken));
    }
    // PickArea closes the file itself on Q and on taking an area; a run ended by a break does
    // neither.
    if (c.outcome != Outcome::kStillAsking) {
      EXPECT_EQ(LastAreaFileCall(), std::string("close ") + kAreasPath);
    }
  }
}

// Q goes back to the start of the cycle. Only the interactive mode asks anything there;
// with a listing from the command line or a scan, that start would bring the picker back
// at once, so Q ends the program as the listing prompt's Q does.
TEST_F(PickerTest, QuitEndsTheProgramWhereTheCycleAsksNothingElse) {
  const struct {
    const char* mode;
    std::string listing_parameter;
    bool scan;
    Outcome outcome;
  } cases[] = {
      {"interactive", "", false, Outcome::kBack},
      {"fixed listing", "D:\\FILES.BBS", false, Outcome::kEnd},
      {"scan", "", true, Outcome::kEnd},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    fs_.AddFile(kAreasPath, NumberedAreas(3));
    ctx_ = PickerState{};
    ctx_.settings.data_path = kDataPath;
    ctx_.request.listing_parameter = c.listing_parameter;
    ctx_.settings.scan = c.scan;
    // A value the picker does not return for Q, so that the 0 expected below must come from this
    // run.
    exit_code_ = -1;
    EXPECT_EQ(Pick({"Q"}), c.outcome);
    EXPECT_EQ(exit_code_, c.outcome == Outcome::kEnd ? 0 : -1);
    EXPECT_EQ(LastAreaFileCall(), std::string("close ") + kAreasPath);
    // Q comes before an area is taken, so no .dir file may have been opened or created.
    EXPECT_FALSE(ctx_.dir_open());
  }
}

TEST_F(PickerTest, ListLinesAndPromptStandWhereTheyBelong) {
  const std::string long_name = "|09CD^3-ROM ^5Games |14of 1995 & more!|1";
  // The name fills its 40-byte field to the end, colour codes included.
  ASSERT_EQ(long_name.size(), 40u);
  // The long name is area 1, which shifts the numbered ones by one: area 2 is "Area 1" and area 17
  // is "Area 16". Together they fill rows 7 to 23.
  fs_.AddFile(kAreasPath, AreaBytes(Area(long_name, "CDGAMES")) + NumberedAreas(16));
  // Without answers the first prompt still saves its page before the input ends; the outcome does
  // not matter here.
  Pick({});
  ASSERT_EQ(keys_->pages().size(), 1u);
  const ScreenModel::Frame& page = keys_->pages()[0];
  // Takes column and row counted from 1, as the picker's cursor calls do.
  const auto at = [&](int column, int row) { return page[row - 1][column - 1]; };

  EXPECT_EQ(RowText(page, 1), "LOFTWICK v3.1 (04-10-95)");
  EXPECT_EQ(RowText(page, 5), "Area #        Area Filename        Area Description");
  EXPECT_EQ(RowText(page, 6), std::string(78, '-'));
  const std::string plain = "CD-ROM Games of 1995 & more!";
  EXPECT_EQ(RowText(page, 7), "1             CDGAMES              " + plain);
  EXPECT_EQ(RowText(page, 8), "2             AREA1                Area 1");
  EXPECT_EQ(RowText(page, 23), "17            AREA16               Area 16");
  // Area 16's name and its 40 blanks reach 36 + 7 + 40 - 1 = 82, two cells into this row, which
  // must still look empty.
  EXPECT_EQ(RowText(page, 24), "");
  // Column 63 is the last letter of the stripped name: 36 + 28 - 1.
  const struct {
    int column, row;
    uint8_t colour;
  } colours[] = {
      {1, 7, 7}, {15, 7, 4}, {36, 7, 3}, {63, 7, 3}, {1, 23, 7}, {16, 23, 4},
  };
  for (const auto& c : colours) {
    SCOPED_TRACE(testing::Message() << "column " << c.column << " row " << c.row);
    EXPECT_EQ(at(c.column, c.row).attr, c.colour);
  }

  EXPECT_EQ(RowText(page, 25), kPrompt);
  // The runs join without a gap from column 1 to 60, so a colour that changes one column early or
  // late is caught.
  const struct {
    int first, last;
    uint8_t colour;
  } prompt[] = {{1, 24, 9},  {25, 26, 11}, {27, 30, 9}, {31, 31, 11},
                {32, 38, 9}, {39, 40, 11}, {41, 60, 9}};
  for (const auto& piece : prompt) {
    for (int column = piece.first; column <= piece.last; ++column) {
      SCOPED_TRACE(column);
      EXPECT_EQ(at(column, 25).attr, piece.colour);
    }
  }
  // Ties the text to the test below, where the typed answer begins at column 61.
  EXPECT_EQ(std::string(kPrompt).size(), 60u);
}

TEST_F(PickerTest, TypedAnswerShowsInLightCyan) {
  fs_.AddFile(kAreasPath, NumberedAreas(3));
  // 12 is above the three areas, so the picker shows the first page again and then runs out of
  // input.
  Pick({"12"});
  ASSERT_EQ(keys_->typed().size(), 2u);
  // The second frame is the one saved before the 2 was typed, when the 1 had already been echoed.
  const Cell typed = keys_->typed()[1][24][60];  // column 61 of row 25
  EXPECT_EQ(typed.ch, '1');
  EXPECT_EQ(typed.attr, 11);
}

TEST_F(PickerTest, AreasAreCountedAndReadAgainForEveryPage) {
  // Exactly one full page: a count kept from the start would make Enter show areas 1 to 17 again
  // instead of the new area 18.
  fs_.AddFile(kAreasPath, NumberedAreas(17));
  on_prompt_ = [this](size_t answer) {
    // While the first page waits, the sysop renames area 1 and adds an area 18.
    if (answer != 0) return;
    std::string areas = fs_.Contents(kAreasPath);
    // Replaces the first record in place; an area record is 237 bytes, so the others keep their
    // offsets.
    areas.replace(0, 237, AreaBytes(Area("Renamed", "AREA1")));
    fs_.AddFile(kAreasPath, areas + AreaBytes(Area("Newcomer", "NEW")));
  };
  Pick({"", ""});
  // After the first Enter the position is 17 and the count 18, so area 18 stands alone; after the
  // second the position has reached the count and goes back to 0.
  EXPECT_EQ(ListedPages(), (std::vector<std::vector<int>>{Areas(1, 17), {18}, Areas(1, 17)}));
  EXPECT_EQ(RowText(keys_->pages()[1], 7), "18            NEW                  Newcomer");
  // The name changed after page one was shown, so it can appear here only if the record was read
  // again.
  EXPECT_EQ(RowText(keys_->pages()[2], 7), "1             AREA1                Renamed");
}

TEST_F(PickerTest, TakenAreaIsLoadedWithItsDirFileAndAClearScreen) {
  const FileAreaRecord games = Area("^3Games|07", "GAMES");
  fs_.AddFile(kAreasPath, NumberedAreas(1) + AreaBytes(games));
  // An ASSERT, because the lines below dereference the choice.
  ASSERT_EQ(Pick({"2"}), Outcome::kTaken);
  EXPECT_EQ(ctx_.choice->area_number, 2);
  EXPECT_EQ(ctx_.choice->area.name, "^3Games|07");
  EXPECT_EQ(ctx_.choice->area.file_name, "GAMES");
  EXPECT_EQ(ctx_.choice->area.path, games.AreaPath());
  EXPECT_EQ(ctx_.choice->plain_area_name, "Games");
  EXPECT_EQ(ctx_.choice->dir->path(), "C:\\BBS\\DATA\\GAMES.dir");
  ASSERT_TRUE(ctx_.dir_open());
  // The missing file is created under an upper-case name, while path() above keeps the ".dir" the
  // picker put together.
  EXPECT_EQ(fs_.Names("C:\\BBS\\DATA"),
            (std::vector<std::string>{"fbases.dat", "GAMES.DIR", "users.dat"}));
  EXPECT_EQ(fs_.Contents(ctx_.choice->dir->path()), "");
  // The picker clears the list before it takes the area, so the next stage starts on an empty
  // screen.
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(console_->screen().RowTextTrimmed(row), "");
}

TEST_F(PickerTest, ExistingDirFileIsOpenedAsItIs) {
  fs_.AddFile(kAreasPath, AreaBytes(Area("Games", "GAMES")));
  // Four bytes follow the two whole records: opening must neither cut off nor fill up an
  // incomplete last record.
  const std::string records = DirRecords(2, 'r') + "rrrr";
  fs_.AddFile("C:\\BBS\\DATA\\games.dir", records);
  ASSERT_EQ(Pick({"1"}), Outcome::kTaken);
  int64_t size = 0;
  ASSERT_TRUE(ctx_.choice->dir->file().Size(&size).ok());
  // 146 bytes for each record and the four odd ones, 296 in all.
  EXPECT_EQ(size, 146 * 2 + 4);
  EXPECT_EQ(fs_.Contents("C:\\BBS\\DATA\\games.dir"), records);
}

// How the picker ends when a file fails it: the IoFailureStop's number, and what stays.
TEST_F(PickerTest, FailuresEndTheProgram) {
  // Area 3 of two is the record at index 2, which lies past the end. The missing fbases.dat stops
  // the interactive run before its first prompt, so it needs no keys.
  const struct {
    const char* what;
    bool unattended;
    int16_t command_line_area;
    bool areas_file;
    bool dir_read_only;
    int code;
  } cases[] = {
      {"unattended, an area past the end", true, 3, true, false, kDosReadPastEnd},
      {"fbases.dat missing", false, 0, false, false, kDosFileNotFound},
      {"read-only existing .dir", true, 1, true, true, kDosAccessDenied},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A file system for this case alone, so the read-only mark and the missing file do not carry
    // over.
    MemoryFileSystem fs;
    if (c.areas_file) fs.AddFile(kAreasPath, NumberedAreas(2));
    fs.AddFile(kUsersPath, kOneUser);
    const std::string dir_bytes = DirRecords(1, 'd');
    fs.AddFile("C:\\BBS\\DATA\\AREA1.DIR", dir_bytes);
    if (c.dir_read_only) fs.SetReadOnly("C:\\BBS\\DATA\\AREA1.DIR");
    PickerState ctx;
    ctx.settings.data_path = kDataPath;
    ctx.request.unattended_mode = c.unattended;
    ctx.request.area_number = c.command_line_area;
    Console console(nullptr, nullptr);
    Platform platform{console, fs, clock_};
    try {
      Taken(ctx, platform);
      ADD_FAILURE() << "no IoFailureStop";
    } catch (const IoFailureStop& stop) {
      EXPECT_EQ(stop.code, c.code);
      // The code says what went wrong, the segment which stage it happened in; both must be right
      // for the stop to be reported properly.
      EXPECT_EQ(stop.place.segment, control_place::kAreaPickerSegment);
    }
    EXPECT_FALSE(ctx.dir_open());
    // The existing records must survive the stop byte for byte, also where the .dir file was never
    // reached.
    EXPECT_EQ(fs.Contents("C:\\BBS\\DATA\\AREA1.DIR"), dir_bytes);
  }
}

// Every call on fbases.dat and on the .dir file is required: whichever fails, the
// picker ends with the IoFailureStop and its number, and no .dir file is left open.
TEST_F(PickerTest, EveryFailedFileCallIsAStop) {
  // An existing .dir file is opened and a missing one created, so the create fault needs a row
  // without the file.
  const struct {
    FsCall kind;
    const char* path_part;
    bool dir_exists;
  } cases[] = {
      {FsCall::kOpen, "fbases", true},  {FsCall::kSize, "fbases", true},
      {FsCall::kSeek, "fbases", true},  {FsCall::kRead, "fbases", true},
      {FsCall::kClose, "fbases", true}, {FsCall::kOpen, ".dir", true},
      {FsCall::kCreate, ".dir", false},
  };
  for (const auto& c : cases) {
    int stops = 0;
    // Fails the first matching call, then the second, and so on, each time on a new disk, until a
    // run meets no fault. That reaches calls deep in the listing without the test knowing how many
    // there are.
    for (int n = 1;; ++n) {
      SCOPED_TRACE(testing::Message() << FsCallName(c.kind) << " " << c.path_part << " #" << n);
      MemoryFileSystem disk;
      disk.AddFile(kAreasPath, NumberedAreas(20));
      disk.AddFile(kUsersPath, kOneUser);
      if (c.dir_exists) {
        disk.AddFile("C:\\BBS\\DATA\\AREA2.DIR", "");
      } else {
        disk.AddDirectory("C:\\BBS\\DATA");
      }
      FaultyFileSystem faulty(disk);
      faulty.AddFault(Fault::On(c.kind).Path(c.path_part).Nth(n).Code(kDosTooManyOpenFiles));
      // Enter and then 2 lead through both pages of the 20 areas and back to one of the first
      // page: 17 + 3 reads for the list and one for the area taken.
      AnswerKeys keys({"", "2"});
      Console console(nullptr, &keys);
      keys.Attach(&console);
      PickerState ctx;
      ctx.settings.data_path = kDataPath;
      Platform platform{console, faulty, clock_};
      try {
        EXPECT_TRUE(Taken(ctx, platform));
        // No fault fired, so n is past the last matching call and the row is finished.
        EXPECT_EQ(faulty.injected(), 0);
        EXPECT_TRUE(ctx.dir_open());
        break;
      } catch (const IoFailureStop& stop) {
        // One fault and then the stop: the picker must not carry on after a failed call.
        EXPECT_EQ(faulty.injected(), 1);
        EXPECT_EQ(stop.code, kDosTooManyOpenFiles);
        EXPECT_EQ(stop.place.segment, control_place::kAreaPickerSegment);
        EXPECT_FALSE(ctx.dir_open());
        ++stops;
      }
    }
    // Without this a row whose fault matches no call would pass on its first run, having tested
    // nothing.
    EXPECT_GT(stops, 0) << FsCallName(c.kind) << " " << c.path_part;
  }
}

TEST_F(PickerTest, UnattendedTakesTheCommandLineAreaWithoutAList) {
  fs_.AddFile(kAreasPath, NumberedAreas(20));
  ctx_.request.unattended_mode = true;
  ctx_.request.area_number = 19;
  Console console(nullptr, nullptr);  // any key read would end the test with a break
  Platform platform{console, fs_, clock_};
  ASSERT_TRUE(Taken(ctx_, platform));
  EXPECT_EQ(ctx_.choice->area_number, 19);
  EXPECT_EQ(ctx_.choice->plain_area_name, "Area 19");
  EXPECT_EQ(ctx_.choice->dir->path(), "C:\\BBS\\DATA\\AREA19.dir");
  EXPECT_EQ(LastAreaFileCall(), std::string("close ") + kAreasPath);
  std::vector<std::string> area_reads;  // no list: record 18 is the one record read
  for (const std::string& line : fs_.log()) {
    // Keeps the reads of one whole area record; the number after the @ is the offset.
    if (line.starts_with(std::string("read ") + kAreasPath + " 237@")) area_reads.push_back(line);
  }
  // Area 19 is the record at index 18, and 18 * 237 = 4266.
  EXPECT_EQ(area_reads,
            (std::vector<std::string>{std::string("read ") + kAreasPath + " 237@4266"}));
}

// The BBS's own tree on this machine, reached through a DOS drive letter.
class PickerOnDiskTest : public ::testing::Test {
 protected:
  // Drives() reads tree_, which works because tree_ is declared before fs_ and is therefore
  // already built.
  PickerOnDiskTest() : fs_(Drives()) {
    tree_.WriteFile("bbs/data/fbases.dat", AreaBytes(Area("Games", "games")));
    tree_.WriteFile("bbs/data/users.dat", kOneUser);
    ctx_.settings.data_path = kDataPath;
    // The console of these tests has no keys, so the area has to come from the request.
    ctx_.request.unattended_mode = true;
    ctx_.request.area_number = 1;
  }

  DriveMap Drives() {
    DriveMap drives;
    // C: is the root of the temporary tree, so C:\BBS\DATA is found as bbs/data although the cases
    // differ.
    drives.Set('C', tree_.path());
    return drives;
  }

  bool Pick() {
    Platform platform{console_, fs_, clock_};
    return Taken(ctx_, platform);
  }

  // Must stay ahead of fs_: the drive map is made from its path, and the directory has to outlast
  // the file system.
  TempDir tree_;
  PosixFileSystem fs_;
  FixedClock clock_;
  Console console_{nullptr, nullptr};
  PickerState ctx_;
};

TEST_F(PickerOnDiskTest, MissingDirFileIsCreatedEmptyInUpperCase) {
  ASSERT_TRUE(Pick());
  EXPECT_EQ(ctx_.choice->dir->path(), "C:\\BBS\\DATA\\games.dir");
  // The name on disk is upper case although the area record says "games" and path() ends in
  // ".dir".
  EXPECT_TRUE(tree_.Exists("bbs/data/GAMES.DIR"));
  EXPECT_FALSE(tree_.Exists("bbs/data/games.dir"));
  EXPECT_EQ(tree_.ReadFile("bbs/data/GAMES.DIR"), "");
}

TEST_F(PickerOnDiskTest, ExistingDirFileIsFoundWhateverItsCase) {
  const std::string records = DirRecords(1, 'r');
  tree_.WriteFile("bbs/data/Games.Dir", records);
  ASSERT_TRUE(Pick());
  int64_t size = 0;
  ASSERT_TRUE(ctx_.choice->dir->file().Size(&size).ok());
  EXPECT_EQ(size, 146);
  EXPECT_EQ(tree_.ReadFile("bbs/data/Games.Dir"), records);
  // A second file beside Games.Dir would split the area's records between two files.
  EXPECT_FALSE(tree_.Exists("bbs/data/GAMES.DIR"));
}

TEST_F(PickerOnDiskTest, DirNameThatCannotBeOpenedIsLeftAlone) {
  tree_.MakeDirectory("bbs/data/GAMES.DIR");  // a directory where the .dir file should be
  // The name exists but cannot be opened as a file; the picker must stop there and not treat it as
  // missing.
  tree_.WriteFile("bbs/data/GAMES.DIR/keep", "k");
  try {
    Pick();
    FAIL() << "no IoFailureStop";
  } catch (const IoFailureStop& stop) {
    EXPECT_EQ(stop.code, kDosAccessDenied);
  }
  // The file inside shows that the directory was neither removed nor replaced.
  EXPECT_EQ(tree_.ReadFile("bbs/data/GAMES.DIR/keep"), "k");
}

}  // namespace
}  // namespace loftwick
