// Where in the upload engine a required file operation failed: each call site has its own
// offset, so that the failure report names the place.
#pragma once

#include "platform/stops.h"

namespace loftwick::upload_place {

inline constexpr FailurePlace kListingRead{kUploadSegment, 0x0101};
inline constexpr FailurePlace kListingClose{kUploadSegment, 0x0102};
inline constexpr FailurePlace kUsersOpen{kUploadSegment, 0x0201};
inline constexpr FailurePlace kUsersRead{kUploadSegment, 0x0202};
inline constexpr FailurePlace kUsersClose{kUploadSegment, 0x0203};
inline constexpr FailurePlace kDirCountForScan{kUploadSegment, 0x0301};
inline constexpr FailurePlace kDirAppend{kUploadSegment, 0x0302};
inline constexpr FailurePlace kDirSync{kUploadSegment, 0x0303};
inline constexpr FailurePlace kDirClose{kUploadSegment, 0x0304};
inline constexpr FailurePlace kExtendedOpen{kUploadSegment, 0x0401};
inline constexpr FailurePlace kExtendedCount{kUploadSegment, 0x0402};

}  // namespace loftwick::upload_place
