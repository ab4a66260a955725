// The closing list of a dry run: the records the runs would append, one line each as
// loftwick-view shows them, each with its extended lines under it. The records are read
// back through the dry run's file system, which holds them. The field counts found for
// FIELDS auto come first, one line each.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "output/run_report.h"
#include "platform/file_system.h"

namespace loftwick {

// For each .dir file the runs would append to, in the order of the first such run, the
// viewer's table of it from the first record they would append. `host_setting` names the
// host generation for the viewer, as LOFTWICK_HOST does.
std::string DryRunListing(const std::vector<ReportedUploadRun>& runs, FileSystem& dry_run_fs,
                          const std::optional<std::string>& host_setting);

}  // namespace loftwick
