// Where in program control a required file operation failed, for the failure report. The
// area picker keeps segment 0002, which it had when it lived beside the record layouts:
// the reports a sysop may have noted stay the same.
#pragma once

#include <array>

#include "platform/stops.h"

namespace loftwick::control_place {

// The pair of segment and offset tells a place, not the offset alone: 0x0010 is kConfigOpen in
// this segment and kAreasOpen in the picker's. RuntimeErrorText prints both as four hex digits, so
// kConfigOpen shows as 0001:0010.
inline constexpr uint16_t kSegment = 0x0001;
inline constexpr uint16_t kAreaPickerSegment = 0x0002;

// Offsets are written out, not counted from their neighbours, so a place put in between leaves the
// numbers already reported as they are.
inline constexpr FailurePlace kConfigOpen{kSegment, 0x0010};
inline constexpr FailurePlace kConfigRead{kSegment, 0x0011};
inline constexpr FailurePlace kConfigClose{kSegment, 0x0012};
inline constexpr FailurePlace kBbsConfigOpen{kSegment, 0x0020};
inline constexpr FailurePlace kBbsConfigRead{kSegment, 0x0021};
inline constexpr FailurePlace kBbsConfigClose{kSegment, 0x0022};
inline constexpr FailurePlace kBbsConfigSize{kSegment, 0x0023};
inline constexpr FailurePlace kAreaFilesLook{kSegment, 0x0024};
inline constexpr FailurePlace kDirCloseOnMissingListing{kSegment, 0x0030};
inline constexpr FailurePlace kSampleRead{kSegment, 0x0040};
inline constexpr FailurePlace kSampleClose{kSegment, 0x0041};
inline constexpr FailurePlace kDiscAreasOpen{kSegment, 0x0060};
inline constexpr FailurePlace kDiscAreasCount{kSegment, 0x0061};
inline constexpr FailurePlace kDiscAreasRead{kSegment, 0x0062};
inline constexpr FailurePlace kDiscAreasClose{kSegment, 0x0063};

inline constexpr FailurePlace kAreasOpen{kAreaPickerSegment, 0x0010};
inline constexpr FailurePlace kAreasCount{kAreaPickerSegment, 0x0011};
inline constexpr FailurePlace kAreasReadForList{kAreaPickerSegment, 0x0012};
inline constexpr FailurePlace kAreasReadChosen{kAreaPickerSegment, 0x0013};
inline constexpr FailurePlace kAreasCloseOnQuit{kAreaPickerSegment, 0x0014};
inline constexpr FailurePlace kAreasCloseOnTake{kAreaPickerSegment, 0x0015};
inline constexpr FailurePlace kDirOpen{kAreaPickerSegment, 0x0016};
inline constexpr FailurePlace kLogLinkLook{kAreaPickerSegment, 0x0017};
inline constexpr FailurePlace kStoreLinkLook{kAreaPickerSegment, 0x0018};
// The first generation's look at the chosen area's files, one place per file.
inline constexpr FailurePlace kAreasLook{kAreaPickerSegment, 0x0019};
inline constexpr FailurePlace kUsersLook{kAreaPickerSegment, 0x001A};
inline constexpr FailurePlace kDirLook{kAreaPickerSegment, 0x001B};
// Declared after the picker's places but in kSegment, so it is reported as 0001:0050 and its
// offset has to differ from those of the first group.
inline constexpr FailurePlace kDirStampForLock{kSegment, 0x0050};

// Holds the 28 places above. The list is kept by hand and its length is deduced, so the compiler
// accepts a list that lacks a place: a constant added above needs its own entry here. The order is
// not quite that of the declarations, as kDirStampForLock stands right after kDirOpen.
inline constexpr std::array kAll = {
    kConfigOpen,      kConfigRead,       kConfigClose,
    kBbsConfigOpen,   kBbsConfigRead,    kBbsConfigClose,
    kBbsConfigSize,   kAreaFilesLook,    kDirCloseOnMissingListing,
    kSampleRead,      kSampleClose,      kDiscAreasOpen,
    kDiscAreasCount,  kDiscAreasRead,    kDiscAreasClose,
    kAreasOpen,       kAreasCount,       kAreasReadForList,
    kAreasReadChosen, kAreasCloseOnQuit, kAreasCloseOnTake,
    kDirOpen,         kDirStampForLock,  kLogLinkLook,
    kStoreLinkLook,   kAreasLook,        kUsersLook,
    kDirLook,
};

}  // namespace loftwick::control_place
