#include "control/config.h"

#include <memory>

#include "bbsdata/record_file.h"
#include "control/command_line.h"
#include "control/failure_places.h"
#include "control/read_text_file.h"
#include "platform/dos_error.h"
#include "platform/text_lines.h"
#include "shared/number_rules.h"

namespace loftwick {
namespace {

// Takes one numeric line; false (and the problem) when it is a number out of range.
bool TakeNumber(const std::string& line, const char* item, int64_t low, int64_t high,
                int64_t* value, std::string* problem) {
  bool in_range = true;
  *value = NumberInRange(line, low, high, &in_range);
  if (!in_range) *problem = OutOfRangeText(item, line, low, high);
  return in_range;
}

std::string StartDirectory(const StartupSettings& settings) {
  return settings.current_directory.empty() ? "the current directory" : settings.current_directory;
}

bool IsNotFound(int code) {
  return code == kDosFileNotFound || code == kDosPathNotFound;
}

// The separator a path of this form takes: "/" for a path of this machine, "\" for a DOS
// path.
char SeparatorFor(const std::string& path) {
  return path.find('/') != std::string::npos && path.find('\\') == std::string::npos ? '/' : '\\';
}

bool CanOpen(FileSystem& fs, const std::string& path) {
  std::unique_ptr<File> file;
  if (!fs.Open(path, OpenMode::kReadOnly, &file).ok()) return false;
  file->Close();
  return true;
}

// BbsHomePath without its trailing separator names another file; when the BBS's
// renegade.dat is there with the separator put in, that is the cause.
std::string MissingSeparatorCause(const std::string& home, FileSystem& fs) {
  if (home.empty() || home.back() == '\\' || home.back() == '/') return "";
  const std::string mended = home + SeparatorFor(home);
  if (!CanOpen(fs, mended + kBbsConfigFileName)) return "";
  return "BbsHomePath (line 1 of loftwick.cfg) is " + home + ", without its trailing " +
         std::string(1, mended.back()) + ": it must end in one, " + mended + ", since " +
         kBbsConfigFileName + " is appended to it as it stands";
}

}  // namespace

bool ReadConfigFile(StartupSettings& settings, Platform& platform, Notices& notices,
                    std::string* problem) {
  std::string text;
  try {
    ReadTextFile(platform.fs, kConfigFileName, &text,
                 TextFilePlaces{control_place::kConfigOpen, control_place::kConfigRead,
                                control_place::kConfigClose});
  } catch (IoFailureStop& stop) {
    if (stop.place == control_place::kConfigOpen && IsNotFound(stop.code)) {
      stop.cause = std::string("no ") + kConfigFileName + " in " + StartDirectory(settings) +
                   ": it is read from the directory loftwick is started in";
    }
    throw;
  }
  if (text.empty()) {
    notices.Add(std::string(kConfigFileName) + " in " + StartDirectory(settings) +
                " is empty: BbsHomePath is taken as empty, so " + kBbsConfigFileName +
                " is looked for in that directory, and MinFilePoints and UploaderNumber as 0");
  }
  TextLines lines(text);
  settings.bbs_home_path = lines.Next();
  std::string min_points_line = lines.Next();
  std::string uploader_line = lines.Next();
  int64_t min_points = 0;
  int64_t uploader = 0;
  if (!TakeNumber(min_points_line, "MinFilePoints (line 2 of loftwick.cfg)", 0, 255, &min_points,
                  problem) ||
      !TakeNumber(uploader_line, "UploaderNumber (line 3 of loftwick.cfg)", kInt16Low, kInt16High,
                  &uploader, problem)) {
    return false;
  }
  settings.min_file_points = static_cast<uint8_t>(min_points);
  settings.uploader_number = static_cast<int16_t>(uploader);
  return true;
}

void ReadBbsConfig(StartupSettings& settings, Platform& platform) {
  std::string path = settings.bbs_home_path + kBbsConfigFileName;
  std::unique_ptr<File> file;
  RequireNamingCause(platform.fs.Open(path, OpenMode::kRecordShared, &file),
                     control_place::kBbsConfigOpen, path, "open", [&](const IoStatus& failure) {
                       if (!IsNotFound(failure.code)) return std::string();
                       return MissingSeparatorCause(settings.bbs_home_path, platform.fs);
                     });
  Require(ReadRecord(*file, 0, &settings.bbs_config), control_place::kBbsConfigRead, path, "read");
  Require(file->Close(), control_place::kBbsConfigClose, path, "close");
  settings.data_path = settings.bbs_config.DataPath();
  settings.logs_path = settings.bbs_config.LogsPath();
  settings.strip_log_colours = settings.bbs_config.StripLogColours();
}

}  // namespace loftwick
