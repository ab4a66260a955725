#include "control/whole_disc_plan.h"

#include <memory>

#include "bbsdata/host_area.h"
#include "bbsdata/record_file.h"
#include "control/failure_places.h"
#include "control/startup_settings.h"
#include "platform/dos_error.h"
#include "platform/dos_path.h"
#include "platform/stops.h"
#include "shared/colour_codes.h"
#include "shared/number_rules.h"

namespace loftwick {
namespace {

// A path as its components, upper case, with "." and ".." worked out; absolute paths
// begin with an empty component.
std::vector<std::string> Components(std::string_view path) {
  std::vector<std::string> parts;
  const bool absolute = !path.empty() && (path.front() == '/' || path.front() == '\\');
  size_t at = 0;
  // The "<=" gives one last pass at the end of the path, where the part is empty and is passed
  // over; an empty path so yields no components.
  while (at <= path.size()) {
    size_t end = path.find_first_of("/\\", at);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view part = path.substr(at, end - at);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(DosUpper(part));
    }
    at = end + 1;
  }
  // Added after the loop so that ".." can't remove it: "/../x" becomes "" and "X", still absolute.
  if (absolute) parts.insert(parts.begin(), "");
  return parts;
}

// Why the listing `path` the search did not find is no listing, when something stands
// there that is no ordinary file (a FIFO, a device); "" when nothing does.
std::string WhyNotAListing(const std::string& path, FileSystem& fs) {
  std::unique_ptr<File> file;
  const IoStatus opened = fs.Open(path, OpenMode::kReadOnly, &file);
  if (file) (void)file->Close();
  const bool absent = opened.code == kDosFileNotFound || opened.code == kDosPathNotFound;
  return opened.ok() || absent ? "" : path + ": " + opened.message;
}

// The area's listing, the first of `names` found. When none is, and the directory could
// not be searched or a name stands for no ordinary file, `*why` says so.
std::optional<std::string> FindListing(const std::string& area_path,
                                       const std::vector<std::string>& names, FileSystem& fs,
                                       std::string* why) {
  for (const std::string& name : names) {
    FoundFile found;
    const IoStatus searched = fs.FindFile(area_path + name, &found);
    if (searched.ok()) return area_path + found.name;
    if (searched.code != kDosFileNotFound && searched.code != kDosPathNotFound) {
      *why = area_path + " cannot be searched: " + searched.message;
      return std::nullopt;
    }
    if (why->empty()) *why = WhyNotAListing(area_path + name, fs);
  }
  return std::nullopt;
}

}  // namespace

std::vector<AreaOnRecord> ReadAreaList(const StartupSettings& settings, FileSystem& fs) {
  const std::string path = settings.data_path + AreasFileName(settings.generation);
  const size_t record_size = AreaRecordSize(settings.generation);
  std::unique_ptr<File> file;
  Require(fs.Open(path, OpenMode::kRecordShared, &file), control_place::kDiscAreasOpen, path,
          "open");
  int64_t count = 0;
  Require(CountRecords(*file, record_size, &count), control_place::kDiscAreasCount, path, "size");
  std::vector<AreaOnRecord> areas;
  // Only the areas an area number of the command line can name, each read in the host
  // generation's own layout, as the picker reads them.
  std::string record(record_size, '\0');
  for (int64_t number = 0; number < count && number < kInt16High; ++number) {
    Require(ReadRecord(*file, record_size, number, reinterpret_cast<uint8_t*>(record.data())),
            control_place::kDiscAreasRead, path, "read");
    const HostArea area = AreaFromRecord(settings.generation, record);
    areas.push_back({static_cast<int>(number + 1), StripColourCodes(area.name), area.path,
                     DirPathOf(settings.generation, settings.data_path, area),
                     LongDescriptionPathOf(settings.generation, settings.data_path, area)});
  }
  Require(file->Close(), control_place::kDiscAreasClose, path, "close");
  return areas;
}

bool IsAtOrBelow(std::string_view root, std::string_view path) {
  const std::vector<std::string> root_parts = Components(root);
  const std::vector<std::string> path_parts = Components(path);
  // An empty root matches nothing, rather than everything; "/" still has its one empty component
  // and matches absolute paths.
  if (root_parts.empty() || path_parts.size() < root_parts.size()) return false;
  for (size_t i = 0; i < root_parts.size(); ++i) {
    if (root_parts[i] != path_parts[i]) return false;
  }
  return true;
}

std::vector<PlannedArea> PlanWholeDisc(const std::string& root,
                                       const std::vector<std::string>& listing_names,
                                       const std::vector<AreaOnRecord>& areas, FileSystem& fs,
                                       std::vector<std::string>* notes) {
  const std::string native_root = fs.NativePath(root);
  const std::vector<std::string> names =
      listing_names.empty() ? std::vector<std::string>{kDefaultListingName} : listing_names;
  std::vector<PlannedArea> plan;
  for (const AreaOnRecord& area : areas) {
    if (area.area_path.empty() || !IsAtOrBelow(native_root, fs.NativePath(area.area_path))) {
      continue;
    }
    std::string why;
    plan.push_back({area.area_number, area.area_name, area.area_path,
                    FindListing(area.area_path, names, fs, &why)});
    if (!plan.back().listing && !why.empty()) {
      notes->push_back(why + ": area " + std::to_string(area.area_number) + " has no listing");
    }
  }
  return plan;
}

}  // namespace loftwick
