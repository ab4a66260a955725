/*
 * Turns two files into the start-up settings, in a fixed order: the program's own text file comes
 * first, because the home path it yields is the front half of the second file's path. Numbers are
 * range-checked before they are narrowed, and the host's file is checked before anything from it
 * is stored. The helpers ahead of the two readers mostly serve failures: they look at the home
 * path as typed and work out a likely cause, which travels with the stop that ends the run. An
 * empty cause means that none was found.
 */
#include "control/config.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bbsdata/host_config_file.h"
#include "bbsdata/host_generation.h"
#include "bbsdata/record_file.h"
#include "control/command_line.h"
#include "control/failure_places.h"
#include "control/read_text_file.h"
#include "control/startup_settings.h"
#include "output/notices.h"
#include "platform/dos_error.h"
#include "platform/file_system.h"
#include "platform/platform.h"
#include "platform/text_lines.h"
#include "shared/number_rules.h"

namespace loftwick {
namespace {

// Takes one numeric line; false (and the problem) when it is a number out of range.
bool TakeNumber(const std::string& line, const char* item, int64_t low, int64_t high,
                int64_t* value, std::string* problem) {
  // The value is written even when the number is out of range, so a caller may use it only after a
  // true return.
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
  // "/bbs/rg" gives "/", while "C:\RG", a path mixing both separators and one with neither give
  // "\".
  return path.find('/') != std::string::npos && path.find('\\') == std::string::npos ? '/' : '\\';
}

// Only the open decides the answer, so the result of the close is not looked at.
bool CanOpen(FileSystem& fs, const std::string& path) {
  std::unique_ptr<File> file;
  if (!fs.Open(path, OpenMode::kReadOnly, &file).ok()) return false;
  file->Close();
  return true;
}

// BbsHomePath without its trailing separator names another file; when the BBS's
// renegade.dat is there with the separator put in, that is the cause.
std::string MissingSeparatorCause(const std::string& home, FileSystem& fs) {
  // The empty test must come first, since back() on an empty string is undefined.
  if (home.empty() || home.back() == '\\' || home.back() == '/') return "";
  // For "C:\RG" this tries "C:\RG\renegade.dat"; without the separator the path read was
  // "C:\RGrenegade.dat".
  const std::string mended = home + SeparatorFor(home);
  if (!CanOpen(fs, mended + kBbsConfigFileName)) return "";
  return "BbsHomePath (line 1 of loftwick.cfg) is " + home + ", without its trailing " +
         std::string(1, mended.back()) + ": it must end in one, " + mended + ", since " +
         kBbsConfigFileName + " is appended to it as it stands";
}

// A first line written as a comment ("# my board", "; C:\RG\"): the file has no room for
// one, since each line is a setting by its place.
std::string CommentLineCause(const std::string& home) {
  // Leading blanks and tabs are skipped, and a blank or empty line has no first character to test.
  const size_t first = home.find_first_not_of(" \t");
  if (first == std::string::npos || (home[first] != '#' && home[first] != ';')) return "";
  return "BbsHomePath (line 1 of loftwick.cfg) is \"" + home +
         "\": the first line is BbsHomePath, the directory of " + kBbsConfigFileName +
         ", and loftwick.cfg takes no comments";
}

// Whether `path` names a directory: only a look that finds none there says no (a file
// system that cannot list directories proves nothing).
bool NamesADirectory(FileSystem& fs, const std::string& path) {
  std::vector<std::string> names;
  return fs.ListFiles(path, &names).code != kDosPathNotFound;
}

// An operation other than open, size or read is placed as the close.
FailurePlace BbsConfigPlace(const std::string& operation) {
  if (operation == "open") return control_place::kBbsConfigOpen;
  if (operation == "size") return control_place::kBbsConfigSize;
  if (operation == "read") return control_place::kBbsConfigRead;
  return control_place::kBbsConfigClose;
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
    // Only a missing file gets this cause; other failures pass through as they came.
    if (stop.place == control_place::kConfigOpen && IsNotFound(stop.code)) {
      stop.cause = std::string("no ") + kConfigFileName + " in " + StartDirectory(settings) +
                   ": it is read from the directory loftwick is started in";
    }
    // The stop was caught by reference, so rethrowing it carries the cause added above.
    throw;
  }
  if (text.empty()) {
    notices.Add(std::string(kConfigFileName) + " in " + StartDirectory(settings) +
                " is empty: BbsHomePath is taken as empty, so " + kBbsConfigFileName +
                " is looked for in that directory, and MinFilePoints and UploaderNumber as 0");
  }
  // Settings are told apart by position alone, so the three calls to Next must keep this order.
  TextLines lines(text);
  settings.bbs_home_path = lines.Next();
  std::string min_points_line = lines.Next();
  std::string uploader_line = lines.Next();
  int64_t min_points = 0;
  int64_t uploader = 0;
  // The second check runs only if the first passes, so the problem names the first bad line. By
  // then the home path is already stored, but neither number is.
  if (!TakeNumber(min_points_line, "MinFilePoints (line 2 of loftwick.cfg)", 0, 255, &min_points,
                  problem) ||
      !TakeNumber(uploader_line, "UploaderNumber (line 3 of loftwick.cfg)", kInt16Low, kInt16High,
                  &uploader, problem)) {
    return false;
  }
  // The range checks above make both casts lossless.
  settings.min_file_points = static_cast<uint8_t>(min_points);
  settings.uploader_number = static_cast<int16_t>(uploader);
  return true;
}

HostRefusal UnknownHostSetting(const std::string& value) {
  return {"LOFTWICK_HOST", "it is \"" + value + "\"", "LOFTWICK knows the generations A, B and C"};
}

// Needs the home path that ReadConfigFile stores, so it must run after it.
HostCheck ReadBbsConfig(StartupSettings& settings, Platform& platform) {
  const std::string path = settings.bbs_home_path + kBbsConfigFileName;
  std::optional<HostGeneration> forced;
  // Without a host setting this stays empty and the generation is told from the file; an unknown
  // letter is refused before the file is opened.
  if (settings.host_setting) {
    forced = GenerationFromLetter(*settings.host_setting);
    if (!forced) return HostCheck{UnknownHostSetting(*settings.host_setting), {}};
  }
  ConfigFileHead head;
  if (std::optional<HostFileFailure> failure = ReadConfigHead(platform.fs, path, &head)) {
    RequireNamingCause(failure->status, BbsConfigPlace(failure->operation), path,
                       failure->operation, [&](const IoStatus& status) {
                         // Both causes explain a file that was not found, so other failures get
                         // none.
                         if (failure->operation != "open" || !IsNotFound(status.code)) {
                           return std::string();
                         }
                         // The comment test needs only the text of the line, so it goes before the
                         // one that tries to open another file.
                         std::string cause = CommentLineCause(settings.bbs_home_path);
                         if (!cause.empty()) return cause;
                         return MissingSeparatorCause(settings.bbs_home_path, platform.fs);
                       });
  }
  ConfigDetection detection = DetectGeneration(
      path, head.size, head.head, forced,
      [&](const std::string& directory) { return NamesADirectory(platform.fs, directory); });
  // A refusal leaves here before any host setting is stored.
  if (!detection.check.ok()) return detection.check;
  settings.generation = detection.config.generation;
  settings.generation_told = true;
  settings.host = SettingsOf(detection.config);
  settings.data_path = settings.host.data_path;
  settings.logs_path = settings.host.logs_path;
  settings.strip_log_colours = settings.host.strip_log_colours;
  // A check that passed is still returned whole, as its warnings are shown by the caller.
  return detection.check;
}

}  // namespace loftwick
