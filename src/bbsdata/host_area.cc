/*
 * Hides the differences between the host generations' area records and file names behind one plain
 * structure. An area record is decoded once into a HostArea, and the path functions then work from
 * that structure, the generation and the data directory. The .DIR path and the third generation's
 * long-description path are built on the same base, so the area's flag moves both together.
 */
#include "bbsdata/host_area.h"

#include <algorithm>

#include "bbsdata/record_from_bytes.h"
#include "bbsdata/records.h"
#include "bbsdata/records_b.h"
#include "bbsdata/records_c.h"

namespace loftwick {
namespace {

// The two later record types offer the same accessor names, so one body serves both; the first
// generation's has AreaPath in place of DownloadPath and is decoded separately.
template <typename Record>
HostArea LaterArea(std::string_view bytes) {
  const Record r = RecordFrom<Record>(bytes);
  return {r.AreaName(), r.AreaFileName(), r.DownloadPath(), r.AreaFlags()};
}

bool DirInAreaPath(HostGeneration generation, const HostArea& area) {
  switch (generation) {
    case HostGeneration::kA:
      // The first generation has no such flag, so its .dir stays in the data directory even if the
      // caller sets bits in area.flags.
      return false;
    case HostGeneration::kB:
      return (area.flags & host_b::FileAreaRecord::kDirInDownloadPath) != 0;
    case HostGeneration::kC:
      return (area.flags & host_c::FileAreaRecord::kDirInDownloadPath) != 0;
  }
  return false;
}

// Where the .dir file lies, up to its base name.
std::string DirBaseOf(HostGeneration generation, const std::string& data_path,
                      const HostArea& area) {
  // The parts are joined with no separator, so both directories must end in a backslash:
  // "D:\GAMES\" and "GAMES" give "D:\GAMES\GAMES".
  return (DirInAreaPath(generation, area) ? area.path : data_path) + area.file_name;
}

}  // namespace

size_t AreaRecordSize(HostGeneration generation) {
  // The first two generations share one record size, so a size alone cannot tell them apart.
  return generation == HostGeneration::kC ? host_c::FileAreaRecord::kSize : FileAreaRecord::kSize;
}

size_t DirRecordSize(HostGeneration generation) {
  switch (generation) {
    case HostGeneration::kA:
      return FileEntryRecord::kSize;
    case HostGeneration::kB:
      return host_b::FileEntryRecord::kSize;
    case HostGeneration::kC:
      return host_c::FileEntryRecord::kSize;
  }
  return FileEntryRecord::kSize;
}

HostArea AreaFromRecord(HostGeneration generation, std::string_view record) {
  switch (generation) {
    case HostGeneration::kA: {
      const auto r = RecordFrom<FileAreaRecord>(record);
      return {r.AreaName(), r.AreaFileName(), r.AreaPath(), 0};
    }
    case HostGeneration::kB:
      return LaterArea<host_b::FileAreaRecord>(record);
    case HostGeneration::kC:
      return LaterArea<host_c::FileAreaRecord>(record);
  }
  return {};
}

std::string UsersFileName(HostGeneration generation) {
  return generation == HostGeneration::kC ? "USERS.DAT" : "users.dat";
}

std::string AreasFileName(HostGeneration generation) {
  return generation == HostGeneration::kC ? "FBASES.DAT" : "fbases.dat";
}

std::string LogFileName(HostGeneration generation) {
  return generation == HostGeneration::kC ? "SYSOP.LOG" : "sysop.log";
}

std::string DirPathOf(HostGeneration generation, const std::string& data_path,
                      const HostArea& area) {
  return DirBaseOf(generation, data_path, area) +
         (generation == HostGeneration::kA ? ".dir" : ".DIR");
}

std::string LongDescriptionPathOf(HostGeneration generation, const std::string& data_path,
                                  const HostArea& area) {
  // Only this store belongs to a single area and follows its .DIR; the others share one
  // extended.dat, whatever the area's flags.
  if (generation == HostGeneration::kC) return DirBaseOf(generation, data_path, area) + ".EXT";
  return data_path + "extended.dat";
}

}  // namespace loftwick
