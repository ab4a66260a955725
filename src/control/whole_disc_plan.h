// The plan of a --cd run: every file area whose AreaPath is ROOT or lies below it, in area
// order, each with its listing (FILES.BBS in any case, or the first found of the names of
// --listing) or none.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "output/run_report.h"

namespace loftwick {

class FileSystem;
struct StartupSettings;

inline constexpr char kDefaultListingName[] = "FILES.BBS";

// A file area as fbases.dat gives it.
struct AreaOnRecord {
  int area_number = 0;
  std::string area_name;                    // without colour codes
  std::string area_path;                    // with its trailing separator, as the host keeps it
  std::string dir_file = {};                // the area's .dir file, as the run opens it
  std::string long_description_store = {};  // the generation's store of long descriptions
};

// Every file area of fbases.dat (DataPath + "fbases.dat"), read whole, in area order. A
// failed open, count, read or close is the IoFailureStop, as in the area picker.
std::vector<AreaOnRecord> ReadAreaList(const StartupSettings& settings, FileSystem& fs);

// Whether `path` is `root` or a directory below it. Both are paths of one form (after
// mapping, both of this machine); "\" counts as "/", "." and empty components are passed
// over, ".." goes up, and names compare as DOS compares them, without regard to case. A
// relative path is never below an absolute one.
bool IsAtOrBelow(std::string_view root, std::string_view path);

// The areas of `areas` at or below `root`, in their order. `root` and each AreaPath are
// compared as the file system maps them to this machine. The listing is the first of
// `listing_names` (FILES.BBS when there are none) found in the area's directory with the
// directory search, so it must be an ordinary file. An area left without a listing since
// its directory could not be searched, or since its listing's name stands for no ordinary
// file (a FIFO), gets a line in `*notes` that says so.
std::vector<PlannedArea> PlanWholeDisc(const std::string& root,
                                       const std::vector<std::string>& listing_names,
                                       const std::vector<AreaOnRecord>& areas, FileSystem& fs,
                                       std::vector<std::string>* notes);

}  // namespace loftwick
