// The listing stage of the benchmark's literal port: the program's upload run with the
// two steps that make its cost, the walk and the duplicate check, done exactly as the
// host's design lays them out (ReopeningWalk, FullScan). Everything else is the program's
// own code: the screen lines, the record's fields, the description and extended record,
// the log lines, so the output files must come out byte for byte as the program's.
#pragma once

#include <string_view>

#include "control/run_context.h"
#include "platform/platform.h"
#include "reopening_walk.h"

namespace loftwick {

// The upload run over a walk that Open has opened: the log header, the uploader's record,
// every entry, and the .dir file synced and closed at the end. Sets ctx.files_added.
void LiteralUploadRun(RunContext& ctx, Platform& platform, ReopeningWalk& walk);

// One non-empty entry line: the file search, the full scan, and when both pass the new
// record with its description, appended to the .dir file.
void LiteralUploadEntry(RunContext& ctx, Platform& platform, std::string_view uploader_name,
                        std::string_view entry_line);

}  // namespace loftwick
