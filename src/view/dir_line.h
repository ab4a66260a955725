// The short form of a file record: the one table line a sysop scans a .dir file by. It is
// taken from the record's fields by name, so it is the same for every host generation:
// each names the uploader, the date and the size in its own way.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "view/record_fields.h"

namespace loftwick {

struct DirLine {
  int64_t record = 0;
  std::string name;         // the bytes of FileName
  std::string size;         // in bytes, as the record gives it; "" when it gives none
  std::string date;         // UploadDate, or the third generation's FileDate as MM-DD-YYYY
  int64_t points = 0;       // FilePoints
  std::string uploader;     // UploaderName (OwnerName in the later generations)
  std::string description;  // the one description line of the record
};

// The line of record `record`, from its decoded fields. The size comes from FileSize where
// the record has one; otherwise from its 128-byte Blocks and the bytes of the last block
// (LastBlockBytes, where 128 stands for a whole block, or SizeMod), with a "+" after it
// when Blocks holds its largest value, since a file of 8 MiB or more is stored that way.
DirLine DirLineOf(int64_t record, const std::vector<FieldValue>& fields);

}  // namespace loftwick
