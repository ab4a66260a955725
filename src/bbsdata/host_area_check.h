// The look at the chosen area's files before anything is created or written: fbases.dat,
// users.dat, the area's .DIR and, in the later generations, the long-description store it
// points into must each fit the generation's layout (host_file_checks.h). The files are
// opened with the deny-none record mode and only read; a missing .DIR or store is fine
// (each is created at its first write), a missing fbases.dat or users.dat is a failure of
// its open. In the first generation the chosen area's AreaFileName must be a plain name
// (CheckAreaFileName) before any file is read, and a failed read of the .DIR is passed
// over, as the duplicate scan passes over its own: the .DIR is then not looked at.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "bbsdata/host_area.h"
#include "bbsdata/host_check.h"
#include "bbsdata/host_generation.h"
#include "platform/file_system.h"

namespace loftwick {

// A file operation that failed during the look, for the caller's failure report.
struct HostFileFailure {
  IoStatus status;
  std::string path;
  std::string operation;  // "open", "size", "read" or "close"
};

// The files of the look, in the order they are looked at.
enum class AreaHostFile { kAreas, kUsers, kDir, kStore };

struct AreaFilesCheck {
  std::optional<HostFileFailure> failure;           // when set, the check did not finish
  AreaHostFile failed_file = AreaHostFile::kAreas;  // the file of `failure`
  HostCheck check;
};

AreaFilesCheck CheckAreaFiles(FileSystem& fs, HostGeneration generation,
                              const std::string& data_path, const HostArea& area,
                              int64_t uploader_number);

}  // namespace loftwick
