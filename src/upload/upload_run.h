// The listing stage of a cycle: open the listing, then walk it entry by entry and enter
// every listed file that exists in the area's directory and is not yet in its .dir file.
#pragma once

#include "platform/platform.h"
#include "upload/duplicate_check.h"
#include "upload/entry_source.h"
#include "upload/run_context.h"

namespace loftwick {

// Reads the listing named by ctx.list_path once, whole, and counts its lines. When it
// cannot be opened: the missing-listing screen, a key wait unless unattended, and
// ctx.listing_missing is set.
void OpenListingFile(RunContext& ctx, Platform& platform);

// One upload run over the open listing: the log header, the uploader's record, every
// entry, and the .dir file closed at the end. Sets ctx.files_added.
void UploadRun(RunContext& ctx, Platform& platform);

// The same run with its entries and its duplicate check given (the benchmark's literal
// port swaps in the walk that reopens the listing and the record-by-record scan).
void UploadRun(RunContext& ctx, Platform& platform, EntrySource& entries,
               DuplicateCheck& duplicates);

// Ends the cycle's hold on the listing.
void CloseListingFile(RunContext& ctx);

}  // namespace loftwick
