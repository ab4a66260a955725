// How many entries a listing holds, for the upload run's "Entry n of N": counted by one
// walk of the listing before the run, which costs milliseconds at 100,000 lines. A
// listing larger than kLargestListingCounted is not read twice for it.
#pragma once

#include <cstdint>
#include <optional>

#include "upload/listing_file.h"

namespace loftwick {

inline constexpr int64_t kLargestListingCounted = int64_t{64} << 20;

// The entries a run of the listing takes, empty ones left out, as the run counts them;
// none for a listing over kLargestListingCounted bytes or whose size cannot be told. A
// failed read is the listing's IoFailureStop.
std::optional<int64_t> CountListingEntries(ListingFile& listing);

}  // namespace loftwick
