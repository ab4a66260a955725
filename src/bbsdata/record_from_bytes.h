// A record of a fixed layout made from raw bytes, as read from a host file: the bytes past
// the record's size are left out, and a shorter text leaves the rest of the record zero.
#pragma once

#include <algorithm>
#include <string_view>

namespace loftwick {

template <typename Record>
Record RecordFrom(std::string_view bytes) {
  Record record;
  std::copy_n(bytes.begin(), std::min(bytes.size(), Record::kSize), record.bytes.begin());
  return record;
}

}  // namespace loftwick
