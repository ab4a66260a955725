#include "control/area_picker.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "bbsdata/record_file.h"
#include "bbsdata/records.h"
#include "control/failure_places.h"
#include "platform/dos_error.h"
#include "shared/colour_codes.h"
#include "shared/number_rules.h"
#include "shared/screens.h"

namespace loftwick {
namespace {

constexpr int kFirstListRow = 7;
constexpr int kAreasPerPage = 17;  // rows 7 to 23; row 24 stays empty
constexpr int kPromptRow = 25;
constexpr int kFileNameColumn = 15;
constexpr int kAreaNameColumn = 36;

// fbases.dat while the picker has it open. Nothing of it is held between pages: the
// number of areas is taken from the file's size at every test and the records are read
// again for every page, so areas the sysop adds meanwhile show up.
class AreaFile {
 public:
  AreaFile(FileSystem& fs, std::string path) : path_(std::move(path)) {
    Require(fs.Open(path_, OpenMode::kRecordShared, &file_), control_place::kAreasOpen, path_,
            "open");
  }

  int64_t Count() {
    int64_t count = 0;
    Require(CountRecords(*file_, FileAreaRecord::kSize, &count), control_place::kAreasCount, path_,
            "size");
    return count;
  }

  FileAreaRecord Read(int64_t number, FailurePlace place) {
    FileAreaRecord record;
    Require(ReadRecord(*file_, number, &record), place, path_, "read");
    return record;
  }

  // The area the command line names; one past the last fails at the read, and the stop
  // says how many areas there are.
  FileAreaRecord ReadChosen(int16_t area_number) {
    FileAreaRecord record;
    RequireNamingCause(
        ReadRecord(*file_, int64_t{area_number} - 1, &record), control_place::kAreasReadChosen,
        path_, "read", [&](const IoStatus& failure) {
          int64_t count = 0;
          if (failure.code != kDosReadPastEnd ||
              !CountRecords(*file_, FileAreaRecord::kSize, &count).ok()) {
            return std::string();
          }
          return "area " + std::to_string(area_number) + " is past the last area: the BBS has " +
                 std::to_string(count) + " file area" + (count == 1 ? "" : "s") + " in " + path_;
        });
    return record;
  }

  void Close(FailurePlace place) { Require(file_->Close(), place, path_, "close"); }

 private:
  std::string path_;
  std::unique_ptr<File> file_;
};

void ShowFirstPageHead(Console& console) {
  ShowTitle(console);
  ShowAreaHeader(console);
}

void ShowNextPageHead(Console& console) {
  console.Clear();
  ShowFirstPageHead(console);
}

void WriteListLine(Console& console, int row, int64_t area_number, const FileAreaRecord& area) {
  console.SetCursor(1, row);
  console.SetColour(kLightGrey);
  console.WriteNumber(static_cast<long>(area_number));
  console.Write("   ");
  console.SetCursor(kFileNameColumn, row);
  console.SetColour(kRed);
  console.Write(area.AreaFileName());
  console.Write("        ");
  // A long name and its 40 blanks run past column 80 onto the next row; the next line,
  // or the blank row 24, covers what lands there.
  console.SetCursor(kAreaNameColumn, row);
  console.SetColour(kCyan);
  console.Write(StripColourCodes(area.AreaName()));
  console.Write(std::string(40, ' '));
}

// Lists areas from the list position on, at most one page of them, moving the list
// position and the screen row past what was listed.
void ListPage(Console& console, AreaFile& areas, int64_t* list_position, int* screen_row) {
  for (int rows_on_page = 0; rows_on_page < kAreasPerPage && *list_position < areas.Count();
       ++rows_on_page) {
    FileAreaRecord area = areas.Read(*list_position, control_place::kAreasReadForList);
    WriteListLine(console, *screen_row, *list_position + 1, area);
    ++*screen_row;
    ++*list_position;
  }
}

std::string AskForArea(Console& console) {
  struct Piece {
    uint8_t colour;
    const char* text;
  };
  static constexpr Piece kPrompt[] = {
      {kLightBlue, "Upload CD to File Area ("},
      {kLightCyan, "##"},
      {kLightBlue, "), ("},
      {kLightCyan, "Q"},
      {kLightBlue, ")uit, <"},
      {kLightCyan, "CR"},
      {kLightBlue, ">=Continue Listing :"},
  };
  console.SetCursor(1, kPromptRow);
  for (const Piece& piece : kPrompt) {
    console.SetColour(piece.colour);
    console.Write(piece.text);
  }
  console.SetColour(kLightCyan);
  return console.ReadLine();
}

// Pages through the areas until the operator takes one (its number) or answers Q.
std::optional<int16_t> ChooseFromList(Console& console, AreaFile& areas) {
  int64_t list_position = 0;
  int screen_row = kFirstListRow;
  for (;;) {
    ListPage(console, areas, &list_position, &screen_row);
    const std::string answer = AskForArea(console);
    // A number outside the 16-bit range counts as 0, like text.
    const int64_t number = NumberInRange(answer, kInt16Low, kInt16High);
    if (answer == "q" || answer == "Q") return std::nullopt;
    if (number > areas.Count()) {
      ShowNextPageHead(console);  // the first page again
      list_position = 0;
    } else if (number >= 1) {
      return static_cast<int16_t>(number);
    } else {
      ShowNextPageHead(console);
      if (list_position >= areas.Count()) list_position = 0;  // all listed: the first page
    }
    screen_row = kFirstListRow;
  }
}

// Loads the chosen area's record, closes fbases.dat and opens the area's .dir file, made
// empty when it is missing.
AreaChoice TakeArea(const std::string& data_path, Platform& platform, AreaFile& areas,
                    int16_t area_number) {
  AreaChoice choice;
  choice.area = areas.ReadChosen(area_number);
  areas.Close(control_place::kAreasCloseOnTake);
  choice.area_number = area_number;
  const std::string dir_path = data_path + choice.area.AreaFileName() + ".dir";
  Require(DirFile::Open(platform.fs, platform.clock, dir_path, &choice.dir),
          control_place::kDirOpen, dir_path, "open");
  choice.plain_area_name = StripColourCodes(choice.area.AreaName());
  return choice;
}

}  // namespace

Next PickArea(const StartupSettings& settings, Platform& platform,
              std::optional<AreaChoice>* choice) {
  Console& console = platform.console;
  console.Clear();
  AreaFile areas(platform.fs, settings.data_path + "fbases.dat");
  ShowFirstPageHead(console);
  // Unattended, the command line names the area; it is not compared with the number of
  // areas, so one past the end fails at the read.
  int16_t area_number = settings.command_line_area_number;
  if (!settings.unattended_mode) {
    std::optional<int16_t> chosen = ChooseFromList(console, areas);
    if (!chosen) {
      areas.Close(control_place::kAreasCloseOnQuit);
      return Next::NextCycle();
    }
    area_number = *chosen;
  }
  console.Clear();
  *choice = TakeArea(settings.data_path, platform, areas, area_number);
  return Next::GoOn();
}

}  // namespace loftwick
