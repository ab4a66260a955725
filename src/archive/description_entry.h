// Finds the description file among an archive's entries and reads it into memory.
//
// The names are, by rank, FILE_ID.DIZ, DESC.SDI and FILE_ID.ANS, matched without regard to
// case, in the archive's top level only: an entry whose name holds a path (a "/" or "\"
// anywhere but in a leading "./") never counts. Only ordinary files count, and no entry
// whose data or names are encrypted. The entries are looked at in the archive's order
// until a FILE_ID.DIZ with text is found; the lower-ranked ones met on the way are kept in
// case none follows. When the limits on entries or on unpacking are reached, the look
// ends with what it has. A broken archive (a header or the data of a description file
// that cannot be read, or a read beyond the limit on bytes read) gives nothing at all,
// whatever was found before the break.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "archive/archive_input.h"

namespace loftwick {

inline constexpr size_t kDescriptionNameCount = 3;

// The cleaned lines of each description file found, by rank; none where none was found
// or where nothing of its text was left.
using DescriptionTexts = std::array<std::vector<std::string>, kDescriptionNameCount>;

// False when the archive turned out broken.
bool FindDescriptionTexts(ArchiveInput& input, const ArchiveLimits& limits,
                          DescriptionTexts* found);

// The rank of a top-level entry name among the description names, or -1.
int DescriptionRank(std::string_view entry_name);

}  // namespace loftwick
