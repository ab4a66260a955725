// Archives of the DOS years that the archive library does not read (ARJ, ARC, ZOO, ACE,
// SQZ, UC2), told by the signature at the start of the file, never by its name. Such an
// archive has no description here, and the run counts it, so that the sysop knows how
// many were passed over for their format.
#pragma once

#include <cstddef>
#include <string_view>

namespace loftwick {

// Bytes at the start of a file that RecognizeUnreadFormat needs to see.
inline constexpr size_t kUnreadFormatHeadSize = 32;

// The format's name ("ARJ", ...) when `head`, the first bytes of a file, is the start of
// an archive of a format that is not read; empty otherwise.
std::string_view RecognizeUnreadFormat(std::string_view head);

}  // namespace loftwick
