// A file area's record and the paths of its files, in the same terms for every host
// generation: the first two keep the area in 237-byte fbases.dat records with a 12-wide
// base name at 41 and the area's directory at 54; the third in 221-byte records with an
// 8-wide base name at 41 and the directory at 50.
//
// The .dir file lies in DataPath, or, in the later generations, in the area's directory
// when its flag $04 says so; the first generation names it "<base>.dir", the later ones
// "<base>.DIR". The long descriptions go to DataPath + "extended.dat" in the first two, and
// beside the .DIR as "<base>.EXT" in the third.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "bbsdata/host_generation.h"

namespace loftwick {

struct HostArea {
  std::string name;       // AreaName, colour codes included
  std::string file_name;  // the .dir file's base name
  std::string path;       // the directory of the area's files (AreaPath, DLPath)
  uint8_t flags = 0;      // the later generations' area flags; 0 in the first
};

size_t AreaRecordSize(HostGeneration generation);

// The bytes of one .dir record: 146, 148 or 124.
size_t DirRecordSize(HostGeneration generation);

// `record` holds AreaRecordSize(generation) bytes.
HostArea AreaFromRecord(HostGeneration generation, std::string_view record);

// The host's names of its data files, found without regard to case.
std::string UsersFileName(HostGeneration generation);
std::string AreasFileName(HostGeneration generation);
std::string LogFileName(HostGeneration generation);

std::string DirPathOf(HostGeneration generation, const std::string& data_path,
                      const HostArea& area);

std::string LongDescriptionPathOf(HostGeneration generation, const std::string& data_path,
                                  const HostArea& area);

}  // namespace loftwick
