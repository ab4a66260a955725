// Where the viewer finds the long descriptions of a .dir file, and their lines for the
// records it shows. The store is opened for reading only, and only when a record shown
// points into it.
//
// The store of a .dir file at DIR:
//   A, B  extended.dat beside DIR (the .dir files lie in DataPath, as extended.dat does),
//         else DataPath + "extended.dat" of the renegade.dat that loftwick.cfg in the
//         current directory names (an area whose .DIR lies in its download path);
//   C     DIR's name with the extension .EXT, the area's own stream.
// --descriptions names the file instead.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bbsdata/host_generation.h"
#include "platform/file_system.h"
#include "view/long_description.h"

namespace loftwick {

// The paths to look for the store at, in order.
std::vector<std::string> StoreCandidates(HostGeneration generation, const std::string& dir_path,
                                         FileSystem& fs);

// The long descriptions of the records shown, by their place in `bytes`, and the notes that
// tell where they were read from and which could not be shown.
struct SpanDescriptions {
  std::vector<LongDescription> by_record;
  std::vector<std::string> notes;
  // A store named by --descriptions that cannot be opened, with its path.
  std::optional<IoStatus> failure;
  std::string failed_path;
};

// `bytes` holds the records of `layout` (a .dir file of any generation) from record
// `first_record` on; `named` is the path --descriptions gives, if any.
SpanDescriptions DescriptionsOf(RecordKind layout, int64_t first_record, std::string_view bytes,
                                const std::string& dir_path,
                                const std::optional<std::string>& named, FileSystem& fs);

}  // namespace loftwick
