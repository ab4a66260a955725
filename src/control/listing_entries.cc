/*
 * Counts the non-empty entries in one walk of the listing, once its size is known to be within the
 * limit.
 */
#include "control/listing_entries.h"

#include <memory>

#include "upload/entry_source.h"

namespace loftwick {

std::optional<int64_t> CountListingEntries(ListingFile& listing) {
  const std::optional<int64_t> size = listing.size();
  if (!size || *size > kLargestListingCounted) return std::nullopt;
  const std::unique_ptr<EntrySource> walk = listing.Entries();
  int64_t entries = 0;
  // Reads before asking AtEnd; an empty entry adds nothing, so an empty listing counts 0.
  do {
    if (!walk->ReadNextEntry().empty()) ++entries;
  } while (!walk->AtEnd());
  return entries;
}

}  // namespace loftwick
