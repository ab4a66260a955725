// Where in the upload engine a required file operation failed: each call site has its own
// offset, so that the failure report names the place.
#pragma once

#include <array>

#include "platform/stops.h"

namespace loftwick::upload_place {

// Shared by all places below, so the offset alone tells them apart and must not be used twice.
inline constexpr uint16_t kSegment = 0x0003;

// The offset's high byte goes with the file concerned and the low byte counts its places from 1:
// 0x0302 is the second place of the .dir file.
inline constexpr FailurePlace kListingRead{kSegment, 0x0101};
inline constexpr FailurePlace kListingClose{kSegment, 0x0102};
inline constexpr FailurePlace kUsersOpen{kSegment, 0x0201};
inline constexpr FailurePlace kUsersRead{kSegment, 0x0202};
inline constexpr FailurePlace kUsersClose{kSegment, 0x0203};
inline constexpr FailurePlace kDirCountForScan{kSegment, 0x0301};
inline constexpr FailurePlace kDirAppend{kSegment, 0x0302};
inline constexpr FailurePlace kDirSync{kSegment, 0x0303};
inline constexpr FailurePlace kDirClose{kSegment, 0x0304};
inline constexpr FailurePlace kDirReopen{kSegment, 0x0305};
inline constexpr FailurePlace kDirAppendAgain{kSegment, 0x0306};
inline constexpr FailurePlace kDirPointerWrite{kSegment, 0x0307};
// Store has separate places for the first open, for following the path before a later text, and
// for the count. A failed write has none, because Store reports it in the reference it returns.
inline constexpr FailurePlace kExtendedOpen{kSegment, 0x0401};
inline constexpr FailurePlace kExtendedCount{kSegment, 0x0402};
inline constexpr FailurePlace kExtendedReopen{kSegment, 0x0403};
inline constexpr FailurePlace kExtOpen{kSegment, 0x0501};
inline constexpr FailurePlace kExtSize{kSegment, 0x0502};
inline constexpr FailurePlace kExtReopen{kSegment, 0x0503};

// The array takes its size from this list, so a new place left out here goes unnoticed by the
// compiler.
inline constexpr std::array kAll = {
    kListingRead,  kListingClose,  kUsersOpen,      kUsersRead, kUsersClose,     kDirCountForScan,
    kDirAppend,    kDirSync,       kDirClose,       kDirReopen, kDirAppendAgain, kDirPointerWrite,
    kExtendedOpen, kExtendedCount, kExtendedReopen, kExtOpen,   kExtSize,        kExtReopen,
};

}  // namespace loftwick::upload_place
