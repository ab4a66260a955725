/*
 * Supplies the standard parts of a run: entries come from the listing itself, which needs no file
 * system, and duplicates are checked by a new DirIndex on each call, owned by the caller.
 */
#include "control/run_pieces.h"

#include "upload/dir_index.h"
#include "upload/listing_file.h"

namespace loftwick {

std::unique_ptr<EntrySource> ProgramPieces::Entries(ListingFile& listing, FileSystem&) {
  return listing.Entries();
}

std::unique_ptr<DuplicateCheck> ProgramPieces::Duplicates(size_t record_size, bool keeps_work) {
  return std::make_unique<DirIndex>(record_size, keeps_work);
}

}  // namespace loftwick
