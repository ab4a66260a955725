#include "control/area_picker.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "bbsdata/host_area.h"
#include "bbsdata/host_area_check.h"
#include "bbsdata/host_generation.h"
#include "bbsdata/record_file.h"
#include "bbsdata/records.h"
#include "control/cycle_request.h"
#include "control/failure_places.h"
#include "control/startup_settings.h"
#include "output/report_target.h"
#include "platform/dos_error.h"
#include "platform/platform.h"
#include "platform/stops.h"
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
  AreaFile(FileSystem& fs, HostGeneration generation, std::string path)
      : generation_(generation), path_(std::move(path)) {
    Require(fs.Open(path_, OpenMode::kRecordShared, &file_), control_place::kAreasOpen, path_,
            "open");
  }

  int64_t Count() {
    int64_t count = 0;
    Require(CountRecords(*file_, AreaRecordSize(generation_), &count), control_place::kAreasCount,
            path_, "size");
    return count;
  }

  HostArea Read(int64_t number, FailurePlace place) {
    std::string record(AreaRecordSize(generation_), '\0');
    Require(ReadRecord(*file_, record.size(), number, reinterpret_cast<uint8_t*>(record.data())),
            place, path_, "read");
    return AreaFromRecord(generation_, record);
  }

  // The area the command line names; one past the last fails at the read, and the stop
  // says how many areas there are.
  HostArea ReadChosen(int16_t area_number) {
    std::string record(AreaRecordSize(generation_), '\0');
    RequireNamingCause(
        ReadRecord(*file_, record.size(), int64_t{area_number} - 1,
                   reinterpret_cast<uint8_t*>(record.data())),
        control_place::kAreasReadChosen, path_, "read", [&](const IoStatus& failure) {
          int64_t count = 0;
          if (failure.code != kDosReadPastEnd ||
              !CountRecords(*file_, AreaRecordSize(generation_), &count).ok()) {
            return std::string();
          }
          return "area " + std::to_string(area_number) + " is past the last area: the BBS has " +
                 std::to_string(count) + " file area" + (count == 1 ? "" : "s") + " in " + path_;
        });
    return AreaFromRecord(generation_, record);
  }

  void Close(FailurePlace place) { Require(file_->Close(), place, path_, "close"); }

 private:
  const HostGeneration generation_;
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

void WriteListLine(Console& console, int row, int64_t area_number, const HostArea& area) {
  console.SetCursor(1, row);
  console.SetColour(kLightGrey);
  console.WriteNumber(static_cast<long>(area_number));
  console.Write("   ");
  console.SetCursor(kFileNameColumn, row);
  console.SetColour(kRed);
  console.Write(area.file_name);
  console.Write("        ");
  // A long name and its 40 blanks run past column 80 onto the next row; the next line,
  // or the blank row 24, covers what lands there.
  console.SetCursor(kAreaNameColumn, row);
  console.SetColour(kCyan);
  console.Write(StripColourCodes(area.name));
  console.Write(std::string(40, ' '));
}

// Lists areas from the list position on, at most one page of them, moving the list
// position and the screen row past what was listed.
void ListPage(Console& console, AreaFile& areas, int64_t* list_position, int* screen_row) {
  for (int rows_on_page = 0; rows_on_page < kAreasPerPage && *list_position < areas.Count();
       ++rows_on_page) {
    const HostArea area = areas.Read(*list_position, control_place::kAreasReadForList);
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

// Where a failed look at one of the area's files is reported: the first generation's
// looks have a place per file, the later generations' share one.
FailurePlace LookPlace(HostGeneration generation, AreaHostFile file) {
  if (generation != HostGeneration::kA) return control_place::kAreaFilesLook;
  switch (file) {
    case AreaHostFile::kAreas:
      return control_place::kAreasLook;
    case AreaHostFile::kUsers:
      return control_place::kUsersLook;
    case AreaHostFile::kDir:
    case AreaHostFile::kStore:
      break;
  }
  return control_place::kDirLook;
}

// The area's fbases.dat, users.dat, .DIR and (in the later generations) long-description
// store must fit the generation before anything is created or written.
std::optional<HostRefusal> LookAtAreaFiles(const StartupSettings& settings, Platform& platform,
                                           const HostArea& area,
                                           std::vector<std::string>* host_messages) {
  AreaFilesCheck look = CheckAreaFiles(platform.fs, settings.generation, settings.data_path, area,
                                       settings.uploader_number);
  if (look.failure) {
    Require(look.failure->status, LookPlace(settings.generation, look.failed_file),
            look.failure->path, look.failure->operation);
  }
  for (std::string& warning : look.check.warnings) host_messages->push_back(std::move(warning));
  return look.check.refusal;
}

// sysop.log and the area's long-description store are written through a symbolic link only
// when it leads to a regular file in the BBS's tree (as the .dir file, whose open looks):
// both are looked at before anything of the area is created or written.
void RequireWrittenFilesInTree(const StartupSettings& settings, FileSystem& fs,
                               const HostArea& area) {
  if (settings.host.writes_log) {
    const std::string log_path = settings.logs_path + "sysop.log";
    Require(fs.CheckWritableLink(log_path), control_place::kLogLinkLook, log_path, "open");
  }
  const std::string store_path =
      LongDescriptionPathOf(settings.generation, settings.data_path, area);
  Require(fs.CheckWritableLink(store_path), control_place::kStoreLinkLook, store_path, "open");
}

// Loads the chosen area's record, closes fbases.dat and opens the area's .dir file, made
// empty when it is missing.
Next TakeArea(const StartupSettings& settings, Platform& platform, AreaFile& areas,
              int16_t area_number, std::optional<AreaChoice>* chosen,
              std::vector<std::string>* host_messages, std::optional<HostRefusal>* refused,
              const AreaTakenGate& before_opening) {
  AreaChoice choice;
  choice.area = areas.ReadChosen(area_number);
  areas.Close(control_place::kAreasCloseOnTake);
  choice.area_number = area_number;
  if (std::optional<HostRefusal> refusal =
          LookAtAreaFiles(settings, platform, choice.area, host_messages)) {
    *refused = refusal;
    return Next::EndProgram(RefuseHost(platform.console, *refusal, host_messages));
  }
  const std::string dir_path = DirPathOf(settings.generation, settings.data_path, choice.area);
  if (settings.report_path) {
    RefuseReportOverRunFiles(
        *settings.report_path, platform.fs,
        {dir_path, LongDescriptionPathOf(settings.generation, settings.data_path, choice.area)},
        choice.area.path);
  }
  RequireWrittenFilesInTree(settings, platform.fs, choice.area);
  if (before_opening) {
    if (Next next = before_opening(area_number, choice.area); !next.go_on()) return next;
  }
  Require(DirFile::Open(platform.fs, platform.clock, dir_path, &choice.dir),
          control_place::kDirOpen, dir_path, "open");
  choice.plain_area_name = StripColourCodes(choice.area.name);
  *chosen = std::move(choice);
  return Next::GoOn();
}

}  // namespace

int RefuseHost(Console& console, const HostRefusal& refusal,
               std::vector<std::string>* host_messages) {
  MessageScreen(console, refusal.file + ": " + refusal.found + "; nothing was written.");
  host_messages->push_back(refusal.Line());
  return kHostRefusedExitCode;
}

Next PickArea(const StartupSettings& settings, const CycleRequest& request, Platform& platform,
              std::optional<AreaChoice>* choice, std::vector<std::string>* host_messages,
              std::optional<HostRefusal>* refused, const AreaTakenGate& before_opening) {
  Console& console = platform.console;
  console.Clear();
  AreaFile areas(platform.fs, settings.generation,
                 settings.data_path + AreasFileName(settings.generation));
  ShowFirstPageHead(console);
  // Unattended, the command line names the area; it is not compared with the number of
  // areas, so one past the end fails at the read.
  int16_t area_number = request.area_number;
  if (!request.unattended_mode) {
    std::optional<int16_t> chosen = ChooseFromList(console, areas);
    if (!chosen) {
      areas.Close(control_place::kAreasCloseOnQuit);
      // Q goes back to the start of the cycle; where that start asks nothing (a listing
      // from the command line, a scan), it would only bring the picker back, so Q ends
      // the program there, as Q at the listing prompt does.
      const bool cycle_asks_for_listing = request.listing_parameter.empty() && !settings.scan;
      return cycle_asks_for_listing ? Next::NextCycle() : Next::EndProgram(0);
    }
    area_number = *chosen;
  }
  console.Clear();
  return TakeArea(settings, platform, areas, area_number, choice, host_messages, refused,
                  before_opening);
}

}  // namespace loftwick
