// The upload run of a cycle into the area taken: sysop.log's header lines, the uploader's
// name, the run's screen, every entry of the listing, and the area's files finished. The
// log stays open for the cycle's summary line.
#pragma once

#include "upload/upload_run.h"

namespace loftwick {

class ActivityLog;
class DuplicateCheck;
class EntrySource;
struct AreaChoice;
struct Platform;
struct ReportedUploadRun;
struct RunContext;

// Takes the area's .dir file from `area`; carries the work records in ctx.work over to
// the next run. What the run did is noted in `run`.
UploadTally UploadIntoArea(RunContext& ctx, AreaChoice& area, ActivityLog& log, Platform& platform,
                           EntrySource& entries, DuplicateCheck& duplicates,
                           ReportedUploadRun& run);

}  // namespace loftwick
