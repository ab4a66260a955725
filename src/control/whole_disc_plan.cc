#include "control/whole_disc_plan.h"

#include "platform/dos_path.h"

namespace loftwick {
namespace {

// A path as its components, upper case, with "." and ".." worked out; absolute paths
// begin with an empty component.
std::vector<std::string> Components(std::string_view path) {
  std::vector<std::string> parts;
  const bool absolute = !path.empty() && (path.front() == '/' || path.front() == '\\');
  size_t at = 0;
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
  if (absolute) parts.insert(parts.begin(), "");
  return parts;
}

std::optional<std::string> FindListing(const std::string& area_path, const std::string& name,
                                       FileSystem& fs) {
  FoundFile found;
  if (!fs.FindFile(area_path + name, &found).ok()) return std::nullopt;
  return area_path + found.name;
}

}  // namespace

bool IsAtOrBelow(std::string_view root, std::string_view path) {
  const std::vector<std::string> root_parts = Components(root);
  const std::vector<std::string> path_parts = Components(path);
  if (root_parts.empty() || path_parts.size() < root_parts.size()) return false;
  for (size_t i = 0; i < root_parts.size(); ++i) {
    if (root_parts[i] != path_parts[i]) return false;
  }
  return true;
}

std::vector<PlannedArea> PlanWholeDisc(const std::string& root,
                                       const std::optional<std::string>& listing_name,
                                       const std::vector<AreaOnRecord>& areas, FileSystem& fs) {
  const std::string native_root = fs.NativePath(root);
  const std::string name = listing_name.value_or(kDefaultListingName);
  std::vector<PlannedArea> plan;
  for (const AreaOnRecord& area : areas) {
    if (area.area_path.empty() || !IsAtOrBelow(native_root, fs.NativePath(area.area_path))) {
      continue;
    }
    plan.push_back(
        {area.area_number, area.area_name, area.area_path, FindListing(area.area_path, name, fs)});
  }
  return plan;
}

}  // namespace loftwick
