/*
 * Passes the listing's own entry walk through and builds a new DirIndex per call, each result
 * owned by the caller.
 */
#include "control/walk_and_check_factory.h"

#include "upload/dir_index.h"
#include "upload/listing_file.h"

namespace loftwick {

std::unique_ptr<EntrySource> OwnWalkAndCheck::Entries(ListingFile& listing, FileSystem&) {
  return listing.Entries();
}

std::unique_ptr<DuplicateCheck> OwnWalkAndCheck::Duplicates(size_t record_size, bool keeps_work) {
  return std::make_unique<DirIndex>(record_size, keeps_work);
}

}  // namespace loftwick
