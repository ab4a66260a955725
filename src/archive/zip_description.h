// The description files of a ZIP file, found through its central directory and read
// from their own entries: nothing else of the archive is read.
//
// The entries are looked at as the archive holds them, by the offset of their local
// headers (of two entries naming one header, the first named), up to the limit on
// entries; the names, ranks and rules are those of FindDescriptionTexts. An entry counts
// by the name its central directory gives, and then by its local header's name, flags
// and method, as they are read for its data. The central directory and the headers and
// data of the description files are read; the other entries are passed over unread.
#pragma once

#include "archive/archive_limits.h"
#include "archive/description_entry.h"

namespace loftwick {

class ArchiveBytes;
struct ZipEnd;

enum class ZipLook {
  kDone,         // `found` holds what was found
  kDamaged,      // the directory, or a description file's header or data, is damaged
  kOtherMethod,  // a description file is packed by a method not unpacked here
};

ZipLook FindZipDescriptionTexts(ArchiveBytes& bytes, const ZipEnd& end, const ArchiveLimits& limits,
                                DescriptionTexts* found);

}  // namespace loftwick
