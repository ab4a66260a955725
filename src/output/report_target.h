// The --report file is put in place when the run ends, over whatever its path names then:
// it must never be a file the run reads or writes, or the BBS would lose that file to the
// run's account of itself (a .dir file, sysop.log, renegade.dat, the listing, an
// archive of the area). Before anything of an area is created or written, each file the
// run will use is compared with the report's target (by device and inode, or, where
// neither is there yet, by the real path it would be made at), and a target in the area's
// directory, whose files the run reads, is refused too.
#pragma once

#include <string>
#include <vector>

#include "platform/file_place.h"
#include "platform/file_system.h"

namespace loftwick {

// The end of a run whose report would replace one of its files: nothing of the area was
// created or written, and the report is not written (exit code 64).
struct ReportOverRunFileStop {
  std::string line;  // for standard error, without "loftwick: "
};

// Throws ReportOverRunFileStop when `target` (the report's path, as given) names one of
// `files` (paths as the run opens them, mapped through `fs`) or, when `area_directory` is
// not empty, stands in that directory.
void RefuseReportOverRunFiles(const std::string& target, FileSystem& fs,
                              const std::vector<std::string>& files,
                              const std::string& area_directory);

}  // namespace loftwick
