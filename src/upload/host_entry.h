// New file records of the later host generations, filled as the host's own "upload files
// into areas" command fills them, on zero bytes: no byte of an earlier record is carried
// over, so string slack, reserved bytes and unused extended lines are zero.
//
//   second generation: FileName padded to 12, FilePoints, Downloads 0, SizeMod (size mod
//     128), Blocks (size div 128, at most 65535), OwnerNumber and OwnerName, the date as
//     MM-DD-YYYY with its day number since 1985, the EXTENDED.DAT record or -1, flags 0;
//   third generation: FileName, FilePoints, Downloads 0, FileSize in bytes, OwnerNumber and
//     OwnerName, FileDate (the local date at 00:00:01), the .EXT text's 1-based offset and
//     size or -1 and 0, flags 0.
//
// The owner is the user's name cut to 36 with its letters in upper case, as the host
// stores it. File points are those of the first generation's rule, from the real size.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "bbsdata/host_dates.h"
#include "bbsdata/host_generation.h"
#include "bbsdata/records_b.h"
#include "bbsdata/records_c.h"
#include "upload/description.h"
#include "upload/size_figures.h"

namespace loftwick {

struct NewFileEntry {
  std::string found_name;  // the plain name the directory search reports
  uint64_t size = 0;       // below the generation's limit (see IsTooLargeFor)
  std::string description;
  int16_t uploader_number = 0;
  std::string uploader_name;  // the uploader's users.dat name, as it stands
  CalendarDate date;          // the local date of the upload
  FilePointRules points;
};

// A file the generation's records cannot describe: 4 GiB and more for the first two
// (a 32-bit size), 2 GiB and more for the third (a signed 32-bit size).
bool IsTooLargeFor(HostGeneration generation, uint64_t size);

// The user's name as the host stores it in OwnerName: cut to 36, ASCII letters upper case.
std::string OwnerNameOf(std::string_view user_name);

// The lines a long description takes in the later generations: the lines kept as written
// when there are any, else the extended lines, leading blanks removed, cut to 50, up to
// the first empty one. None when the text has no extended part or its first extended
// line is empty.
std::vector<std::string> LongDescriptionLines(const DescriptionLines& split);

host_b::FileEntryRecord BuildEntryB(const NewFileEntry& entry, int32_t extended_pointer);

// Lines 1 to 9 from `lines` (at most 9 are taken); the rest zero.
host_b::ExtendedDescRecord BuildExtendedB(const std::vector<std::string>& lines);

// Where a file's long description stands in the area's .EXT.
struct ExtTextPlace {
  int32_t text_pointer = host_c::FileEntryRecord::kNoText;  // 1-based, or -1
  int16_t text_size = 0;
};

// The place of text bytes that landed at 0-based `offset` of the .EXT.
ExtTextPlace ExtTextPlaceAt(int64_t offset, const std::string& text_bytes);

host_c::FileEntryRecord BuildEntryC(const NewFileEntry& entry, const ExtTextPlace& text);

}  // namespace loftwick
